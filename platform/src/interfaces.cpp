// Out-of-line destructors anchor each facility's vtable in the platform library.
#include <thread>

#include "kalio/platform/platform.h"

namespace kalio::platform {

DisplayDevices::~DisplayDevices() = default;
DisplayConfig::~DisplayConfig() = default;
RegistryKey::~RegistryKey() = default;
Registry::~Registry() = default;
Wmi::~Wmi() = default;
TimerResolution::~TimerResolution() = default;
Clock::~Clock() = default;
MonitorConfiguration::~MonitorConfiguration() = default;
Library::~Library() = default;
NamedMutex::~NamedMutex() = default;
NamedMutexes::~NamedMutexes() = default;

Clock::TimePoint SystemClock::Now() { return std::chrono::steady_clock::now(); }

void SystemClock::SleepFor(Milliseconds duration) {
  if (duration.count() > 0) std::this_thread::sleep_for(duration);
}

bool SystemClock::SleepUnless(Milliseconds duration, Cancellation& cancel) { return !cancel.WaitForCancel(duration); }

bool Clock::SleepUnless(Milliseconds duration, Cancellation& cancel) {
  if (cancel.cancelled()) return false;
  SleepFor(duration);
  return !cancel.cancelled();
}

void Cancellation::Cancel() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    cancelled_ = true;
  }
  cancelledChanged_.notify_all();
}

bool Cancellation::cancelled() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return cancelled_;
}

bool Cancellation::WaitForCancel(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  return cancelledChanged_.wait_for(lock, timeout, [this] { return cancelled_; });
}

long OpenKeyWithViewFallback(Registry& registry, RegistryRoot root, const std::wstring& path,
                             std::unique_ptr<RegistryKey>& out) {
  long result = kErrorFileNotFound;
  for (RegistryView view : {RegistryView::Default, RegistryView::Force64, RegistryView::Force32}) {
    result = registry.OpenKey(root, path, view, RegistryAccess::Read, out);
    if (result == kErrorSuccess) return result;
  }
  return result;
}

}  // namespace kalio::platform
