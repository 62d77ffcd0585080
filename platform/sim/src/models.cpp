#include "kalio/sim/models.h"

namespace kalio::sim {

const char* const kFamilyManufacturer = "KAL";

const std::vector<ModelInfo>& FamilyModels() {
  // Panel sizes: 24.5" (54 x 30 cm), 27" (60 x 34 cm), 31.5" (70 x 39 cm).
  static const std::vector<ModelInfo> models = {
      {"QA510", 0x5100, 1920, 1080, 240, 54, 30},
      {"QA511", 0x5110, 1920, 1080, 165, 54, 30},
      {"QA511G", 0x5111, 1920, 1080, 165, 54, 30},
      {"QA520", 0x5200, 2560, 1440, 240, 60, 34},
      {"QA520Q", 0x5201, 2560, 1440, 165, 60, 34},
      {"QA520QC", 0x5202, 2560, 1440, 165, 60, 34},
      {"QA520QG", 0x5203, 2560, 1440, 165, 60, 34},
      {"QA521QG", 0x5213, 2560, 1440, 170, 60, 34},
      {"QA530Q", 0x5300, 2560, 1440, 165, 70, 39},
      {"QA530U", 0x5301, 3840, 2160, 144, 70, 39},
      {"QA531UG", 0x5313, 3840, 2160, 144, 70, 39},
  };
  return models;
}

const ModelInfo* FindModel(const std::string& name) {
  for (const ModelInfo& model : FamilyModels()) {
    if (model.name == name) return &model;
  }
  return nullptr;
}

}  // namespace kalio::sim
