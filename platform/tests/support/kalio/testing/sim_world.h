#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "kalio/sim/machine.h"
#include "kalio/sim/manual_clock.h"

namespace kalio::testing {

// Builds a simulated machine from a world description and makes it the process's backend for
// the life of the object, with a manual clock so waits are recorded instead of slept. Usable
// from GoogleTest and QtTest alike.
class SimWorld {
 public:
  explicit SimWorld(const std::string& description, const std::string& folder = "") {
    sim::World world;
    std::string error;
    const bool ok = sim::ParseWorld(nlohmann::json::parse(description), folder, world, error);
    if (!ok) {
      // A test's own world description is wrong: nothing the test checks would mean anything.
      std::fprintf(stderr, "test world: %s\n", error.c_str());
      std::abort();
    }
    machine_ = sim::Machine::Create(std::move(world));
    machine_->SetClock(clock_);
    backend_ = machine_->Install();
  }
  ~SimWorld() { platform::Install(nullptr); }
  SimWorld(const SimWorld&) = delete;
  SimWorld& operator=(const SimWorld&) = delete;

  sim::Machine& machine() { return *machine_; }
  sim::ManualClock& clock() { return *clock_; }
  platform::Backend& backend() { return *backend_; }

 private:
  std::shared_ptr<sim::ManualClock> clock_ = std::make_shared<sim::ManualClock>();
  std::shared_ptr<sim::Machine> machine_;
  std::shared_ptr<platform::Backend> backend_;
};

}  // namespace kalio::testing
