#include "kalio/sim/machine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kalio/platform/text.h"
#include "kalio/sim/edid_builder.h"
#include "kalio/sim/models.h"
#include "host_facilities.h"
#include "sim_facilities.h"

namespace kalio::sim {

using platform::Utf8ToWide;
using nlohmann::json;

const wchar_t* const kDisplayEnumKey = L"SYSTEM\\CurrentControlSet\\Enum\\DISPLAY";

namespace {

constexpr const wchar_t* kMonitorClassGuid = L"{4d36e96e-e325-11ce-bfc1-08002be10318}";
constexpr uint32_t kCoarsestTimerResolution = 156250;  // 15.625 ms in 100 ns units

std::wstring Hex4(unsigned value) {
  wchar_t text[8];
  std::swprintf(text, 8, L"%04u", value);
  return text;
}

}  // namespace

Machine::Machine(World world, std::unique_ptr<StateStore> state)
    : world_(std::move(world)),
      registry_(std::make_shared<RegistryTree>()),
      state_(std::move(state)),
      clock_(std::make_shared<platform::SystemClock>()),
      timerResolution_(kCoarsestTimerResolution) {}

std::shared_ptr<Machine> Machine::Create(World world) {
  std::shared_ptr<Machine> machine(new Machine(std::move(world), MakeMemoryStateStore()));
  machine->Build();
  return machine;
}

std::shared_ptr<Machine> Machine::Open(const std::string& folder, std::string& error) {
  World world;
  if (!LoadWorldFolder(folder, world, error)) return nullptr;
  std::shared_ptr<Machine> machine(new Machine(std::move(world), MakeFolderStateStore(folder)));
  machine->Build();
  return machine;
}

void Machine::Build() {
  // Outputs in display-number order, as the system enumerates its adapters.
  for (size_t i = 0; i < world_.monitors.size(); ++i) {
    const MonitorSpec& m = world_.monitors[i];
    Output out;
    out.monitor = i;
    out.displayNumber = m.displayNumber;
    out.adapterName = L"\\\\.\\DISPLAY" + std::to_wstring(m.displayNumber);
    out.monitorName = out.adapterName + L"\\Monitor0";
    out.hardwareId = Utf8ToWide(m.hardwareId.empty() ? HardwareIdOf(m.edid) : m.hardwareId);
    if (out.hardwareId.empty()) out.hardwareId = L"Default_Monitor";
    out.instanceKey = L"5&2f1a9c3b&0&UID" + std::to_wstring(4352 + 256 * i);
    out.driverValue = m.driverValue.empty()
                          ? std::wstring(kMonitorClassGuid) + L"\\" + Hex4(static_cast<unsigned>(i))
                          : Utf8ToWide(m.driverValue);
    out.deviceId = m.deviceId.empty() ? L"MONITOR\\" + out.hardwareId + L"\\" + std::wstring(kMonitorClassGuid) +
                                            L"\\" + Hex4(static_cast<unsigned>(i))
                                      : Utf8ToWide(m.deviceId);
    outputs_.push_back(out);
  }
  std::sort(outputs_.begin(), outputs_.end(),
            [](const Output& a, const Output& b) { return a.displayNumber < b.displayNumber; });

  LightingWorld lighting;
  std::string lightingError;
  if (!ParseLightingWorld(world_, lighting, lightingError)) {
    std::fprintf(stderr, "kalio-sim: %s; the machine has no lighting hardware\n", lightingError.c_str());
    lighting = LightingWorld{};
  }
  lighting_ = std::make_unique<Lighting>(*this, std::move(lighting));

  for (const Output& out : outputs_) {
    const MonitorSpec& m = world_.monitors[out.monitor];
    const std::wstring key = std::wstring(kDisplayEnumKey) + L"\\" + out.hardwareId + L"\\" + out.instanceKey;
    using platform::RegistryRoot;
    registry_->PutString(RegistryRoot::LocalMachine, key, L"HardwareID", L"MONITOR\\" + out.hardwareId);
    registry_->PutString(RegistryRoot::LocalMachine, key, L"Driver", out.driverValue);
    registry_->PutString(RegistryRoot::LocalMachine, key, L"Mfg", L"(Standard monitor types)");
    if (m.edidInRegistry) {
      registry_->PutBinary(RegistryRoot::LocalMachine, key + L"\\Device Parameters", L"EDID", m.edid);
    }
  }
}

const Machine::Output* Machine::OutputByAdapter(const std::wstring& adapterName) const {
  for (const Output& out : outputs_) {
    if (out.adapterName == adapterName) return &out;
  }
  return nullptr;
}

std::shared_ptr<platform::Backend> Machine::MakeBackend() {
  auto backend = std::make_shared<platform::Backend>();
  auto self = shared_from_this();
  backend->displayDevices = MakeSimDisplayDevices(self);
  backend->displayConfig = MakeSimDisplayConfig(self);
  backend->registry = registry_;
  backend->wmi = MakeSimWmi(self);
  backend->timerResolution = MakeSimTimerResolution(self);
  backend->clock = clock();
  backend->monitorConfiguration = MakeSimMonitorConfiguration(self);
  backend->library = platform::MakeHostLibrary();
  backend->machine = self;
  backend->mutexes = MakeSimNamedMutexes(self);
  backend->hid = MakeSimHid(self);
  backend->audio = MakeSimAudio(self);
  return backend;
}

std::shared_ptr<platform::Backend> Machine::Install() {
  auto backend = MakeBackend();
  platform::Install(backend);
  return backend;
}

std::shared_ptr<platform::Clock> Machine::clock() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return clock_;
}

void Machine::SetClock(std::shared_ptr<platform::Clock> clock) {
  std::lock_guard<std::mutex> lock(mutex_);
  clock_ = std::move(clock);
}

Machine::Mode Machine::CurrentMode(size_t monitor) {
  const MonitorSpec& m = world_.monitors.at(monitor);
  Mode mode{m.width, m.height, m.refresh, m.rotation, 0};
  const json displays = state_->Read("displays");
  auto it = displays.find(std::to_string(m.displayNumber));
  if (it != displays.end() && it->is_object()) {
    // State files may be edited by hand; take only what is well formed.
    const json& s = *it;
    if (s.contains("mode") && s["mode"].is_array() && s["mode"].size() == 3 && s["mode"][0].is_number_unsigned() &&
        s["mode"][1].is_number_unsigned() && s["mode"][2].is_number()) {
      mode.width = s["mode"][0].get<uint32_t>();
      mode.height = s["mode"][1].get<uint32_t>();
      mode.refresh = s["mode"][2].get<double>();
    }
    if (s.contains("rotation") && s["rotation"].is_number_unsigned()) {
      const auto r = s["rotation"].get<uint32_t>();
      if (r >= 1 && r <= 4) mode.rotation = r;
    }
    if (s.contains("changes") && s["changes"].is_number_integer()) mode.changes = s["changes"].get<int>();
  }
  return mode;
}

void Machine::SetMode(size_t monitor, const Mode& mode) {
  const std::string key = std::to_string(world_.monitors.at(monitor).displayNumber);
  state_->Update("displays", [&](json& displays) {
    json& s = displays[key];
    if (!s.is_object()) s = json::object();
    s["mode"] = {mode.width, mode.height, mode.refresh};
    s["rotation"] = mode.rotation;
    s["changes"] = mode.changes;
  });
}

uint32_t Machine::Topology() {
  if (world_.topology) return *world_.topology;
  std::vector<const MonitorSpec*> active;
  for (const MonitorSpec& m : world_.monitors) {
    if (m.active && m.attached) active.push_back(&m);
  }
  if (active.size() < 2) return platform::kTopologyInternal;
  for (size_t i = 1; i < active.size(); ++i) {
    if (active[i]->x != active[0]->x || active[i]->y != active[0]->y) return platform::kTopologyExtend;
  }
  return platform::kTopologyClone;
}

void Machine::SetDisplayConfigFault(DisplayConfigFault fault) {
  std::lock_guard<std::mutex> lock(mutex_);
  displayConfigFault_ = fault;
}

Machine::DisplayConfigFault Machine::displayConfigFault() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return displayConfigFault_;
}

uint32_t Machine::TimerResolution() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return timerResolution_;
}

void Machine::SetTimerResolution(uint32_t value) {
  std::lock_guard<std::mutex> lock(mutex_);
  timerResolution_ = value;
}

std::chrono::milliseconds Machine::DdcReplyDelay(size_t monitor) const {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ddcReplyDelay_) return *ddcReplyDelay_;
  }
  const MonitorSpec& m = world_.monitors.at(monitor);
  return std::chrono::milliseconds(m.ddc.replyDelayMs ? *m.ddc.replyDelayMs : world_.ddcReplyDelayMs);
}

void Machine::SetDdcReplyDelay(std::chrono::milliseconds delay) {
  std::lock_guard<std::mutex> lock(mutex_);
  ddcReplyDelay_ = delay;
}

std::shared_ptr<Machine> ActiveMachine() { return platform::Current()->machine; }

std::string DefaultWorldFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  const char* localAppData = std::getenv("LOCALAPPDATA");
  std::filesystem::path base;
  if (state && *state) {
    base = state;
  } else if (home && *home) {
    base = std::filesystem::path(home) / ".local" / "state";
  } else if (localAppData && *localAppData) {
    base = localAppData;
  } else {
    return {};
  }
  return (base / "kalio-sim" / "default").string();
}

}  // namespace kalio::sim
