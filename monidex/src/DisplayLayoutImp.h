#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kalio/platform/displayconfig.h"
#include "monidex/DisplayInfo.h"

// One active path whose monitor was matched to a record.
struct LayoutRecord {
  int positionX = 0;
  int positionY = 0;
  int width = 0;
  int height = 0;
  std::wstring id;
  int dpiScaleStep = 0;
  int instance = 0;
  int stateFlags = 0;
  int rotation = 0;
  int scaling = 0;
  int outputTechnology = 0;
  int bitsPerPixel = 0;
  double refreshRate = 0.0;
};

struct Layout {
  int count = 0;
  Topology topology = -1;
  std::vector<LayoutRecord> records;
  std::wstring ids;  // every record's id, joined with ", "
};

// Reads the desktop layout and writes it into attached display records.
class DisplayLayoutImp {
 public:
  virtual ~DisplayLayoutImp() = default;
  virtual void reset() = 0;
  virtual void attach(std::vector<DisplayInfoWin>* records) = 0;
  // 0 on success; -1 when the buffer sizes, -2 when the query itself failed.
  virtual int query(Layout& out) = 0;
  virtual Topology topology() const = 0;
};

// The layout from the display-configuration database.
class DisplayLayoutImpWin final : public DisplayLayoutImp {
 public:
  void reset() override {}
  void attach(std::vector<DisplayInfoWin>* records) override { records_ = records; }
  int query(Layout& out) override;
  Topology topology() const override { return topology_; }

 private:
  Topology topology_ = -1;
  std::vector<kalio::platform::ConfigPath> paths_;
  std::vector<kalio::platform::ConfigMode> modes_;
  int pathCount_ = -1;
  int modeCount_ = -1;
  std::vector<DisplayInfoWin>* records_ = nullptr;
};
