#pragma once

#include <memory>

#include "kalio/platform/platform.h"

namespace kalio::win32 {

// The real Windows implementation of each platform facility. Each lives in a file of its own so
// only that file sees the Windows headers it needs.
std::shared_ptr<platform::DisplayDevices> MakeDisplayDevices();
std::shared_ptr<platform::DisplayConfig> MakeDisplayConfig();
std::shared_ptr<platform::Registry> MakeRegistry();
std::shared_ptr<platform::Wmi> MakeWmi();
std::shared_ptr<platform::TimerResolution> MakeTimerResolution();
std::shared_ptr<platform::NamedMutexes> MakeNamedMutexes();
std::shared_ptr<platform::MonitorConfiguration> MakeMonitorConfiguration();
std::shared_ptr<platform::Hid> MakeHid();
std::shared_ptr<platform::Audio> MakeAudio();

}  // namespace kalio::win32
