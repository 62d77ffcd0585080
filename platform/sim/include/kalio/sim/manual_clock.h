#pragma once

#include <mutex>
#include <vector>

#include "kalio/platform/clock.h"

namespace kalio::sim {

// A clock for tests: sleeping returns after a real millisecond, moves time forward by the
// requested amount and records it, so a test states "waited 10 s" without waiting.
class KALIO_PLATFORM_API ManualClock final : public platform::Clock {
 public:
  TimePoint Now() override;
  void SleepFor(Milliseconds duration) override;

  void Advance(Milliseconds duration);
  std::vector<Milliseconds> Sleeps() const;
  Milliseconds TotalSlept() const;
  void ClearSleeps();

 private:
  mutable std::mutex mutex_;
  TimePoint now_{};
  std::vector<Milliseconds> sleeps_;
};

}  // namespace kalio::sim
