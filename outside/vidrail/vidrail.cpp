// Our own video-cable command library: DDC/CI to every physical monitor of the desktop through
// the monitor-configuration facility (dxva2 on Windows, the simulated monitors elsewhere).
//
// Handles are records the library owns. Initialize and Destroy are counted, so several clients
// in one process can use the library side by side; records stay valid until the last Destroy.
#include <cstdio>
#include <memory>
#include <mutex>
#include <type_traits>

#include "kalio/platform/platform.h"
#include "kalio/platform/text.h"
#include "outside/export.h"
#include "outside/vidrail.h"

namespace {

namespace kp = kalio::platform;

// What a handle points at. The device name comes first: clients read it through the handle.
struct MonitorRecord {
  std::wstring deviceName;
  kp::PhysicalMonitor physical;
  uint32_t indexOnMonitor = 0;  // position among the physical monitors of its display
  bool present = false;         // found by the latest enumeration
};
static_assert(std::is_standard_layout_v<MonitorRecord>, "the device name must be the record's first member");

struct Library {
  std::mutex mutex;
  int users = 0;
  std::vector<std::unique_ptr<MonitorRecord>> records;
  MonitorRecord* selected = nullptr;
};

Library& State() {
  static Library* library = new Library;  // entry points may run during static destruction
  return *library;
}

void Log(const std::string& line) { std::fprintf(stderr, "Vidrail: %s\n", line.c_str()); }

std::string Hex(int code) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(code) & 0xFFu);
  return text;
}

// Finds the desktop's physical monitors. A monitor seen before keeps its record (clients hold
// pointers to it) and takes the fresh physical handle.
void Enumerate(Library& lib) {
  kp::MonitorConfiguration& config = kp::MonitorConfig();
  for (auto& record : lib.records) record->present = false;
  std::vector<kp::MonitorHandle> monitors;
  if (!config.EnumMonitors([&](kp::MonitorHandle m) {
        monitors.push_back(m);
        return true;
      })) {
    Log("the monitors of the desktop cannot be enumerated");
    return;
  }
  for (kp::MonitorHandle monitor : monitors) {
    kp::MonitorInfoW info;
    uint32_t count = 0;
    std::vector<kp::PhysicalMonitor> physical;
    if (!config.GetInfoW(monitor, info) || !config.PhysicalMonitorCount(monitor, count) || count == 0 ||
        !config.PhysicalMonitors(monitor, count, physical)) {
      Log("no physical monitor behind " + kp::WideToUtf8(info.device));
      continue;
    }
    for (uint32_t i = 0; i < physical.size(); ++i) {
      MonitorRecord* known = nullptr;
      for (auto& record : lib.records) {
        if (record->deviceName == info.device && record->indexOnMonitor == i) known = record.get();
      }
      if (known) {
        config.DestroyPhysicalMonitors({known->physical});
        known->physical = physical[i];
        known->present = true;
        continue;
      }
      auto record = std::make_unique<MonitorRecord>();
      record->deviceName = info.device;
      record->physical = physical[i];
      record->indexOnMonitor = i;
      record->present = true;
      lib.records.push_back(std::move(record));
    }
  }
}

// The selected monitor's physical handle; false (with a log line) when none is selected.
bool Selected(Library& lib, const char* what, kp::PhysicalMonitorHandle& handle) {
  if (!lib.selected) {
    Log(std::string(what) + ": no monitor selected");
    return false;
  }
  handle = lib.selected->physical.handle;
  return true;
}

}  // namespace

KALIO_OUTSIDE_EXPORT bool Initialize() {
  Library& lib = State();
  std::lock_guard<std::mutex> lock(lib.mutex);
  ++lib.users;
  Enumerate(lib);
  return true;
}

KALIO_OUTSIDE_EXPORT bool Destroy() {
  Library& lib = State();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (lib.users == 0) return false;
  if (--lib.users > 0) return true;
  std::vector<kp::PhysicalMonitor> physical;
  for (auto& record : lib.records) physical.push_back(record->physical);
  if (!physical.empty()) kp::MonitorConfig().DestroyPhysicalMonitors(physical);
  lib.records.clear();
  lib.selected = nullptr;
  return true;
}

KALIO_OUTSIDE_EXPORT void GetAllHandles(std::vector<vidrail::Handle>* handles) {
  if (!handles) {
    Log("GetAllHandles: no list to fill");
    return;
  }
  Library& lib = State();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (lib.users == 0) Log("GetAllHandles before Initialize: no monitors");
  for (auto& record : lib.records) {
    if (record->present) handles->push_back(record.get());
  }
}

KALIO_OUTSIDE_EXPORT bool SetHandle(vidrail::Handle handle) {
  Library& lib = State();
  std::lock_guard<std::mutex> lock(lib.mutex);
  for (auto& record : lib.records) {
    if (record.get() == handle) {
      lib.selected = record.get();
      return true;
    }
  }
  Log("SetHandle: unknown handle; selection unchanged");
  return false;
}

KALIO_OUTSIDE_EXPORT bool GetVCP(int code, int* current, int* maximum) {
  if (!current || !maximum || code < 0 || code > 0xFF) {
    Log("GetVCP: bad request (code " + std::to_string(code) + ")");
    return false;
  }
  Library& lib = State();
  std::lock_guard<std::mutex> lock(lib.mutex);
  kp::PhysicalMonitorHandle handle = 0;
  if (!Selected(lib, "GetVCP", handle)) return false;
  uint32_t now = 0, max = 0;
  if (!kp::MonitorConfig().GetVcp(handle, static_cast<uint8_t>(code), nullptr, now, max)) {
    Log("GetVCP " + Hex(code) + " on " + kp::WideToUtf8(lib.selected->deviceName) + ": no valid reply");
    return false;
  }
  *current = static_cast<int>(now);
  *maximum = static_cast<int>(max);
  return true;
}

KALIO_OUTSIDE_EXPORT bool SetVCP(int code, int value) {
  if (code < 0 || code > 0xFF || value < 0 || value > 0xFFFF) {
    Log("SetVCP: bad request (code " + std::to_string(code) + ", value " + std::to_string(value) + ")");
    return false;
  }
  Library& lib = State();
  std::lock_guard<std::mutex> lock(lib.mutex);
  kp::PhysicalMonitorHandle handle = 0;
  if (!Selected(lib, "SetVCP", handle)) return false;
  if (!kp::MonitorConfig().SetVcp(handle, static_cast<uint8_t>(code), static_cast<uint32_t>(value))) {
    Log("SetVCP " + Hex(code) + " on " + kp::WideToUtf8(lib.selected->deviceName) + ": not acknowledged");
    return false;
  }
  return true;
}

KALIO_OUTSIDE_EXPORT bool GetCapabilityString(std::string* text) {
  if (!text) {
    Log("GetCapabilityString: no text to fill");
    return false;
  }
  Library& lib = State();
  std::lock_guard<std::mutex> lock(lib.mutex);
  kp::PhysicalMonitorHandle handle = 0;
  if (!Selected(lib, "GetCapabilityString", handle)) return false;
  uint32_t length = 0;
  std::string caps;
  kp::MonitorConfiguration& config = kp::MonitorConfig();
  if (!config.CapabilitiesLength(handle, length) || !config.Capabilities(handle, length, caps)) {
    Log("GetCapabilityString on " + kp::WideToUtf8(lib.selected->deviceName) + ": no valid reply");
    return false;
  }
  *text = caps;
  return true;
}

// The entry points must keep the types callers resolve them as.
static_assert(std::is_same_v<decltype(&Initialize), vidrail::InitializeFn>);
static_assert(std::is_same_v<decltype(&Destroy), vidrail::DestroyFn>);
static_assert(std::is_same_v<decltype(&GetAllHandles), vidrail::GetAllHandlesFn>);
static_assert(std::is_same_v<decltype(&SetHandle), vidrail::SetHandleFn>);
static_assert(std::is_same_v<decltype(&GetVCP), vidrail::GetVCPFn>);
static_assert(std::is_same_v<decltype(&SetVCP), vidrail::SetVCPFn>);
static_assert(std::is_same_v<decltype(&GetCapabilityString), vidrail::GetCapabilityStringFn>);
