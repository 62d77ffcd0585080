#include "DisplayLayoutImp.h"

#include "kalio/platform/platform.h"

namespace kp = kalio::platform;

int DisplayLayoutImpWin::query(Layout& out) {
  paths_.clear();
  modes_.clear();
  kp::DisplayConfig& config = kp::DisplayConfiguration();
  uint32_t numPaths = 0, numModes = 0;
  if (config.GetBufferSizes(kp::kQdcDatabaseCurrent, numPaths, numModes) != kp::kErrorSuccess) return -1;
  paths_.resize(numPaths);
  modes_.resize(numModes);
  uint32_t topology = 0;
  if (config.Query(kp::kQdcDatabaseCurrent, paths_, modes_, topology) != kp::kErrorSuccess) {
    paths_.clear();
    modes_.clear();
    return -2;
  }
  pathCount_ = static_cast<int>(paths_.size());
  modeCount_ = static_cast<int>(modes_.size());
  topology_ = static_cast<Topology>(topology);

  out = Layout{};
  out.topology = topology_;
  for (const kp::ConfigPath& path : paths_) {
    const uint32_t modeIndex = path.sourceInfo.modeInfoIdx;
    if (modeIndex >= modes_.size() || modes_[modeIndex].infoType != kp::kModeInfoTypeSource) continue;
    const kp::ConfigMode& source = modes_[modeIndex];

    std::wstring gdiName;
    if (config.GetSourceName(path.sourceInfo.adapterId, path.sourceInfo.id, gdiName) != kp::kErrorSuccess) continue;

    DisplayInfoWin* match = nullptr;
    if (records_) {
      for (DisplayInfoWin& record : *records_) {
        if (record.deviceName == gdiName && (record.stateFlags & kp::kDisplayDeviceActive)) match = &record;
      }
    }
    if (!match) continue;

    kp::DpiScaleInfo dpi;
    const bool dpiOk = config.GetDpiScale(path.sourceInfo.adapterId, path.sourceInfo.id, dpi) == kp::kErrorSuccess;
    match->dpiScaleStep = dpiOk ? dpi.curScaleRel : 0;
    match->positionX = source.positionX;
    match->positionY = source.positionY;
    match->width = static_cast<int>(source.width);
    match->height = static_cast<int>(source.height);
    const kp::PathTargetInfo& target = path.targetInfo;
    match->refreshRate = target.refreshDenominator == 0
                             ? 0.0
                             : static_cast<double>(static_cast<float>(target.refreshNumerator) /
                                                   static_cast<float>(target.refreshDenominator));
    match->rotation = static_cast<int>(target.rotation);
    match->scaling = static_cast<int>(target.scaling);
    match->outputTechnology = static_cast<int>(target.outputTechnology);

    LayoutRecord record;
    record.positionX = match->positionX;
    record.positionY = match->positionY;
    record.width = match->width;
    record.height = match->height;
    record.id = match->id;
    record.dpiScaleStep = match->dpiScaleStep;
    record.instance = match->instance;
    record.stateFlags = match->stateFlags;
    record.rotation = match->rotation;
    record.scaling = match->scaling;
    record.outputTechnology = match->outputTechnology;
    record.bitsPerPixel = match->bitsPerPixel;
    record.refreshRate = match->refreshRate;
    if (!out.ids.empty()) out.ids += L", ";
    out.ids += record.id;
    out.records.push_back(std::move(record));
  }
  out.count = static_cast<int>(out.records.size());
  return 0;
}
