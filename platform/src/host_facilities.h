#pragma once

#include <memory>

#include "kalio/platform/library.h"

namespace kalio::platform {

// Facilities that are the host system's own in every backend, simulated or not: a library file
// is a real file whether the monitors are simulated or not. Implemented once per operating
// system (library_posix.cpp, win32/library_win32.cpp).
std::shared_ptr<Library> MakeHostLibrary();

}  // namespace kalio::platform
