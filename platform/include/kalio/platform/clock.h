#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "kalio/platform/export.h"

namespace kalio::platform {

// Lets one thread cut another's pause short (a program that quits while a background check is
// still waiting to start).
class KALIO_PLATFORM_API Cancellation {
 public:
  void Cancel();
  bool cancelled() const;
  // Waits until `timeout` has passed or Cancel() is called; true when cancelled.
  bool WaitForCancel(std::chrono::milliseconds timeout);

 private:
  mutable std::mutex mutex_;
  std::condition_variable cancelledChanged_;
  bool cancelled_ = false;
};

// Monotonic time and sleeping. Every wait the system prescribes (retries, resync pauses, DDC
// reply delays, mode-change delays) goes through here, so tests can check waits without waiting.
class KALIO_PLATFORM_API Clock {
 public:
  using Milliseconds = std::chrono::milliseconds;
  using TimePoint = std::chrono::steady_clock::time_point;

  virtual ~Clock();
  virtual TimePoint Now() = 0;
  virtual void SleepFor(Milliseconds duration) = 0;
  // Sleeps unless `cancel` comes first; false when the pause was cut short or never began.
  virtual bool SleepUnless(Milliseconds duration, Cancellation& cancel);
};

// The real clock.
class KALIO_PLATFORM_API SystemClock final : public Clock {
 public:
  TimePoint Now() override;
  void SleepFor(Milliseconds duration) override;
  bool SleepUnless(Milliseconds duration, Cancellation& cancel) override;
};

}  // namespace kalio::platform
