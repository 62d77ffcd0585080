#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

// World descriptions the lighting tests run on.
namespace lighting_worlds {

// Two monitors with the same LED controller model, and an office monitor without lighting.
constexpr const char* kTwoQa520 = R"({"monitors": [
  {"model": "QA520", "serial": "A1", "position": [0, 0], "primary": true},
  {"model": "QA520", "serial": "A2", "position": [2560, 0]},
  {"name": "OFFICE 24", "serial": "O1", "position": [5120, 0]}]})";

// The built-in default world's monitors: one of each report family.
constexpr const char* kQa520AndQa530u = R"({"monitors": [
  {"model": "QA520", "serial": "A1", "position": [0, 0], "primary": true},
  {"model": "QA530U", "serial": "B1", "position": [2560, 0]}]})";

}  // namespace lighting_worlds

// Waits (real time, bounded) for something another thread does.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Runs `call` and returns what it wrote to standard output.
template <class F>
std::string CapturedStdout(F call) {
  testing::internal::CaptureStdout();
  call();
  return testing::internal::GetCapturedStdout();
}
