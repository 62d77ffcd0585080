#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <vector>

#include "kalio/platform/platform.h"
#include "kalio/sim/lighting.h"
#include "kalio/sim/registry_tree.h"
#include "kalio/sim/state_store.h"
#include "kalio/sim/world.h"

namespace kalio::sim {

// A simulated PC built from a world: one display adapter per monitor (plus an idle one, as real
// systems list), each monitor's registry entries under the display enumeration key where Windows
// keeps them, the desktop layout of the display-configuration database, a BIOS serial number.
// What programs change (display modes, the timer resolution) is kept in the machine's state, so
// a person or a test can look at it.
class KALIO_PLATFORM_API Machine : public std::enable_shared_from_this<Machine> {
 public:
  // One monitor output: the names and registry places the system derives for it.
  struct Output {
    size_t monitor = 0;          // index into world().monitors
    int displayNumber = 0;
    std::wstring adapterName;    // "\\.\DISPLAY1"
    std::wstring monitorName;    // "\\.\DISPLAY1\Monitor0"
    std::wstring hardwareId;     // "KAL5200"
    std::wstring instanceKey;    // sub-key under Enum\DISPLAY\<hardware id>
    std::wstring driverValue;    // "{4d36e96e-...}\0001"
    std::wstring deviceId;       // "MONITOR\KAL5200\{4d36e96e-...}\0001"
  };

  // The desktop mode of a monitor as it is now.
  struct Mode {
    uint32_t width = 0;
    uint32_t height = 0;
    double refresh = 0;
    uint32_t rotation = 1;
    int changes = 0;             // successful mode changes so far
  };

  enum class DisplayConfigFault { None, BufferSizes, Query, SourceName, DpiScale };

  // A machine of a world built in code; its state is kept in memory.
  static std::shared_ptr<Machine> Create(World world);
  // The machine of a world folder; its state lives in the folder. Null with `error` on failure.
  static std::shared_ptr<Machine> Open(const std::string& folder, std::string& error);

  // A backend whose every facility acts on this machine.
  std::shared_ptr<platform::Backend> MakeBackend();
  // Makes this machine the process's active backend and returns that backend.
  std::shared_ptr<platform::Backend> Install();

  const World& world() const { return world_; }
  const std::vector<Output>& outputs() const { return outputs_; }
  const Output* OutputByAdapter(const std::wstring& adapterName) const;
  std::shared_ptr<RegistryTree> registry() const { return registry_; }
  StateStore& state() { return *state_; }
  // The HID devices, the audio endpoint and the broadcast source.
  Lighting& lighting() { return *lighting_; }

  // The clock the machine's own delays run on; the real one unless a test sets another.
  std::shared_ptr<platform::Clock> clock() const;
  void SetClock(std::shared_ptr<platform::Clock> clock);

  Mode CurrentMode(size_t monitor);
  void SetMode(size_t monitor, const Mode& mode);
  uint32_t Topology();

  void SetDisplayConfigFault(DisplayConfigFault fault);
  DisplayConfigFault displayConfigFault() const;
  uint32_t TimerResolution() const;
  void SetTimerResolution(uint32_t value);

  // How long `monitor` takes to answer a DDC/CI request: what a test set, else the monitor's
  // world entry, else the world's (40 ms by default).
  std::chrono::milliseconds DdcReplyDelay(size_t monitor) const;
  // Overrides the delay of every monitor (tests use 0).
  void SetDdcReplyDelay(std::chrono::milliseconds delay);

 private:
  Machine(World world, std::unique_ptr<StateStore> state);
  void Build();

  World world_;
  std::vector<Output> outputs_;
  std::shared_ptr<RegistryTree> registry_;
  std::unique_ptr<StateStore> state_;
  mutable std::mutex mutex_;
  std::shared_ptr<platform::Clock> clock_;
  DisplayConfigFault displayConfigFault_ = DisplayConfigFault::None;
  uint32_t timerResolution_;
  std::optional<std::chrono::milliseconds> ddcReplyDelay_;
  std::unique_ptr<Lighting> lighting_;  // last: it flushes into the state when it goes
};

// The key under HKEY_LOCAL_MACHINE where Windows lists monitor devices.
KALIO_PLATFORM_API extern const wchar_t* const kDisplayEnumKey;

// The simulated machine behind the process's active backend; null when the process runs on the
// real system. Our stand-ins for the outside libraries reach the simulated devices that no
// operating-system facility covers (a monitor hub's vendor channel) through it.
KALIO_PLATFORM_API std::shared_ptr<Machine> ActiveMachine();

// Where processes keep the built-in default world when KALIO_SIM_WORLD names none.
KALIO_PLATFORM_API std::string DefaultWorldFolder();

}  // namespace kalio::sim
