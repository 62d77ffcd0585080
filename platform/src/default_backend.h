#pragma once

#include <memory>
#include <string>

#include "kalio/platform/platform.h"

namespace kalio::platform {

// Builds the backend a process runs on when nobody installed one; implemented once per backend
// family. Writes the reason into `error` when it had to fall back to an empty machine.
std::shared_ptr<Backend> MakeDefaultBackend(std::string& error);

// The simulated machine of the world folder `folder` (what KALIO_SIM_WORLD names). When the world
// cannot be used, the reason goes to `error` and standard error, and an empty machine is returned.
std::shared_ptr<Backend> MakeWorldFolderBackend(const std::string& folder, std::string& error);

}  // namespace kalio::platform
