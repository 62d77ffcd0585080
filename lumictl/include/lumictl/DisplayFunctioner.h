#pragma once

#include <cstdint>
#include <string>

#include "lumictl/export.h"

class DisplayCommander;

// The routing object of one displayer, shared by all its control sets: which commander MCCS
// requests go through (`currentCommander`) and which one the brightness write and the scaler
// operations use (`auxCommander`, following the current one unless pinned). Owned by its
// displayer; used from one thread at a time.
class LUMICTL_API DisplayFunctioner {
 public:
  DisplayFunctioner() = default;
  explicit DisplayFunctioner(DisplayCommander* commander);

  int32_t auxPinned = 0;
  DisplayCommander* currentCommander = nullptr;
  DisplayCommander* auxCommander = nullptr;

  // Feature access by VCP code, for clients that need codes the control sets do not name.
  // Reads and single writes go through `currentCommander` and return false without a commander.
  bool ReadFeature(uint8_t code, int& current, int& maximum);
  bool WriteFeature(uint8_t code, int value);
  // A write through `auxCommander`.
  bool WriteFeatureAux(uint8_t code, int value);
  // The control sets' verified write: one write, then up to three read-backs `retryDelayMs`
  // apart until the monitor reports `value`. `readBack` receives the last value read (-1 when no
  // read succeeded). Returns the last read's success.
  bool WriteFeatureVerified(uint8_t code, int value, int retryDelayMs, int& readBack);
  bool ReadCapabilityString(std::string& text);
};
