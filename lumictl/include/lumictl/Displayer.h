#pragma once

#include <cstdint>
#include <memory>

#include "lumictl/DisplayFunctioner.h"
#include "lumictl/MCCSSets.h"
#include "lumictl/ScalarControlSet.h"
#include "lumictl/export.h"
#include "monidex/DisplayInfo.h"

class DisplayCommander;
class LumictlEntryPrivate;

// Which command library a displayer's requests go through.
enum ControlCommandPath : int32_t {
  PorthexPath = 0,  // the monitor's USB hub
  VidrailPath = 1,  // the video cable
  NoPath = 2,       // no commander
};

// One display: its information and the control sets that reach it through the current command
// path. Built by LumictlEntry; refers to commanders the entry owns. Used from one thread at a
// time. Not copyable: the sets point at the displayer's own functioner.
class LUMICTL_API Displayer {
 public:
  Displayer();
  // Starts on `VidrailPath` with `video` as current commander.
  Displayer(DisplayInfoWin info, DisplayCommander* video, DisplayCommander* hub);
  ~Displayer();
  Displayer(const Displayer&) = delete;
  Displayer& operator=(const Displayer&) = delete;

  MCCSImageSet imageSet;
  MCCSControlSet controlSet;
  MCCSAudioSet audioSet;
  MCCSGeometrySet geometrySet;
  MCCSMiscellaneousSet miscellaneousSet;
  MCCSOtherSet otherSet;
  MCCSPresetSet presetSet;
  MCCSManufacturerSpecificSet manufacturerSpecificSet;
  ScalarControlSet scalarSet;

  ControlCommandPath GetCurrentControlCommandPath() const;
  // `PorthexPath` or `VidrailPath`; false (and nothing changes) for other values or when the
  // displayer has no commander for that path.
  bool Switch(ControlCommandPath path);
  void GetDisplayInfo(DisplayInfoWin& out) const;
  void SetDisplayInfo(DisplayInfoWin info);

  // Whether the channel of `path` reaches a monitor: its command library matched this display
  // and handed out a handle for it.
  bool IsChannelBound(ControlCommandPath path) const;
  // The routing object the sets share; null for a default-constructed displayer.
  DisplayFunctioner* GetDisplayFunctioner();

 private:
  friend class LumictlEntryPrivate;
  // Forgets every commander, so later requests fail instead of reaching freed commanders.
  void DetachCommanders();

  ControlCommandPath path_ = NoPath;
  std::unique_ptr<DisplayFunctioner> functioner_;
  DisplayCommander* current_ = nullptr;
  DisplayCommander* video_ = nullptr;
  DisplayCommander* hub_ = nullptr;
  DisplayInfoWin info_;
};
