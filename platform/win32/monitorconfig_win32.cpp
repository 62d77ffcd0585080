// The desktop's monitors (user32) and DDC/CI over the video cable (dxva2).
#include <windows.h>

#include <physicalmonitorenumerationapi.h>

#include <cstring>
#include <vector>

#include "win32_facilities.h"

// mingw-w64 ships no lowlevelmonitorconfigurationapi.h; libdxva2.a exports these.
extern "C" {
BOOL WINAPI GetVCPFeatureAndVCPFeatureReply(HANDLE hMonitor, BYTE bVCPCode, DWORD* pvct, LPDWORD pdwCurrentValue,
                                            LPDWORD pdwMaximumValue);
BOOL WINAPI SetVCPFeature(HANDLE hMonitor, BYTE bVCPCode, DWORD dwNewValue);
BOOL WINAPI GetCapabilitiesStringLength(HANDLE hMonitor, LPDWORD pdwCapabilitiesStringLengthInCharacters);
BOOL WINAPI CapabilitiesRequestAndCapabilitiesReply(HANDLE hMonitor, LPSTR pszASCIICapabilitiesString,
                                                    DWORD dwCapabilitiesStringLengthInCharacters);
}

namespace kalio::win32 {
namespace {

using namespace platform;

HMONITOR ToMonitor(MonitorHandle monitor) { return reinterpret_cast<HMONITOR>(monitor); }
HANDLE ToHandle(PhysicalMonitorHandle monitor) { return reinterpret_cast<HANDLE>(monitor); }

MonitorRect ToRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

BOOL CALLBACK EnumCallback(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  const auto* callback = reinterpret_cast<const std::function<bool(MonitorHandle)>*>(data);
  return (*callback)(reinterpret_cast<MonitorHandle>(monitor)) ? TRUE : FALSE;
}

// Text in a fixed-size character array, up to its terminator (or its end when it has none).
template <class Char, size_t N>
std::basic_string<Char> FixedText(const Char (&text)[N]) {
  size_t length = 0;
  while (length < N && text[length] != 0) ++length;
  return std::basic_string<Char>(text, length);
}

// GetMonitorInfoA or GetMonitorInfoW with the extended record.
template <class Record, class Call, class Out>
bool ReadInfo(Call call, MonitorHandle monitor, Out& out) {
  Record info;
  std::memset(&info, 0, sizeof info);
  info.cbSize = sizeof info;
  if (!call(ToMonitor(monitor), &info)) return false;
  out.monitor = ToRect(info.rcMonitor);
  out.work = ToRect(info.rcWork);
  out.flags = info.dwFlags;
  out.device = FixedText(info.szDevice);
  return true;
}

class Win32MonitorConfiguration final : public MonitorConfiguration {
 public:
  bool EnumMonitors(const std::function<bool(MonitorHandle)>& callback) override {
    // Windows reports FALSE when the callback stops the walk; only a failed walk counts here.
    bool stopped = false;
    const std::function<bool(MonitorHandle)> relay = [&](MonitorHandle monitor) {
      const bool more = callback(monitor);
      stopped = !more;
      return more;
    };
    const BOOL ok = ::EnumDisplayMonitors(nullptr, nullptr, EnumCallback, reinterpret_cast<LPARAM>(&relay));
    return ok != FALSE || stopped;
  }

  bool GetInfoA(MonitorHandle monitor, MonitorInfoA& out) override {
    return ReadInfo<MONITORINFOEXA>(::GetMonitorInfoA, monitor, out);
  }

  bool GetInfoW(MonitorHandle monitor, MonitorInfoW& out) override {
    return ReadInfo<MONITORINFOEXW>(::GetMonitorInfoW, monitor, out);
  }

  bool PhysicalMonitorCount(MonitorHandle monitor, uint32_t& count) override {
    DWORD n = 0;
    if (!::GetNumberOfPhysicalMonitorsFromHMONITOR(ToMonitor(monitor), &n)) return false;
    count = n;
    return true;
  }

  bool PhysicalMonitors(MonitorHandle monitor, uint32_t count, std::vector<PhysicalMonitor>& out) override {
    if (count == 0) return false;
    std::vector<PHYSICAL_MONITOR> records(count);
    if (!::GetPhysicalMonitorsFromHMONITOR(ToMonitor(monitor), count, records.data())) return false;
    out.clear();
    for (const PHYSICAL_MONITOR& record : records) {
      out.push_back({reinterpret_cast<PhysicalMonitorHandle>(record.hPhysicalMonitor),
                     FixedText(record.szPhysicalMonitorDescription)});
    }
    return true;
  }

  bool DestroyPhysicalMonitors(const std::vector<PhysicalMonitor>& monitors) override {
    if (monitors.empty()) return true;
    std::vector<PHYSICAL_MONITOR> records(monitors.size());
    for (size_t i = 0; i < monitors.size(); ++i) {
      std::memset(&records[i], 0, sizeof records[i]);
      records[i].hPhysicalMonitor = ToHandle(monitors[i].handle);
    }
    return ::DestroyPhysicalMonitors(static_cast<DWORD>(records.size()), records.data()) != FALSE;
  }

  bool GetVcp(PhysicalMonitorHandle monitor, uint8_t code, VcpCodeType* type, uint32_t& current,
              uint32_t& maximum) override {
    DWORD kind = 0, now = 0, max = 0;
    if (!::GetVCPFeatureAndVCPFeatureReply(ToHandle(monitor), code, &kind, &now, &max)) return false;
    if (type) *type = kind == 0 ? VcpCodeType::Momentary : VcpCodeType::SetParameter;
    current = now;
    maximum = max;
    return true;
  }

  bool SetVcp(PhysicalMonitorHandle monitor, uint8_t code, uint32_t value) override {
    return ::SetVCPFeature(ToHandle(monitor), code, value) != FALSE;
  }

  bool CapabilitiesLength(PhysicalMonitorHandle monitor, uint32_t& length) override {
    DWORD n = 0;
    if (!::GetCapabilitiesStringLength(ToHandle(monitor), &n)) return false;
    length = n;
    return true;
  }

  bool Capabilities(PhysicalMonitorHandle monitor, uint32_t length, std::string& out) override {
    if (length == 0) return false;
    std::vector<char> buffer(length, '\0');
    if (!::CapabilitiesRequestAndCapabilitiesReply(ToHandle(monitor), buffer.data(), length)) return false;
    buffer.back() = '\0';
    out = buffer.data();
    return true;
  }
};

}  // namespace

std::shared_ptr<MonitorConfiguration> MakeMonitorConfiguration() {
  return std::make_shared<Win32MonitorConfiguration>();
}

}  // namespace kalio::win32
