#include "kalio/sim/manual_clock.h"

#include <thread>

namespace kalio::sim {

ManualClock::TimePoint ManualClock::Now() {
  std::lock_guard<std::mutex> lock(mutex_);
  return now_;
}

void ManualClock::SleepFor(Milliseconds duration) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    sleeps_.push_back(duration);
    now_ += duration;
  }
  // A real moment, so that a thread paced only by this clock (an audio loop, a polling
  // thread) never spins a core while a test runs.
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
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
