// Display adapters and monitors (EnumDisplayDevicesW, EnumDisplaySettingsW,
// ChangeDisplaySettingsExW) and the display-configuration database (QueryDisplayConfig and its
// companions).
#include <windows.h>

#include <algorithm>
#include <cwchar>

#include "win32_facilities.h"

namespace kalio::win32 {
namespace {

using namespace platform;

// The fixed-size text fields of the Windows structures are zero-terminated only when shorter
// than the field.
template <size_t N>
std::wstring FieldText(const wchar_t (&field)[N]) {
  return std::wstring(field, wcsnlen(field, N));
}

AdapterId FromLuid(const LUID& luid) { return AdapterId{luid.LowPart, luid.HighPart}; }

LUID ToLuid(const AdapterId& id) {
  LUID luid;
  luid.LowPart = id.lowPart;
  luid.HighPart = id.highPart;
  return luid;
}

class Win32DisplayDevices final : public DisplayDevices {
 public:
  bool EnumDevice(const std::wstring& parent, uint32_t index, DisplayDevice& out) override {
    DISPLAY_DEVICEW device = {};
    device.cb = sizeof device;
    if (!::EnumDisplayDevicesW(parent.empty() ? nullptr : parent.c_str(), index, &device, 0)) return false;
    out.deviceName = FieldText(device.DeviceName);
    out.deviceString = FieldText(device.DeviceString);
    out.stateFlags = device.StateFlags;
    out.deviceId = FieldText(device.DeviceID);
    out.deviceKey = FieldText(device.DeviceKey);
    return true;
  }

  bool RegistrySettings(const std::wstring& deviceName, DisplaySettings& out) override {
    DEVMODEW mode = {};
    mode.dmSize = sizeof mode;
    if (!::EnumDisplaySettingsW(deviceName.c_str(), ENUM_REGISTRY_SETTINGS, &mode)) return false;
    out = DisplaySettings{};
    out.fields = mode.dmFields;
    out.bitsPerPel = mode.dmBitsPerPel;
    out.pelsWidth = mode.dmPelsWidth;
    out.pelsHeight = mode.dmPelsHeight;
    out.displayFrequency = mode.dmDisplayFrequency;
    out.displayOrientation = mode.dmDisplayOrientation;
    out.positionX = mode.dmPosition.x;
    out.positionY = mode.dmPosition.y;
    return true;
  }

  long ChangeSettings(const std::wstring& deviceName, const DisplaySettings& settings, uint32_t flags) override {
    DEVMODEW mode = {};
    mode.dmSize = sizeof mode;
    mode.dmFields = settings.fields;
    mode.dmBitsPerPel = settings.bitsPerPel;
    mode.dmPelsWidth = settings.pelsWidth;
    mode.dmPelsHeight = settings.pelsHeight;
    mode.dmDisplayFrequency = settings.displayFrequency;
    mode.dmDisplayOrientation = settings.displayOrientation;
    mode.dmPosition.x = settings.positionX;
    mode.dmPosition.y = settings.positionY;
    return ::ChangeDisplaySettingsExW(deviceName.c_str(), &mode, nullptr, flags, nullptr);
  }
};

// The relative DPI scale request: an undocumented device-info type that the system's own display
// settings use. Its packet is the common header followed by three relative scale steps.
constexpr UINT32 kDeviceInfoGetDpiScale = static_cast<UINT32>(-3);

struct DpiScaleRequest {
  DISPLAYCONFIG_DEVICE_INFO_HEADER header;
  INT32 minScaleRel;
  INT32 curScaleRel;
  INT32 maxScaleRel;
};
static_assert(sizeof(DpiScaleRequest) == 32, "the system checks the packet size");

void ConvertPath(const DISPLAYCONFIG_PATH_INFO& in, ConfigPath& out) {
  out = ConfigPath{};
  out.flags = in.flags;
  out.sourceInfo.adapterId = FromLuid(in.sourceInfo.adapterId);
  out.sourceInfo.id = in.sourceInfo.id;
  out.sourceInfo.modeInfoIdx = in.sourceInfo.modeInfoIdx;
  out.sourceInfo.statusFlags = in.sourceInfo.statusFlags;
  const DISPLAYCONFIG_PATH_TARGET_INFO& target = in.targetInfo;
  out.targetInfo.adapterId = FromLuid(target.adapterId);
  out.targetInfo.id = target.id;
  out.targetInfo.modeInfoIdx = target.modeInfoIdx;
  out.targetInfo.outputTechnology = static_cast<uint32_t>(target.outputTechnology);
  out.targetInfo.rotation = static_cast<uint32_t>(target.rotation);
  out.targetInfo.scaling = static_cast<uint32_t>(target.scaling);
  out.targetInfo.refreshNumerator = target.refreshRate.Numerator;
  out.targetInfo.refreshDenominator = target.refreshRate.Denominator;
  out.targetInfo.scanLineOrdering = static_cast<uint32_t>(target.scanLineOrdering);
  out.targetInfo.targetAvailable = target.targetAvailable != FALSE;
  out.targetInfo.statusFlags = target.statusFlags;
}

void ConvertMode(const DISPLAYCONFIG_MODE_INFO& in, ConfigMode& out) {
  out = ConfigMode{};
  out.infoType = static_cast<uint32_t>(in.infoType);
  out.id = in.id;
  out.adapterId = FromLuid(in.adapterId);
  if (in.infoType == DISPLAYCONFIG_MODE_INFO_TYPE_SOURCE) {
    out.width = in.sourceMode.width;
    out.height = in.sourceMode.height;
    out.positionX = in.sourceMode.position.x;
    out.positionY = in.sourceMode.position.y;
  } else if (in.infoType == DISPLAYCONFIG_MODE_INFO_TYPE_TARGET) {
    out.width = in.targetMode.targetVideoSignalInfo.activeSize.cx;
    out.height = in.targetMode.targetVideoSignalInfo.activeSize.cy;
  }
}

class Win32DisplayConfig final : public DisplayConfig {
 public:
  long GetBufferSizes(uint32_t flags, uint32_t& numPaths, uint32_t& numModes) override {
    UINT32 paths = 0, modes = 0;
    const LONG result = ::GetDisplayConfigBufferSizes(flags, &paths, &modes);
    if (result == ERROR_SUCCESS) {
      numPaths = paths;
      numModes = modes;
    }
    return result;
  }

  long Query(uint32_t flags, std::vector<ConfigPath>& paths, std::vector<ConfigMode>& modes,
             uint32_t& topologyId) override {
    std::vector<DISPLAYCONFIG_PATH_INFO> rawPaths(paths.size());
    std::vector<DISPLAYCONFIG_MODE_INFO> rawModes(modes.size());
    UINT32 numPaths = static_cast<UINT32>(rawPaths.size());
    UINT32 numModes = static_cast<UINT32>(rawModes.size());
    DISPLAYCONFIG_TOPOLOGY_ID topology = {};
    // The topology out-parameter must be given with the current-database flag and only then.
    const LONG result = ::QueryDisplayConfig(flags, &numPaths, rawPaths.data(), &numModes, rawModes.data(),
                                             (flags & QDC_DATABASE_CURRENT) ? &topology : nullptr);
    if (result != ERROR_SUCCESS) return result;
    paths.resize(std::min<size_t>(numPaths, rawPaths.size()));
    modes.resize(std::min<size_t>(numModes, rawModes.size()));
    for (size_t i = 0; i < paths.size(); ++i) ConvertPath(rawPaths[i], paths[i]);
    for (size_t i = 0; i < modes.size(); ++i) ConvertMode(rawModes[i], modes[i]);
    if (flags & QDC_DATABASE_CURRENT) topologyId = static_cast<uint32_t>(topology);
    return result;
  }

  long GetSourceName(const AdapterId& adapter, uint32_t sourceId, std::wstring& gdiName) override {
    DISPLAYCONFIG_SOURCE_DEVICE_NAME request = {};
    request.header.type = DISPLAYCONFIG_DEVICE_INFO_GET_SOURCE_NAME;
    request.header.size = sizeof request;
    request.header.adapterId = ToLuid(adapter);
    request.header.id = sourceId;
    const LONG result = ::DisplayConfigGetDeviceInfo(&request.header);
    if (result == ERROR_SUCCESS) gdiName = FieldText(request.viewGdiDeviceName);
    return result;
  }

  long GetDpiScale(const AdapterId& adapter, uint32_t sourceId, DpiScaleInfo& out) override {
    DpiScaleRequest request = {};
    request.header.type = static_cast<DISPLAYCONFIG_DEVICE_INFO_TYPE>(kDeviceInfoGetDpiScale);
    request.header.size = sizeof request;
    request.header.adapterId = ToLuid(adapter);
    request.header.id = sourceId;
    const LONG result = ::DisplayConfigGetDeviceInfo(&request.header);
    if (result == ERROR_SUCCESS) {
      out.minScaleRel = request.minScaleRel;
      out.curScaleRel = request.curScaleRel;
      out.maxScaleRel = request.maxScaleRel;
    }
    return result;
  }
};

}  // namespace

std::shared_ptr<DisplayDevices> MakeDisplayDevices() { return std::make_shared<Win32DisplayDevices>(); }

std::shared_ptr<DisplayConfig> MakeDisplayConfig() { return std::make_shared<Win32DisplayConfig>(); }

}  // namespace kalio::win32
