// The firmware and kernel services of a simulated machine: WMI's BIOS data, the timer resolution.
#include <algorithm>

#include "kalio/platform/text.h"
#include "sim_facilities.h"

namespace kalio::sim {
namespace {

constexpr uint32_t kFinestTimerResolution = 5000;      // 0.5 ms
constexpr uint32_t kCoarsestTimerResolution = 156250;  // 15.625 ms
constexpr long kStatusSuccess = 0;

class SimWmi final : public platform::Wmi {
 public:
  explicit SimWmi(std::shared_ptr<Machine> machine) : machine_(std::move(machine)) {}

  bool BiosSerialNumber(std::wstring& serial) override {
    if (machine_->world().biosSerial.empty()) return false;
    serial = platform::Utf8ToWide(machine_->world().biosSerial);
    return true;
  }

 private:
  std::shared_ptr<Machine> machine_;
};

class SimTimerResolution final : public platform::TimerResolution {
 public:
  explicit SimTimerResolution(std::shared_ptr<Machine> machine) : machine_(std::move(machine)) {}

  long Query(uint32_t& minimum, uint32_t& maximum, uint32_t& current) override {
    minimum = kCoarsestTimerResolution;
    maximum = kFinestTimerResolution;
    current = machine_->TimerResolution();
    return kStatusSuccess;
  }

  long Set(uint32_t desired, bool set, uint32_t& current) override {
    if (set) {
      machine_->SetTimerResolution(std::clamp(desired, kFinestTimerResolution, kCoarsestTimerResolution));
    } else {
      machine_->SetTimerResolution(kCoarsestTimerResolution);
    }
    current = machine_->TimerResolution();
    return kStatusSuccess;
  }

 private:
  std::shared_ptr<Machine> machine_;
};

}  // namespace

std::shared_ptr<platform::Wmi> MakeSimWmi(std::shared_ptr<Machine> machine) {
  return std::make_shared<SimWmi>(std::move(machine));
}

std::shared_ptr<platform::TimerResolution> MakeSimTimerResolution(std::shared_ptr<Machine> machine) {
  return std::make_shared<SimTimerResolution>(std::move(machine));
}

}  // namespace kalio::sim
