// On Windows a process runs on the real machine. KALIO_SIM_WORLD still puts it on a simulated
// one, so the tools and tests can be run on a world there too.
#include <cstdlib>

#include "../src/default_backend.h"
#include "kalio/win32/backend.h"

namespace kalio::platform {

std::shared_ptr<Backend> MakeDefaultBackend(std::string& error) {
  const char* named = std::getenv("KALIO_SIM_WORLD");
  if (named && *named) return MakeWorldFolderBackend(named, error);
  return win32::MakeBackend();
}

}  // namespace kalio::platform
