#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kalio/platform/export.h"

namespace kalio::sim {

// What the simulator knows about a monitor model of the family: enough to compose its EDID and
// to give it a native mode when a world only names the model.
struct ModelInfo {
  std::string name;
  uint16_t productCode = 0;
  uint32_t nativeWidth = 0;
  uint32_t nativeHeight = 0;
  uint32_t maxRefresh = 0;
  uint8_t widthCm = 0;
  uint8_t heightCm = 0;
};

// The PNP manufacturer id the family's EDIDs carry.
KALIO_PLATFORM_API extern const char* const kFamilyManufacturer;

// Every model of the family, in catalogue order.
KALIO_PLATFORM_API const std::vector<ModelInfo>& FamilyModels();

// The model called exactly `name`, or null.
KALIO_PLATFORM_API const ModelInfo* FindModel(const std::string& name);

}  // namespace kalio::sim
