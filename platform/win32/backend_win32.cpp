#include "kalio/win32/backend.h"

#include "host_facilities.h"
#include "win32_facilities.h"

namespace kalio::win32 {

std::shared_ptr<platform::Backend> MakeBackend() {
  auto backend = std::make_shared<platform::Backend>();
  backend->displayDevices = MakeDisplayDevices();
  backend->displayConfig = MakeDisplayConfig();
  backend->registry = MakeRegistry();
  backend->wmi = MakeWmi();
  backend->timerResolution = MakeTimerResolution();
  backend->clock = std::make_shared<platform::SystemClock>();
  backend->mutexes = MakeNamedMutexes();
  backend->monitorConfiguration = MakeMonitorConfiguration();
  backend->library = platform::MakeHostLibrary();
  backend->hid = MakeHid();
  backend->audio = MakeAudio();
  return backend;
}

}  // namespace kalio::win32
