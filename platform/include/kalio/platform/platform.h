#pragma once

#include <memory>
#include <string>

#include "kalio/platform/audio.h"
#include "kalio/platform/clock.h"
#include "kalio/platform/display.h"
#include "kalio/platform/displayconfig.h"
#include "kalio/platform/errors.h"
#include "kalio/platform/export.h"
#include "kalio/platform/library.h"
#include "kalio/platform/monitorconfig.h"
#include "kalio/platform/mutex.h"
#include "kalio/platform/hid.h"
#include "kalio/platform/registry.h"
#include "kalio/platform/timer.h"
#include "kalio/platform/wmi.h"

namespace kalio::sim {
class Machine;
}

namespace kalio::platform {

// One implementation of every facility: the simulated machine or the real Windows calls.
// A test may replace single facilities of a backend (a failing registry, a manual clock).
struct Backend {
  std::shared_ptr<DisplayDevices> displayDevices;
  std::shared_ptr<DisplayConfig> displayConfig;
  std::shared_ptr<Registry> registry;
  std::shared_ptr<Wmi> wmi;
  std::shared_ptr<TimerResolution> timerResolution;
  std::shared_ptr<Clock> clock;
  std::shared_ptr<MonitorConfiguration> monitorConfiguration;
  std::shared_ptr<Library> library;
  // The simulated machine these facilities act on; null on the real system.
  std::shared_ptr<sim::Machine> machine;
  std::shared_ptr<NamedMutexes> mutexes;
  std::shared_ptr<Hid> hid;
  std::shared_ptr<Audio> audio;
};

// The process-wide active backend. On first use it is the default one: the simulated machine of
// the world folder named by KALIO_SIM_WORLD; without one, the real Windows calls on Windows and
// the built-in default world elsewhere. Thread-safe.
KALIO_PLATFORM_API std::shared_ptr<Backend> Current();

// Makes `backend` the active one for the whole process (tests install a fresh simulated
// machine before they run). Null restores the default on next use.
KALIO_PLATFORM_API void Install(std::shared_ptr<Backend> backend);

// Why the default backend could not be built as asked (a malformed world file, say); empty when
// it was. The process then runs on an empty machine.
KALIO_PLATFORM_API std::string DefaultBackendError();

// Shorthands for the facilities of the active backend. The reference stays valid until the next
// Install().
KALIO_PLATFORM_API DisplayDevices& Displays();
KALIO_PLATFORM_API DisplayConfig& DisplayConfiguration();
KALIO_PLATFORM_API Registry& SystemRegistry();
KALIO_PLATFORM_API Wmi& Management();
KALIO_PLATFORM_API TimerResolution& Timer();
KALIO_PLATFORM_API Clock& Time();
KALIO_PLATFORM_API MonitorConfiguration& MonitorConfig();
KALIO_PLATFORM_API Library& Libraries();
KALIO_PLATFORM_API NamedMutexes& Mutexes();
KALIO_PLATFORM_API Hid& HidDevices();
KALIO_PLATFORM_API Audio& AudioDevices();

}  // namespace kalio::platform
