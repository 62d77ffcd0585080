#pragma once

#include <cstdint>
#include <string>

#include "kalio/platform/export.h"

namespace kalio::platform {

// State flags of a display device (adapter or monitor), as EnumDisplayDevicesW reports them.
constexpr uint32_t kDisplayDeviceAttachedToDesktop = 0x1;  // adapter
constexpr uint32_t kDisplayDeviceActive = 0x1;             // monitor
constexpr uint32_t kDisplayDeviceAttached = 0x2;           // monitor
constexpr uint32_t kDisplayDevicePrimaryDevice = 0x4;      // adapter
constexpr uint32_t kDisplayDeviceMirroringDriver = 0x8;

// DEVMODE field flags used by the mode-change calls.
constexpr uint32_t kDmDisplayOrientation = 0x00000080;
constexpr uint32_t kDmBitsPerPel = 0x00040000;
constexpr uint32_t kDmPelsWidth = 0x00080000;
constexpr uint32_t kDmPelsHeight = 0x00100000;
constexpr uint32_t kDmDisplayFrequency = 0x00400000;

// ChangeDisplaySettingsExW flags and results.
constexpr uint32_t kCdsUpdateRegistry = 0x1;
constexpr long kDispChangeSuccessful = 0;
constexpr long kDispChangeRestart = 1;
constexpr long kDispChangeFailed = -1;
constexpr long kDispChangeBadMode = -2;
constexpr long kDispChangeBadParam = -5;

// One entry of the EnumDisplayDevicesW view: an adapter ("\\.\DISPLAY1") or one of its
// monitors ("\\.\DISPLAY1\Monitor0").
struct DisplayDevice {
  std::wstring deviceName;
  std::wstring deviceString;
  uint32_t stateFlags = 0;
  // Monitors: "MONITOR\<hardware id>\{driver class GUID}\<driver instance>".
  std::wstring deviceId;
  std::wstring deviceKey;
};

// The DEVMODE fields the system reads and writes.
struct DisplaySettings {
  uint32_t fields = 0;
  uint32_t bitsPerPel = 0;
  uint32_t pelsWidth = 0;
  uint32_t pelsHeight = 0;
  uint32_t displayFrequency = 0;
  uint32_t displayOrientation = 0;  // 0 = identity, 1 = 90 degrees, 2 = 180, 3 = 270
  int32_t positionX = 0;
  int32_t positionY = 0;
};

// Display adapters and monitors, their registry settings, and mode changes.
class KALIO_PLATFORM_API DisplayDevices {
 public:
  virtual ~DisplayDevices();

  // EnumDisplayDevicesW: the adapters when `parent` is empty, otherwise the monitors of the
  // adapter named `parent`. False when `index` is past the end.
  virtual bool EnumDevice(const std::wstring& parent, uint32_t index, DisplayDevice& out) = 0;

  // EnumDisplaySettingsW(deviceName, ENUM_REGISTRY_SETTINGS).
  virtual bool RegistrySettings(const std::wstring& deviceName, DisplaySettings& out) = 0;

  // ChangeDisplaySettingsExW(deviceName, &settings, no window, flags, no parameter); only the
  // fields named in settings.fields are applied. Returns a DISP_CHANGE_* code.
  virtual long ChangeSettings(const std::wstring& deviceName, const DisplaySettings& settings,
                              uint32_t flags) = 0;
};

}  // namespace kalio::platform
