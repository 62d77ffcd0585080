#pragma once

#include <memory>

#include "kalio/platform/platform.h"

namespace kalio::win32 {

// A backend whose every facility makes the real Windows calls. Only built for Windows.
KALIO_PLATFORM_API std::shared_ptr<platform::Backend> MakeBackend();

}  // namespace kalio::win32
