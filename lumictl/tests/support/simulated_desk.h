#pragma once

// A simulated machine installed for one test, with the bus and the library loader watched.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "kalio/platform/platform.h"
#include "kalio/sim/ddc.h"
#include "kalio/sim/hub.h"
#include "kalio/sim/machine.h"
#include "kalio/sim/manual_clock.h"

namespace lumictl_test {

// Loads libraries as the host does, but from a test's folder for the names it redirects, and
// records what was loaded and freed. Unloads the redirected libraries it still holds when it
// goes, so a double never stands in for the real library of a later test.
class RecordingLibrary final : public kalio::platform::Library {
 public:
  explicit RecordingLibrary(std::shared_ptr<kalio::platform::Library> host) : host_(std::move(host)) {}
  ~RecordingLibrary() override {
    for (Module m : redirected_) host_->Free(m);
  }

  // Loads `name` from `folder` (a double built for the test) instead.
  void Redirect(const std::wstring& name, const std::string& folder) {
    std::wstring path(folder.begin(), folder.end());
#if defined(_WIN32)
    // The build tree's folders are the Unix ones Wine shows as drive Z:.
    for (wchar_t& c : path) c = c == L'/' ? L'\\' : c;
    if (!path.empty() && path[0] == L'\\') path = L"Z:" + path;
    path += L"\\";
#else
    path += L"/";
#endif
    redirects_[name] = path + name;
  }

  Module Load(const std::wstring& fileName, const void* anchor) override {
    loads.push_back(fileName);
    auto it = redirects_.find(fileName);
    Module module = host_->Load(it == redirects_.end() ? fileName : it->second, anchor);
    if (module && it != redirects_.end()) redirected_.insert(module);
    if (module) loaded[fileName] = module;
    return module;
  }
  Procedure Resolve(Module module, const std::string& name) override { return host_->Resolve(module, name); }
  bool Free(Module module) override {
    freed.push_back(module);
    redirected_.erase(module);
    return host_->Free(module);
  }

  std::vector<std::wstring> loads;
  std::map<std::wstring, Module> loaded;
  std::vector<Module> freed;

 private:
  std::shared_ptr<kalio::platform::Library> host_;
  std::map<std::wstring, std::wstring> redirects_;
  std::set<Module> redirected_;
};

// The monitor-configuration facility, with every VCP request written down: "G10" for a read
// of 0x10, "S10" for a write.
class RecordingBus final : public kalio::platform::MonitorConfiguration {
 public:
  explicit RecordingBus(std::shared_ptr<kalio::platform::MonitorConfiguration> inner) : inner_(std::move(inner)) {}

  bool EnumMonitors(const std::function<bool(kalio::platform::MonitorHandle)>& callback) override {
    return inner_->EnumMonitors(callback);
  }
  bool GetInfoA(kalio::platform::MonitorHandle m, kalio::platform::MonitorInfoA& out) override {
    return inner_->GetInfoA(m, out);
  }
  bool GetInfoW(kalio::platform::MonitorHandle m, kalio::platform::MonitorInfoW& out) override {
    return inner_->GetInfoW(m, out);
  }
  bool PhysicalMonitorCount(kalio::platform::MonitorHandle m, uint32_t& count) override {
    return inner_->PhysicalMonitorCount(m, count);
  }
  bool PhysicalMonitors(kalio::platform::MonitorHandle m, uint32_t count,
                        std::vector<kalio::platform::PhysicalMonitor>& out) override {
    return inner_->PhysicalMonitors(m, count, out);
  }
  bool DestroyPhysicalMonitors(const std::vector<kalio::platform::PhysicalMonitor>& monitors) override {
    return inner_->DestroyPhysicalMonitors(monitors);
  }
  bool GetVcp(kalio::platform::PhysicalMonitorHandle m, uint8_t code, kalio::platform::VcpCodeType* type,
              uint32_t& current, uint32_t& maximum) override {
    requests.push_back("G" + Hex(code));
    return inner_->GetVcp(m, code, type, current, maximum);
  }
  bool SetVcp(kalio::platform::PhysicalMonitorHandle m, uint8_t code, uint32_t value) override {
    requests.push_back("S" + Hex(code));
    return inner_->SetVcp(m, code, value);
  }
  bool CapabilitiesLength(kalio::platform::PhysicalMonitorHandle m, uint32_t& length) override {
    return inner_->CapabilitiesLength(m, length);
  }
  bool Capabilities(kalio::platform::PhysicalMonitorHandle m, uint32_t length, std::string& out) override {
    return inner_->Capabilities(m, length, out);
  }

  std::vector<std::string> requests;

 private:
  static std::string Hex(uint8_t code) {
    const char* digits = "0123456789ABCDEF";
    return {digits[code >> 4], digits[code & 0xF]};
  }
  std::shared_ptr<kalio::platform::MonitorConfiguration> inner_;
};

// A machine of the given world, installed for the process with a manual clock, instant DDC/CI
// replies, a recording bus and a recording library loader.
class SimulatedDesk {
 public:
  explicit SimulatedDesk(const std::string& worldJson) {
    kalio::sim::World world;
    std::string error;
    if (!kalio::sim::ParseWorld(nlohmann::json::parse(worldJson), "", world, error)) throw std::runtime_error(error);
    machine = kalio::sim::Machine::Create(world);
    clock = std::make_shared<kalio::sim::ManualClock>();
    machine->SetClock(clock);
    machine->SetDdcReplyDelay(std::chrono::milliseconds(0));
    backend = machine->MakeBackend();
    bus = std::make_shared<RecordingBus>(backend->monitorConfiguration);
    libraries = std::make_shared<RecordingLibrary>(backend->library);
    backend->monitorConfiguration = bus;
    backend->library = libraries;
    kalio::platform::Install(backend);
  }
  ~SimulatedDesk() { kalio::platform::Install(nullptr); }
  SimulatedDesk(const SimulatedDesk&) = delete;
  SimulatedDesk& operator=(const SimulatedDesk&) = delete;

  // What monitor `monitor` holds for `code` now, as a person would look it up.
  uint32_t Value(size_t monitor, uint8_t code) const {
    for (const kalio::sim::VcpValue& v : kalio::sim::MonitorDdc(machine, monitor).Values()) {
      if (v.feature.code == code) return v.current;
    }
    return 0xFFFFFFFF;
  }

  void SetFaults(size_t monitor, const kalio::sim::DdcFaults& faults) const {
    kalio::sim::MonitorDdc(machine, monitor).SetFaults(faults);
  }

  std::shared_ptr<kalio::sim::Machine> machine;
  std::shared_ptr<kalio::sim::ManualClock> clock;
  std::shared_ptr<kalio::platform::Backend> backend;
  std::shared_ptr<RecordingBus> bus;
  std::shared_ptr<RecordingLibrary> libraries;
};

// Worlds the tests run on.
inline const char* const kTwoFamilyMonitors = R"({"monitors": [
  {"model": "QA520", "serial": "KAL52000001", "position": [0, 0], "mode": [2560, 1440, 165], "primary": true,
   "firmware": 514},
  {"model": "QA530U", "serial": "KAL530U0002", "position": [2560, 0], "mode": [3840, 2160, 144]}]})";

inline const char* const kOfficeBesideFamily = R"({"monitors": [
  {"name": "OFFICE 24", "serial": "OF24A0001", "manufacturer": "OFC", "position": [0, 0], "mode": [1920, 1080, 60],
   "primary": true},
  {"model": "QA520Q", "serial": "KAL520Q0003", "position": [1920, 0], "mode": [2560, 1440, 165]}]})";

}  // namespace lumictl_test
