#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lumictl/Displayer.h"
#include "lumictl/export.h"
#include "monidex/DisplayInfo.h"

class LumictlEntryPrivate;

// The way into the display-control library: lists the displays (through Monidex), loads the two
// command libraries ("Vidrail.dll" over the video cable, "Porthex.dll" through the monitor's
// USB hub) and binds every display to its channel in each. Use: Init, then ObtainControlHandler,
// then the displayers' control sets, then Destroy. Copies share the displayers and the loaded
// libraries; the last copy to go frees every displayer it handed out. Used from one thread at a
// time.
class LUMICTL_API LumictlEntry {
 public:
  LumictlEntry();
  ~LumictlEntry();
  LumictlEntry(const LumictlEntry& other);
  LumictlEntry(LumictlEntry&& other) noexcept;
  LumictlEntry& operator=(const LumictlEntry& other);
  LumictlEntry& operator=(LumictlEntry&& other) noexcept;

  // Lists the displays, loads and initialises both command libraries and binds each display to
  // its channels. False when the display list cannot be read, or a library cannot be loaded,
  // lacks an entry point or fails to initialise. A machine without displays is not a failure.
  bool Init();
  // Builds one displayer per display, in the display list's order, and registers each under its
  // display record's id in `modelNameSNTable`. False when Init has not run or the display query
  // failed. Displayers of an earlier call stay valid until the entry goes.
  bool ObtainControlHandler();
  // The topology of the last display query; -1 before Init.
  Topology GetTopology();
  // The displayer registered under `modelName_serialNumber`; null when there is none.
  Displayer* GetDisplayerByModelName_SN(const std::wstring& key);
  // Shuts both libraries down and empties the displayer list. Displayers handed out before stay
  // readable but their requests fail from now on. Always true.
  bool Destroy();

  std::vector<Displayer*> displayers;
  std::map<std::wstring, Displayer*> modelNameSNTable;

 private:
  std::shared_ptr<LumictlEntryPrivate> d_;
};
