#pragma once

#include <memory>

#include "kalio/sim/machine.h"

namespace kalio::sim {

// The simulated machine's implementation of each platform facility.
std::shared_ptr<platform::DisplayDevices> MakeSimDisplayDevices(std::shared_ptr<Machine> machine);
std::shared_ptr<platform::DisplayConfig> MakeSimDisplayConfig(std::shared_ptr<Machine> machine);
std::shared_ptr<platform::Wmi> MakeSimWmi(std::shared_ptr<Machine> machine);
std::shared_ptr<platform::TimerResolution> MakeSimTimerResolution(std::shared_ptr<Machine> machine);
std::shared_ptr<platform::MonitorConfiguration> MakeSimMonitorConfiguration(std::shared_ptr<Machine> machine);
std::shared_ptr<platform::NamedMutexes> MakeSimNamedMutexes(std::shared_ptr<Machine> machine);
std::shared_ptr<platform::Hid> MakeSimHid(std::shared_ptr<Machine> machine);
std::shared_ptr<platform::Audio> MakeSimAudio(std::shared_ptr<Machine> machine);

}  // namespace kalio::sim
