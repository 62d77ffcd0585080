#include <cstdio>

#include "../../src/default_backend.h"
#include "kalio/sim/machine.h"

namespace kalio::platform {

std::shared_ptr<Backend> MakeWorldFolderBackend(const std::string& folder, std::string& error) {
  auto machine = sim::Machine::Open(folder, error);
  if (machine) return machine->MakeBackend();
  std::fprintf(stderr, "kalio: cannot use the simulated world: %s\n", error.c_str());
  return sim::Machine::Create(sim::World{})->MakeBackend();
}

}  // namespace kalio::platform
