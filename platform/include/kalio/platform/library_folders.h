#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kalio/platform/library.h"

namespace kalio::platform {

// A library facility that looks only in `folders`, in order, and never in the system's search
// path: tests point it at stand-ins that misbehave, or at an empty folder.
KALIO_PLATFORM_API std::shared_ptr<Library> MakeFolderLibrary(std::vector<std::string> folders);

}  // namespace kalio::platform
