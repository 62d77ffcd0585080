// Processes that nobody gave a backend run on a simulated machine: the world folder named by
// KALIO_SIM_WORLD, or the built-in default world kept in the user's state folder, so that
// every program on this machine sees the same monitors.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../src/default_backend.h"
#include "kalio/sim/machine.h"

namespace kalio::platform {
namespace {

// Writes the built-in default world into its folder when the folder holds another text, so a
// newer program never runs on a stale copy. State files beside it are kept.
bool PrepareDefaultFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return false;
  const std::string text = sim::Preset("default").dump(2) + "\n";
  const fs::path file = fs::path(folder) / "world.json";
  std::ifstream in(file, std::ios::binary);
  std::stringstream current;
  if (in) current << in.rdbuf();
  if (current.str() == text) return true;
  const fs::path temp = fs::path(folder) / "world.json.tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) return false;
  }
  fs::rename(temp, file, ec);
  return !ec;
}

}  // namespace

std::shared_ptr<Backend> MakeDefaultBackend(std::string& error) {
  const char* named = std::getenv("KALIO_SIM_WORLD");
  if (named && *named) return MakeWorldFolderBackend(named, error);
  const std::string folder = sim::DefaultWorldFolder();
  if (!folder.empty() && PrepareDefaultFolder(folder)) {
    std::string ignored;
    auto machine = sim::Machine::Open(folder, ignored);
    if (machine) return machine->MakeBackend();
  }
  // No writable home: the default world still runs, with its state in memory.
  return sim::Machine::Create(sim::DefaultWorld())->MakeBackend();
}

}  // namespace kalio::platform
