#pragma once

#include "kalio/platform/platform.h"
#include "kalio/win32/backend.h"

namespace kalio::testing {

// Makes the real Windows calls the process's backend for the life of the object, whatever the
// environment names, so a test runs on the machine (under Wine: the Wine prefix) itself.
class RealMachine {
 public:
  RealMachine() : backend_(win32::MakeBackend()) { platform::Install(backend_); }
  ~RealMachine() { platform::Install(nullptr); }
  RealMachine(const RealMachine&) = delete;
  RealMachine& operator=(const RealMachine&) = delete;

  platform::Backend& backend() { return *backend_; }

 private:
  std::shared_ptr<platform::Backend> backend_;
};

}  // namespace kalio::testing
