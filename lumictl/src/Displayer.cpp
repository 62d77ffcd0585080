#include "lumictl/Displayer.h"

#include "DisplayCommander.h"

Displayer::Displayer() = default;

Displayer::Displayer(DisplayInfoWin info, DisplayCommander* video, DisplayCommander* hub)
    : path_(VidrailPath),
      functioner_(new DisplayFunctioner(video)),
      current_(video),
      video_(video),
      hub_(hub),
      info_(std::move(info)) {
  for (ControlSetBase* set : std::initializer_list<ControlSetBase*>{
           &imageSet, &controlSet, &audioSet, &geometrySet, &miscellaneousSet, &otherSet, &presetSet,
           &manufacturerSpecificSet, &scalarSet}) {
    set->SetDisplayFunctioner(functioner_.get());
  }
}

Displayer::~Displayer() = default;

ControlCommandPath Displayer::GetCurrentControlCommandPath() const { return path_; }

bool Displayer::Switch(ControlCommandPath path) {
  DisplayCommander* selected = nullptr;
  if (path == PorthexPath) {
    selected = hub_;
  } else if (path == VidrailPath) {
    selected = video_;
  }
  if (!selected || !functioner_) return false;
  current_ = selected;
  path_ = path;
  functioner_->currentCommander = selected;
  if (!functioner_->auxPinned) functioner_->auxCommander = selected;
  return true;
}

void Displayer::GetDisplayInfo(DisplayInfoWin& out) const { out = info_; }

void Displayer::SetDisplayInfo(DisplayInfoWin info) { info_ = std::move(info); }

bool Displayer::IsChannelBound(ControlCommandPath path) const {
  const DisplayCommander* commander = path == PorthexPath ? hub_ : path == VidrailPath ? video_ : nullptr;
  return commander && commander->IsBound();
}

DisplayFunctioner* Displayer::GetDisplayFunctioner() { return functioner_.get(); }

void Displayer::DetachCommanders() {
  current_ = video_ = hub_ = nullptr;
  if (functioner_) {
    functioner_->currentCommander = nullptr;
    functioner_->auxCommander = nullptr;
  }
}
