#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "kalio/platform/export.h"

namespace kalio::sim {

// The changing state of a simulated machine (modes set, VCP values written, reports received,
// faults switched on), kept in named sections of JSON. A world folder keeps it in files under
// "state/", guarded by a lock, so every process on the same world sees one machine and what one
// writes the next reads; a world built in code keeps it in memory.
class KALIO_PLATFORM_API StateStore {
 public:
  virtual ~StateStore();

  // The section's current content; an empty object when it has none yet.
  virtual nlohmann::json Read(const std::string& section) = 0;

  // Reads, changes and writes back one section as one step that no other process interleaves.
  virtual void Update(const std::string& section,
                      const std::function<void(nlohmann::json&)>& change) = 0;
};

KALIO_PLATFORM_API std::unique_ptr<StateStore> MakeMemoryStateStore();
KALIO_PLATFORM_API std::unique_ptr<StateStore> MakeFolderStateStore(const std::string& worldFolder);

}  // namespace kalio::sim
