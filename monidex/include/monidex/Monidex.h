#pragma once

#include <memory>
#include <string>
#include <vector>

#include "monidex/DisplayInfo.h"
#include "monidex/export.h"

class DisplayLayoutImp;

// Lists the attached, active monitors with identity, desktop place and mode, and the current
// display topology. Used from one thread at a time.
class MONIDEX_API Monidex {
 public:
  Monidex();
  ~Monidex();
  Monidex(const Monidex&) = delete;
  Monidex& operator=(const Monidex&) = delete;

  // Appends one record per monitor; true when at least one was found and the layout query
  // succeeded. With no monitor the vector is left as it was.
  bool ObtainDisplayInfo(std::vector<DisplayInfoWin>& infos);

  // The topology of the last successful query; -1 before any.
  Topology GetTopology() const;

 private:
  bool ObtainInfoByEnumDisplayDevices(std::vector<DisplayInfoWin>& infos);

  std::unique_ptr<DisplayLayoutImp> layout_;
};

// "DISPLAYCONFIG_TOPOLOGY_EXTEND" and its siblings; an empty text for other values.
MONIDEX_API std::wstring TopologyName(Topology topology);
