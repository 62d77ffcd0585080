#include "kalio/sim/manual_clock.h"

namespace kalio::sim {

ManualClock::TimePoint ManualClock::Now() {
  std::lock_guard<std::mutex> lock(mutex_);
  return now_;
}

void ManualClock::SleepFor(Milliseconds duration) {
  std::lock_guard<std::mutex> lock(mutex_);
  sleeps_.push_back(duration);
  now_ += duration;
}

void ManualClock::Advance(Milliseconds duration) {
  std::lock_guard<std::mutex> lock(mutex_);
  now_ += duration;
}

std::vector<ManualClock::Milliseconds> ManualClock::Sleeps() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return sleeps_;
}

ManualClock::Milliseconds ManualClock::TotalSlept() const {
  std::lock_guard<std::mutex> lock(mutex_);
  Milliseconds total{0};
  for (Milliseconds s : sleeps_) total += s;
  return total;
}

void ManualClock::ClearSleeps() {
  std::lock_guard<std::mutex> lock(mutex_);
  sleeps_.clear();
}

}  // namespace kalio::sim
