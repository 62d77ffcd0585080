#pragma once

#include <cstdint>

#include "kalio/platform/export.h"

namespace kalio::platform {

// The system timer resolution (ntdll's NtQueryTimerResolution / NtSetTimerResolution), in
// 100-nanosecond units. "Minimum" is the coarsest resolution the system offers, "maximum" the
// finest, as ntdll names them.
class KALIO_PLATFORM_API TimerResolution {
 public:
  virtual ~TimerResolution();

  // Returns an NTSTATUS (0 on success).
  virtual long Query(uint32_t& minimum, uint32_t& maximum, uint32_t& current) = 0;
  virtual long Set(uint32_t desired, bool set, uint32_t& current) = 0;
};

}  // namespace kalio::platform
