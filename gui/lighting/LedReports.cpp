#include "LedReports.h"

#include <cmath>

namespace {

struct EffectEntry {
  const char* mode;
  uint8_t zoneA;
  uint8_t zoneB;
  bool fixedColour;
};

const EffectEntry kFeatureEffects[] = {
    {"Disable", 0x00, 0x00, false},   {"Solid", 0x01, 0x01, false}, {"Rainbow", 0x07, 0x07, false},
    {"Breathing", 0x02, 0x02, true},  {"Waterfall", 0x12, 0x12, false}, {"Kalio", 0x0A, 0x0A, true},
    {"Jazz", 0x0C, 0x0C, true},       {"Kalio Global", 0x13, 0x13, false},
};

const EffectEntry kQa520qcEffects[] = {
    {"Disable", 0x00, 0x00, false},    {"Solid", 0x01, 0x01, false},      {"Rainbow", 0x07, 0x07, false},
    {"Breathing", 0x02, 0x02, true},   {"Stack", 0x09, 0x09, true},       {"Warp Speed", 0x06, 0x06, false},
    {"Music", 0x12, 0x13, true},       {"Music Pulse", 0x12, 0x14, true},
};

const EffectEntry kInch32Effects[] = {
    {"Disable", 0x10, 0x10, false},   {"Solid", 0x11, 0x11, false},     {"Rainbow", 0x12, 0x12, false},
    {"Breathing", 0x13, 0x13, true},  {"Waterfall", 0x14, 0x14, false}, {"Kalio", 0x15, 0x15, true},
    {"Jazz", 0x16, 0x16, false},      {"Kalio Global", 0x17, 0x17, false},
};

constexpr EffectEntry kUnknownEffect = {"", 0x00, 0x00, false};

template <size_t N>
const EffectEntry& Lookup(const EffectEntry (&table)[N], const std::string& mode) {
  for (const EffectEntry& e : table) {
    if (mode == e.mode) return e;
  }
  return kUnknownEffect;
}

uint8_t Level(int value) { return static_cast<uint8_t>(value); }

int Percent(float peak) {
  if (!(peak > 0.0f)) return 0;  // also NaN
  if (peak > 1.0f) peak = 1.0f;
  return static_cast<int>(peak * 100.0f);
}

}  // namespace

const std::vector<LedIdentity>& LedIdentities() {
  static const std::vector<LedIdentity> identities = {
      {"QA510", 0x0543, 0xA011, 191},   {"QA511G", 0x0543, 0xA012, 191},  {"QA520", 0x0416, 0x5020, 191},
      {"QA520QG", 0x0416, 0x5020, 191}, {"QA520Q", 0x0543, 0xA003, 191},  {"QA520QC", 0x0543, 0xA002, 191},
      {"QA521QG", 0x0543, 0xA004, 191}, {"QA530Q", 0x0543, 0xA005, 191},  {"QA530U", 0x0543, 0xA006, 191},
      {"QA531UG", 0x0543, 0xA007, 191},
  };
  return identities;
}

const LedIdentity* FindLedIdentity(const std::string& model) {
  for (const LedIdentity& identity : LedIdentities()) {
    if (model == identity.model) return &identity;
  }
  return nullptr;
}

bool IsInch32Model(const std::string& model) { return model.size() >= 4 && model.compare(0, 4, "QA53") == 0; }

LedFamily LedFamilyOf(const std::string& model) {
  if (IsInch32Model(model)) return LedFamily::Inch32;
  if (model == "QA520QC") return LedFamily::QA520QC;
  return LedFamily::Feature;
}

std::vector<uint8_t> BuildEffectReport(LedFamily family, const std::string& mode, uint8_t red, uint8_t green,
                                       uint8_t blue) {
  const EffectEntry& e = family == LedFamily::Inch32    ? Lookup(kInch32Effects, mode)
                         : family == LedFamily::QA520QC ? Lookup(kQa520qcEffects, mode)
                                                        : Lookup(kFeatureEffects, mode);
  if (e.fixedColour) {
    red = kFixedEffectColour[0];
    green = kFixedEffectColour[1];
    blue = kFixedEffectColour[2];
  }
  if (family == LedFamily::Inch32) return {0x03, 0x01, e.zoneA, red, green, blue, 0xFF, 0x64};
  std::vector<uint8_t> report(kFeatureEffectReportSize, 0x00);
  const uint8_t zones[] = {0x02, e.zoneA, red, green, blue, 0x00, 0x0A, 0x00,
                           e.zoneB, red, green, blue, 0x00, 0x0A, 0x00, 0x01};
  std::copy(std::begin(zones), std::end(zones), report.begin());
  return report;
}

std::array<uint8_t, kLevelReportSize> BuildLevelReport(int overall, int first, int second) {
  std::array<uint8_t, kLevelReportSize> report;
  report.fill(kReportFiller);
  report[0] = 0x01;
  report[1] = 0xC0;
  report[3] = Level(overall);
  report[4] = Level(first);
  report[5] = Level(second);
  return report;
}

std::array<uint8_t, kShortLevelReportSize> BuildLevelReportShort(int overall, int first, int second, bool jazz) {
  return {0x01, 0xC0, 0x01, Level(overall), Level(first), Level(second), static_cast<uint8_t>(jazz ? 0x02 : 0x01),
          0x00};
}

AudioLevels LevelsOf(bool muted, float peak, float firstChannel, float secondChannel) {
  if (muted) return {};
  AudioLevels levels;
  levels.overall = Percent(peak);
  if (levels.overall != 0) levels.overall += 10;
  levels.first = Percent(firstChannel);
  levels.second = Percent(secondChannel);
  return levels;
}
