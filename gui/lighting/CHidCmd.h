#pragma once

#include <array>
#include <cstdint>

#include "CHidIO.h"

// The report buffer the controller's output reports are built in, and the interface they go to.
class CHidCmd {
 public:
  static constexpr size_t kBufferSize = 64;

  CHidCmd() = default;
  // Cancels whatever is pending and closes the handles before the events go.
  ~CHidCmd() { io_.close(); }
  CHidCmd(const CHidCmd&) = delete;
  CHidCmd& operator=(const CHidCmd&) = delete;

  std::array<uint8_t, kBufferSize>& buffer() { return buffer_; }
  CHidIO& io() { return io_; }

 private:
  std::array<uint8_t, kBufferSize> buffer_{};
  CHidIO io_;
};
