#pragma once

#include <memory>
#include <string>

#include "kalio/platform/export.h"

namespace kalio::platform {

constexpr long kErrorAlreadyExists = 183;

// An open handle on a named mutex; closing it (destruction) lets go of the name. The system
// also lets go when the process dies, so a crashed program never blocks the next one.
class KALIO_PLATFORM_API NamedMutex {
 public:
  virtual ~NamedMutex();
};

// Named mutexes shared between processes (CreateMutexW).
class KALIO_PLATFORM_API NamedMutexes {
 public:
  virtual ~NamedMutexes();

  // Creates or opens the mutex `name`, not owned. `lastError` is kErrorAlreadyExists when some
  // handle (in this or another process) already holds the name, otherwise 0. Null on failure.
  virtual std::unique_ptr<NamedMutex> Create(const std::wstring& name, long& lastError) = 0;
};

}  // namespace kalio::platform
