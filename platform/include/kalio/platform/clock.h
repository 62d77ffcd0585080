#pragma once

#include <chrono>
#include <cstdint>

#include "kalio/platform/export.h"

namespace kalio::platform {

// Monotonic time and sleeping. Every wait the system prescribes (retries, resync pauses, DDC
// reply delays, mode-change delays) goes through here, so tests can check waits without waiting.
class KALIO_PLATFORM_API Clock {
 public:
  using Milliseconds = std::chrono::milliseconds;
  using TimePoint = std::chrono::steady_clock::time_point;

  virtual ~Clock();
  virtual TimePoint Now() = 0;
  virtual void SleepFor(Milliseconds duration) = 0;
};

// The real clock.
class KALIO_PLATFORM_API SystemClock final : public Clock {
 public:
  TimePoint Now() override;
  void SleepFor(Milliseconds duration) override;
};

}  // namespace kalio::platform
