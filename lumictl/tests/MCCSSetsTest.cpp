#include <gtest/gtest.h>

#include <functional>

#include "lumictl/Lumictl.h"
#include "simulated_desk.h"

using namespace lumictl_test;
using std::chrono::milliseconds;
using Requests = std::vector<std::string>;

namespace {

// An entry on the desk's machine with its displayers built.
struct Connected {
  explicit Connected(const std::string& world) : desk(world) {
    EXPECT_TRUE(entry.Init());
    EXPECT_TRUE(entry.ObtainControlHandler());
    desk.bus->requests.clear();
  }
  Displayer& first() { return *entry.displayers.at(0); }

  SimulatedDesk desk;
  LumictlEntry entry;
};

TEST(VerifiedWrite, AMonitorThatTakesTheValueCostsOneWriteAndOneRead) {
  Connected c(kTwoFamilyMonitors);
  EXPECT_TRUE(c.first().imageSet.SetBrightness(50, 100));
  EXPECT_EQ(c.desk.bus->requests, (Requests{"S10", "G10"}));
  EXPECT_TRUE(c.desk.clock->Sleeps().empty());
  EXPECT_EQ(c.desk.Value(0, 0x10), 50u);
}

TEST(VerifiedWrite, AnIgnoredWriteIsReadBackThreeTimesWithAPauseAfterEach) {
  Connected c(kTwoFamilyMonitors);
  kalio::sim::DdcFaults ignore;
  ignore.ignoreWrites = {0x10};
  c.desk.SetFaults(0, ignore);
  EXPECT_TRUE(c.first().imageSet.SetBrightness(50, 100)) << "the reads succeeded";
  EXPECT_EQ(c.desk.bus->requests, (Requests{"S10", "G10", "G10", "G10"}));
  EXPECT_EQ(c.desk.clock->Sleeps(), (std::vector<milliseconds>{milliseconds(100), milliseconds(100), milliseconds(100)}));
  EXPECT_EQ(c.desk.Value(0, 0x10), 80u);
}

TEST(VerifiedWrite, AWrongFirstReadBackIsReadAgainAfterOnePause) {
  Connected c(kTwoFamilyMonitors);
  kalio::sim::DdcFaults wrong;
  wrong.wrongOnce = {0x12};
  c.desk.SetFaults(0, wrong);
  EXPECT_TRUE(c.first().imageSet.SetContrast(40, 25));
  EXPECT_EQ(c.desk.bus->requests, (Requests{"S12", "G12", "G12"}));
  EXPECT_EQ(c.desk.clock->Sleeps(), (std::vector<milliseconds>{milliseconds(25)}));
}

TEST(VerifiedWrite, WithoutACommanderEveryOperationFailsAndWritesStillPause) {
  SimulatedDesk desk(kTwoFamilyMonitors);
  Displayer none;
  ASSERT_EQ(none.GetDisplayFunctioner(), nullptr);
  EXPECT_FALSE(none.imageSet.SetContrast(1, 20));
  EXPECT_EQ(desk.clock->Sleeps(), (std::vector<milliseconds>{milliseconds(20), milliseconds(20), milliseconds(20)}));
  OsdStatus osd = OsdStatusEnabled;
  EXPECT_FALSE(none.controlSet.GetOSDStatus(osd, 0));
  EXPECT_EQ(osd, OsdStatusUnknown);
  PivotOrientation pivot = PivotOrientation90;
  EXPECT_FALSE(none.imageSet.GetScreenOrientation(pivot, 0));
  EXPECT_EQ(pivot, PivotOrientationUnknown);
  std::vector<int> inputs = {1};
  EXPECT_FALSE(none.otherSet.GetActivedInputSelect(inputs, 0));
  EXPECT_FALSE(none.presetSet.RestoreFactoryDefaults(0));
  EXPECT_TRUE(desk.bus->requests.empty());
}

TEST(MCCSSets, WritesSendTheCodeAndValueOfTheirFeature) {
  Connected c(kTwoFamilyMonitors);
  Displayer& d = c.first();
  const struct {
    const char* what;
    std::function<bool()> write;
    uint8_t code;
    uint32_t stored;
  } cases[] = {
      {"SetMuteAudio(true)", [&] { return d.audioSet.SetMuteAudio(true, 0); }, 0x8D, 1},
      {"SetMuteAudio(false)", [&] { return d.audioSet.SetMuteAudio(false, 0); }, 0x8D, 2},
      {"SetAutoDetect(true)", [&] { return d.otherSet.SetAutoDetect(true, 0); }, 0x33, 2},
      {"SetAutoDetect(false)", [&] { return d.otherSet.SetAutoDetect(false, 0); }, 0x33, 1},
      {"EnablePowerIndicator(false)", [&] { return d.otherSet.EnablePowerIndicator(false, 0); }, 0x2B, 1},
      {"EnablePowerIndicator(true)", [&] { return d.otherSet.EnablePowerIndicator(true, 0); }, 0x2B, 2},
      {"TurnDisplayPowerOff", [&] { return d.controlSet.TurnDisplayPowerOff(0); }, 0xD6, 5},
      {"TurnDisplayPowerOn", [&] { return d.controlSet.TurnDisplayPowerOn(0); }, 0xD6, 1},
      {"SetPipWindowPosition(3, 4)", [&] { return d.geometrySet.SetPipWindowPosition(3, 4, 0); }, 0x96, 0x0304},
      {"SetPipWindowScale", [&] { return d.geometrySet.SetPipWindowScale(2, 0); }, 0x97, 2},
      {"SetContrast", [&] { return d.imageSet.SetContrast(33, 0); }, 0x12, 33},
      {"SetSharpness", [&] { return d.imageSet.SetSharpness(75, 0); }, 0x87, 75},
      {"SetSelectColorPreset", [&] { return d.imageSet.SetSelectColorPreset(6, 0); }, 0x14, 6},
      {"SetViewMode", [&] { return d.imageSet.SetViewMode(3, 0); }, 0xDC, 3},
      {"SetWindowSelect", [&] { return d.imageSet.SetWindowSelect(1, 0); }, 0xA5, 1},
      {"SetOSDLanguage", [&] { return d.controlSet.SetOSDLanguage(4, 0); }, 0xCC, 4},
      {"SetOSDStatus", [&] { return d.controlSet.SetOSDStatus(OsdStatusDisabled, 0); }, 0xCA, 1},
      {"SetSpeakerVolume", [&] { return d.audioSet.SetSpeakerVolume(12, 0); }, 0x62, 12},
      {"SetInputSelect", [&] { return d.miscellaneousSet.SetInputSelect(0x11, 0); }, 0x60, 0x11},
      {"SetBlueLightFilter", [&] { return d.manufacturerSpecificSet.SetBlueLightFilter(30, 0); }, 0xE2, 30},
      {"SetMultiPictureType", [&] { return d.manufacturerSpecificSet.SetMultiPictureType(2, 0); }, 0xE8, 2},
  };
  for (const auto& t : cases) {
    EXPECT_TRUE(t.write()) << t.what;
    EXPECT_EQ(c.desk.Value(0, t.code), t.stored) << t.what;
  }
  EXPECT_TRUE(d.presetSet.RestoreFactoryDefaults(0));
  EXPECT_EQ(c.desk.Value(0, 0x12), 50u);
  EXPECT_EQ(c.desk.Value(0, 0x62), 50u);
}

TEST(MCCSSets, ReadsConvertTheMonitorsReply) {
  Connected c(R"({"monitors": [{"model": "QA520", "mode": [2560, 1440, 165], "firmware": 514,
      "ddc": {"values": {"0x72": 0, "0x2B": 3, "0x8D": 257, "0x96": 1027}}}]})");
  Displayer& d = c.first();
  int a = 0, b = 0;
  ASSERT_TRUE(d.controlSet.GetFirmwareVersion(a, b, 0));
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 2);
  ASSERT_TRUE(d.controlSet.GetVCPVersion(a, b, 0));
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 2);
  ASSERT_TRUE(d.controlSet.GetControllerID(a, b, 0));
  EXPECT_EQ(a, 0x09);
  EXPECT_EQ(b, 0x005621);
  ASSERT_TRUE(d.geometrySet.GetPipWindowPosition(a, b, 0));
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, 3);
  float value = 0;
  ASSERT_TRUE(d.imageSet.GetGammaValue(value, 0));
  EXPECT_FLOAT_EQ(value, 1.0f);
  ASSERT_TRUE(d.controlSet.GetVerticalFrequency(value, 0));
  EXPECT_FLOAT_EQ(value, 165.0f);
  ASSERT_TRUE(d.controlSet.GetHorizontalFrequency(value, 0));
  EXPECT_GT(value, 1440.0f * 165.0f);
  bool flag = true;
  ASSERT_TRUE(d.otherSet.GetPowerIndicator(flag, 0)) << "a reply of 3";
  EXPECT_TRUE(flag) << "leaves the caller's value";
  flag = false;
  ASSERT_TRUE(d.otherSet.GetPowerIndicator(flag, 0));
  EXPECT_FALSE(flag);
  ASSERT_TRUE(d.audioSet.GetMuteAudio(flag, 0));
  EXPECT_TRUE(flag) << "0x0101: muted by its low byte";
  ASSERT_TRUE(d.otherSet.GetDDCCIOnOff(flag, 0));
  EXPECT_TRUE(flag);
  ASSERT_TRUE(d.controlSet.GetPowerStatus(flag, 0));
  EXPECT_TRUE(flag);
  PivotOrientation pivot = PivotOrientationUnknown;
  ASSERT_TRUE(d.imageSet.GetScreenOrientation(pivot, 0));
  EXPECT_EQ(pivot, PivotOrientation0);
  std::vector<int> inputs = {3};
  EXPECT_TRUE(d.otherSet.GetActivedInputSelect(inputs, 0));
  EXPECT_TRUE(inputs.empty());
}

TEST(MCCSSets, AReadTheMonitorDoesNotAnswerLeavesRawValuesAndZeroesConvertedOnes) {
  Connected c(kTwoFamilyMonitors);
  kalio::sim::DdcFaults dead;
  dead.failAll = true;
  c.desk.SetFaults(0, dead);
  Displayer& d = c.first();
  int raw = 123;
  EXPECT_FALSE(d.imageSet.GetBrightness(raw, 0));
  EXPECT_EQ(raw, 123);
  float gamma = 5;
  EXPECT_FALSE(d.imageSet.GetGammaValue(gamma, 0));
  EXPECT_FLOAT_EQ(gamma, 1.0f);
  int version = 9, revision = 9;
  EXPECT_FALSE(d.controlSet.GetFirmwareVersion(version, revision, 0));
  EXPECT_EQ(version, 0);
}

}  // namespace
