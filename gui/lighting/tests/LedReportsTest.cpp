#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LedReports.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The 191-byte feature report with the zone codes and colour given.
Bytes Feature(uint8_t zoneA, uint8_t zoneB, uint8_t r, uint8_t g, uint8_t b) {
  Bytes report(191, 0x00);
  const Bytes head = {0x02, zoneA, r, g, b, 0x00, 0x0A, 0x00, zoneB, r, g, b, 0x00, 0x0A, 0x00, 0x01};
  std::copy(head.begin(), head.end(), report.begin());
  return report;
}

Bytes Inch32(uint8_t code, uint8_t r, uint8_t g, uint8_t b) { return {0x03, 0x01, code, r, g, b, 0xFF, 0x64}; }

struct EffectCase {
  const char* model;
  const char* mode;
  Bytes expected;
};

// The stored colour is 0x11 0x22 0x33 in every case; "fixed" effects carry 0x00 0x53 0xF7.
const EffectCase kEffects[] = {
    {"QA520", "Disable", Feature(0x00, 0x00, 0x11, 0x22, 0x33)},
    {"QA520", "Solid", Feature(0x01, 0x01, 0x11, 0x22, 0x33)},
    {"QA520", "Rainbow", Feature(0x07, 0x07, 0x11, 0x22, 0x33)},
    {"QA520", "Breathing", Feature(0x02, 0x02, 0x00, 0x53, 0xF7)},
    {"QA520", "Waterfall", Feature(0x12, 0x12, 0x11, 0x22, 0x33)},
    {"QA520", "Kalio", Feature(0x0A, 0x0A, 0x00, 0x53, 0xF7)},
    {"QA520", "Jazz", Feature(0x0C, 0x0C, 0x00, 0x53, 0xF7)},
    {"QA520", "Kalio Global", Feature(0x13, 0x13, 0x11, 0x22, 0x33)},
    {"QA510", "Stack", Feature(0x00, 0x00, 0x11, 0x22, 0x33)},
    {"QA521QG", "rainbow", Feature(0x00, 0x00, 0x11, 0x22, 0x33)},
    {"QA520QC", "Disable", Feature(0x00, 0x00, 0x11, 0x22, 0x33)},
    {"QA520QC", "Solid", Feature(0x01, 0x01, 0x11, 0x22, 0x33)},
    {"QA520QC", "Rainbow", Feature(0x07, 0x07, 0x11, 0x22, 0x33)},
    {"QA520QC", "Breathing", Feature(0x02, 0x02, 0x00, 0x53, 0xF7)},
    {"QA520QC", "Stack", Feature(0x09, 0x09, 0x00, 0x53, 0xF7)},
    {"QA520QC", "Warp Speed", Feature(0x06, 0x06, 0x11, 0x22, 0x33)},
    {"QA520QC", "Music", Feature(0x12, 0x13, 0x00, 0x53, 0xF7)},
    {"QA520QC", "Music Pulse", Feature(0x12, 0x14, 0x00, 0x53, 0xF7)},
    {"QA520QC", "Waterfall", Feature(0x00, 0x00, 0x11, 0x22, 0x33)},
    {"QA530U", "Disable", Inch32(0x10, 0x11, 0x22, 0x33)},
    {"QA530U", "Solid", Inch32(0x11, 0x11, 0x22, 0x33)},
    {"QA530U", "Rainbow", Inch32(0x12, 0x11, 0x22, 0x33)},
    {"QA530U", "Breathing", Inch32(0x13, 0x00, 0x53, 0xF7)},
    {"QA530U", "Waterfall", Inch32(0x14, 0x11, 0x22, 0x33)},
    {"QA530U", "Kalio", Inch32(0x15, 0x00, 0x53, 0xF7)},
    {"QA530U", "Jazz", Inch32(0x16, 0x11, 0x22, 0x33)},
    {"QA531UG", "Kalio Global", Inch32(0x17, 0x11, 0x22, 0x33)},
    {"QA530Q", "Music", Inch32(0x00, 0x11, 0x22, 0x33)},
    {"QA530Q", "", Inch32(0x00, 0x11, 0x22, 0x33)},
};

TEST(LedReports, EffectReportsByModelAndMode) {
  for (const EffectCase& c : kEffects) {
    EXPECT_EQ(BuildEffectReport(LedFamilyOf(c.model), c.mode, 0x11, 0x22, 0x33), c.expected)
        << c.model << " \"" << c.mode << "\"";
  }
}

TEST(LedReports, FamiliesAndIdentities) {
  EXPECT_EQ(LedFamilyOf("QA530Q"), LedFamily::Inch32);
  EXPECT_EQ(LedFamilyOf("QA53"), LedFamily::Inch32);
  EXPECT_EQ(LedFamilyOf("QA5"), LedFamily::Feature);
  EXPECT_EQ(LedFamilyOf("QA520QC"), LedFamily::QA520QC);
  EXPECT_EQ(LedFamilyOf("QA520QCX"), LedFamily::Feature);

  const std::vector<std::tuple<std::string, int, int>> table = {
      {"QA510", 0x0543, 0xA011},   {"QA511G", 0x0543, 0xA012}, {"QA520", 0x0416, 0x5020},
      {"QA520QG", 0x0416, 0x5020}, {"QA520Q", 0x0543, 0xA003}, {"QA520QC", 0x0543, 0xA002},
      {"QA521QG", 0x0543, 0xA004}, {"QA530Q", 0x0543, 0xA005}, {"QA530U", 0x0543, 0xA006},
      {"QA531UG", 0x0543, 0xA007}};
  ASSERT_EQ(LedIdentities().size(), table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    const LedIdentity& id = LedIdentities()[i];
    EXPECT_EQ(id.model, std::get<0>(table[i]));
    EXPECT_EQ(id.vendorId, std::get<1>(table[i])) << id.model;
    EXPECT_EQ(id.productId, std::get<2>(table[i])) << id.model;
    EXPECT_EQ(id.commandSize, 191) << id.model;
  }
  for (const char* none : {"QA511", "qa520", "QA520 ", "", "QA5200"}) EXPECT_EQ(FindLedIdentity(none), nullptr) << none;
}

TEST(LedReports, LevelReports) {
  Bytes expected(64, 0xCC);
  expected[0] = 0x01;
  expected[1] = 0xC0;
  expected[3] = 110;
  expected[4] = 100;
  expected[5] = 99;
  const auto level = BuildLevelReport(110, 100, 99);
  EXPECT_EQ(Bytes(level.begin(), level.end()), expected);

  const auto plain = BuildLevelReportShort(60, 50, 40, false);
  EXPECT_EQ(Bytes(plain.begin(), plain.end()), (Bytes{0x01, 0xC0, 0x01, 60, 50, 40, 0x01, 0x00}));
  const auto jazz = BuildLevelReportShort(60, 50, 40, true);
  EXPECT_EQ(Bytes(jazz.begin(), jazz.end()), (Bytes{0x01, 0xC0, 0x01, 60, 50, 40, 0x02, 0x00}));
}

TEST(LedReports, AudioLevels) {
  struct Case {
    bool muted;
    float peak, first, second;
    int overall, left, right;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {true, 0.8f, 0.7f, 0.6f, 0, 0, 0},       // muted: silence
      {false, 1.0f, 1.0f, 1.0f, 110, 100, 100},
      {false, 0.0f, 0.0f, 0.0f, 0, 0, 0},      // silent: no +10
      {false, 0.005f, 0.0f, 0.0f, 0, 0, 0},    // truncated to 0 before the +10
      {false, 0.5f, 0.25f, 0.0f, 60, 25, 0},
      {false, 1.7f, -0.3f, nan, 110, 0, 0},    // a confused meter stays in range
  };
  for (const Case& c : cases) {
    const AudioLevels levels = LevelsOf(c.muted, c.peak, c.first, c.second);
    EXPECT_EQ(levels.overall, c.overall) << c.peak;
    EXPECT_EQ(levels.first, c.left) << c.peak;
    EXPECT_EQ(levels.second, c.right) << c.peak;
  }
}

}  // namespace
