#include "kalio/platform/platform.h"

#include <mutex>

#include "default_backend.h"

namespace kalio::platform {
namespace {

struct ActiveBackend {
  std::mutex mutex;
  std::shared_ptr<Backend> backend;
  std::string defaultError;
};

ActiveBackend& Active() {
  static ActiveBackend* active = new ActiveBackend;  // outlives every static destructor
  return *active;
}

}  // namespace

std::shared_ptr<Backend> Current() {
  ActiveBackend& active = Active();
  std::lock_guard<std::mutex> lock(active.mutex);
  if (!active.backend) {
    active.defaultError.clear();
    active.backend = MakeDefaultBackend(active.defaultError);
  }
  return active.backend;
}

void Install(std::shared_ptr<Backend> backend) {
  ActiveBackend& active = Active();
  std::lock_guard<std::mutex> lock(active.mutex);
  active.backend = std::move(backend);
}

std::string DefaultBackendError() {
  Current();
  ActiveBackend& active = Active();
  std::lock_guard<std::mutex> lock(active.mutex);
  return active.defaultError;
}

DisplayDevices& Displays() { return *Current()->displayDevices; }
DisplayConfig& DisplayConfiguration() { return *Current()->displayConfig; }
Registry& SystemRegistry() { return *Current()->registry; }
Wmi& Management() { return *Current()->wmi; }
TimerResolution& Timer() { return *Current()->timerResolution; }
Clock& Time() { return *Current()->clock; }
MonitorConfiguration& MonitorConfig() { return *Current()->monitorConfiguration; }
Library& Libraries() { return *Current()->library; }
NamedMutexes& Mutexes() { return *Current()->mutexes; }
Hid& HidDevices() { return *Current()->hid; }
Audio& AudioDevices() { return *Current()->audio; }

}  // namespace kalio::platform
