#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The LED controllers' identities and report layouts. Pure functions: they only build bytes.

// Which report layout and effect codes a model's controller understands.
enum class LedFamily {
  Feature,  // effect as a 191-byte feature report, two zones with one code
  QA520QC,  // the feature layout with its own codes, zones may differ
  Inch32,   // the 32-inch family: 8-byte output reports
};

struct LedIdentity {
  const char* model;
  int vendorId;
  int productId;
  int commandSize;  // the shortest feature report the controller takes
};

// The models with a LED controller, in the order they are looked up.
const std::vector<LedIdentity>& LedIdentities();
// The identity of exactly `model`; null for a model without lighting.
const LedIdentity* FindLedIdentity(const std::string& model);

// The model name begins with "QA53".
bool IsInch32Model(const std::string& model);
LedFamily LedFamilyOf(const std::string& model);

constexpr size_t kFeatureEffectReportSize = 191;
constexpr size_t kInch32EffectReportSize = 8;
constexpr size_t kLevelReportSize = 64;
constexpr size_t kShortLevelReportSize = 8;
constexpr uint8_t kReportFiller = 0xCC;

// The colour some effects always carry, whatever colour the user picked.
constexpr std::array<uint8_t, 3> kFixedEffectColour = {0x00, 0x53, 0xF7};

// The effect report of `family` for the effect called exactly `mode`, with the given colour
// (unless the effect carries the fixed colour). A name the family does not know gives code 0x00.
std::vector<uint8_t> BuildEffectReport(LedFamily family, const std::string& mode, uint8_t red, uint8_t green,
                                       uint8_t blue);

// The 64-byte level report of the feature families.
std::array<uint8_t, kLevelReportSize> BuildLevelReport(int overall, int first, int second);
// The 8-byte level report of the 32-inch family; its sub-mode tells the "Jazz" effect apart.
std::array<uint8_t, kShortLevelReportSize> BuildLevelReportShort(int overall, int first, int second, bool jazz);

struct AudioLevels {
  int overall = 0;
  int first = 0;
  int second = 0;
};

// Levels 0-110 from one meter sample: peaks scaled to percent (muted counts as silence), the
// overall level lifted by 10 when it is not zero. Peaks outside 0..1 (a confused driver) are
// clamped.
AudioLevels LevelsOf(bool muted, float peak, float firstChannel, float secondChannel);
