#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kalio/platform/export.h"

namespace kalio::platform {

using MonitorHandle = uintptr_t;          // HMONITOR
using PhysicalMonitorHandle = uintptr_t;  // the hPhysicalMonitor of a PHYSICAL_MONITOR

// MONITORINFOF_PRIMARY.
constexpr uint32_t kMonitorInfoPrimary = 0x1;

struct MonitorRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// MONITORINFOEXA / MONITORINFOEXW: the monitor's place on the desktop and its adapter's GDI
// device name ("\\.\DISPLAY1", at most 31 characters).
struct MonitorInfoA {
  MonitorRect monitor;
  MonitorRect work;
  uint32_t flags = 0;
  std::string device;
};

struct MonitorInfoW {
  MonitorRect monitor;
  MonitorRect work;
  uint32_t flags = 0;
  std::wstring device;
};

// PHYSICAL_MONITOR: a handle for DDC/CI requests and the monitor's description (at most 127
// characters).
struct PhysicalMonitor {
  PhysicalMonitorHandle handle = 0;
  std::wstring description;
};

// MC_VCP_CODE_TYPE.
enum class VcpCodeType : uint32_t { Momentary = 0, SetParameter = 1 };

// The desktop's monitors and DDC/CI over the video cable, as the Windows monitor-configuration
// API (user32 and dxva2) offers them. Every call reports success as the API call does; VCP
// requests take the DDC/CI reply time of the real bus.
class KALIO_PLATFORM_API MonitorConfiguration {
 public:
  virtual ~MonitorConfiguration();

  // EnumDisplayMonitors with no device context and no clip rectangle: calls `callback` once per
  // monitor on the desktop, in the system's order, until it returns false. False only when the
  // enumeration itself fails; a callback that stops early does not make it fail.
  virtual bool EnumMonitors(const std::function<bool(MonitorHandle)>& callback) = 0;

  // GetMonitorInfoA / GetMonitorInfoW with the extended record.
  virtual bool GetInfoA(MonitorHandle monitor, MonitorInfoA& out) = 0;
  virtual bool GetInfoW(MonitorHandle monitor, MonitorInfoW& out) = 0;

  // GetNumberOfPhysicalMonitorsFromHMONITOR.
  virtual bool PhysicalMonitorCount(MonitorHandle monitor, uint32_t& count) = 0;

  // GetPhysicalMonitorsFromHMONITOR into an array of `count` records; `out` receives them. Each
  // call hands out fresh handles, which DestroyPhysicalMonitors releases.
  virtual bool PhysicalMonitors(MonitorHandle monitor, uint32_t count, std::vector<PhysicalMonitor>& out) = 0;

  // DestroyPhysicalMonitors.
  virtual bool DestroyPhysicalMonitors(const std::vector<PhysicalMonitor>& monitors) = 0;

  // GetVCPFeatureAndVCPFeatureReply: the current and maximum value of one VCP feature. `type`
  // may be null.
  virtual bool GetVcp(PhysicalMonitorHandle monitor, uint8_t code, VcpCodeType* type, uint32_t& current,
                      uint32_t& maximum) = 0;

  // SetVCPFeature.
  virtual bool SetVcp(PhysicalMonitorHandle monitor, uint8_t code, uint32_t value) = 0;

  // GetCapabilitiesStringLength: the length of the capability string, counting its terminating
  // null character.
  virtual bool CapabilitiesLength(PhysicalMonitorHandle monitor, uint32_t& length) = 0;

  // CapabilitiesRequestAndCapabilitiesReply into a buffer of `length` characters (terminator
  // included); fails when the string does not fit. `out` receives the text without the
  // terminator.
  virtual bool Capabilities(PhysicalMonitorHandle monitor, uint32_t length, std::string& out) = 0;
};

}  // namespace kalio::platform
