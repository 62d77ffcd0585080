#pragma once

#include <cstdint>

// How the preferred (first detailed) timing of an EDID is signalled.
namespace PreferTimingMode {

// Sync signal description from the detailed timing's flags byte. Fields that do not apply to
// the sync kind are 0.
struct SyncSignal {
  int32_t kind = 0;                  // 0 analog, 1 digital
  int32_t type = 0;                  // analog: 0 composite, 1 bipolar composite;
                                     // digital: 0 composite, 2 separate
  int32_t serrations = 0;            // 1 without, 2 with (analog and digital composite)
  int32_t syncOnAllOrVPolarity = 0;  // analog: 1 green only, 2 all three lines;
                                     // digital separate: vertical polarity 1 -, 2 +
  int32_t hPolarity = 0;             // digital: horizontal polarity 1 -, 2 +
};

enum StereoViewingSupport : int32_t {
  NormalDisplay = 0,
  FieldSequentialRight = 2,
  TwoWayInterleavedRight = 3,
  FieldSequentialLeft = 4,
  TwoWayInterleavedLeft = 5,
  FourWayInterleaved = 6,
  SideBySideInterleaved = 7,
};

}  // namespace PreferTimingMode
