#include <gtest/gtest.h>

#include "lumictl/Lumictl.h"
#include "simulated_desk.h"

using namespace lumictl_test;

namespace {

struct Connected {
  explicit Connected(const std::string& world) : desk(world) {
    EXPECT_TRUE(entry.Init());
    EXPECT_TRUE(entry.ObtainControlHandler());
  }
  Displayer& at(size_t i) { return *entry.displayers.at(i); }
  kalio::sim::MonitorHub hub(size_t i) { return kalio::sim::MonitorHub(desk.machine, i); }

  SimulatedDesk desk;
  LumictlEntry entry;
};

// Every table operation once; true when any of them reached a library and succeeded.
bool AnyScalerOperationSucceeds(ScalarControlSet& s) {
  std::string text;
  std::vector<uint8_t> bytes;
  std::vector<double> numbers;
  std::tm time{};
  const std::vector<double> gains = {1.0};
  bool any = s.OpenDevice() | s.Close() | s.IsConnect() | s.GetMonitorSn(text) | s.GetEdidByAddress(0, bytes) |
             s.CalibrationStart(0) | s.CalibrationEnd() | s.EnterCal(0, 1) | s.OpCalInitOrApply(ColorSpaceApply, 0) |
             s.GetCalibrationTime(0, time) | s.SetCalibrationTime(0, time, 0) | s.SetCalibrationCurrentTime(0, 0) |
             s.GetPreGamma(bytes, PreSetGamma22) | s.GetPostGamma(bytes, GammaColorRed, PreSetGamma22) |
             s.WritePreGammaToScalar(0, 0) | s.WritePostGammaToScalar(0, 0, 0) |
             s.GetMatrix(numbers, ColorModeSRGB, ColorMatrixUser) |
             s.WriteMatrixToScalar({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 0) | s.UniformityStart(0) |
             s.UniformitySendGridSize(3, 3) | s.UniformitySave(0) | s.UniformityOnOff(0, true, 0) |
             s.WriteUniformityGainToScalar(gains, gains, gains, 0, 1) | s.ShowScalarPattern(1, 2, 3, QuillonPatternSolid) |
             s.SetOSDLock(true, 0);
  s.SetScalarModel(ScalarFormat1024);
  s.SetCurveCallbackFunctioner({});
  return any || s.GetHubVersionByI2C() != 0;
}

TEST(ScalarControlSet, OnTheVideoPathNoScalerOperationReachesTheHub) {
  Connected c(kTwoFamilyMonitors);
  ScalarControlSet& scaler = c.at(0).scalarSet;
  EXPECT_FALSE(AnyScalerOperationSucceeds(scaler));
  EXPECT_EQ(c.hub(0).Snapshot(), (nlohmann::json{{"present", true}})) << "the scaler was never touched";
  std::string caps;
  ASSERT_TRUE(scaler.GetCapabilityString(caps)) << "the capability string comes over the video cable";
  EXPECT_NE(caps.find("model(QA520)"), std::string::npos);
}

TEST(ScalarControlSet, AnUnboundHubChannelFailsEveryOperation) {
  Connected c(kOfficeBesideFamily);
  Displayer& office = c.at(0);
  ASSERT_TRUE(office.Switch(PorthexPath));
  EXPECT_FALSE(AnyScalerOperationSucceeds(office.scalarSet));
  std::string caps;
  EXPECT_FALSE(office.scalarSet.GetCapabilityString(caps));
}

TEST(ScalarControlSet, WhatAClientWritesThroughTheHubItReadsBack) {
  Connected c(kTwoFamilyMonitors);
  Displayer& d = c.at(1);
  ASSERT_TRUE(d.Switch(PorthexPath));
  ScalarControlSet& s = d.scalarSet;
  ASSERT_TRUE(s.OpenDevice());
  EXPECT_TRUE(s.IsConnect());
  std::string serial;
  ASSERT_TRUE(s.GetMonitorSn(serial));
  EXPECT_EQ(serial, "KAL530U0002");
  std::vector<uint8_t> edid;
  ASSERT_TRUE(s.GetEdidByAddress(0, edid));
  EXPECT_EQ(edid.size(), 128u);
  EXPECT_EQ(s.GetHubVersionByI2C(), 0x0105u);

  int progress = 0;
  CurveCallbackFunctioner callbacks;
  callbacks.preGammaCurve = [](PreSetGamma preset, std::vector<uint8_t>& table) {
    table = {0x00, static_cast<uint8_t>(preset), 0x0F, 0xFF};
    return true;
  };
  callbacks.progress = [&](int done, int total) { progress += done == total; };
  s.SetCurveCallbackFunctioner(callbacks);
  ASSERT_TRUE(s.WritePreGammaToScalar(PreSetGamma24, 0));
  std::vector<uint8_t> table;
  ASSERT_TRUE(s.GetPreGamma(table, PreSetGamma24));
  EXPECT_EQ(table, (std::vector<uint8_t>{0x00, 0x03, 0x0F, 0xFF}));
  EXPECT_EQ(progress, 1);
  s.SetScalarModel(ScalarFormat1024);
  ASSERT_TRUE(s.GetPostGamma(table, GammaColorBlue, PreSetGamma22));
  EXPECT_EQ(table.size(), 2048u);

  const std::vector<std::vector<double>> matrix = {{0.9, 0.1, 0}, {0, 1, 0}, {0, 0.05, 0.95}};
  ASSERT_TRUE(s.WriteMatrixToScalar(matrix, ColorModeDCIP3));
  std::vector<double> read;
  ASSERT_TRUE(s.GetMatrix(read, ColorModeDCIP3, ColorMatrixUser));
  EXPECT_EQ(read, (std::vector<double>{0.9, 0.1, 0, 0, 1, 0, 0, 0.05, 0.95}));
  EXPECT_FALSE(s.WriteMatrixToScalar({}, ColorModeDCIP3)) << "the library refuses an empty matrix";

  ASSERT_TRUE(s.SetCalibrationCurrentTime(2, 1));
  std::tm stamp{};
  ASSERT_TRUE(s.GetCalibrationTime(2, stamp));
  EXPECT_GE(stamp.tm_year, 124);
  ASSERT_TRUE(s.ShowScalarPattern(1023, 0, 0, QuillonPatternSolid));
  ASSERT_TRUE(s.SetOSDLock(true, 1));
  const nlohmann::json state = c.hub(1).Snapshot();
  EXPECT_EQ(state["pattern"]["red"], 1023);
  EXPECT_EQ(state["osd_lock"]["locked"], true);
  ASSERT_TRUE(s.Close());
  EXPECT_FALSE(c.hub(1).IsOpen());
}

TEST(ScalarControlSet, EachDisplaysOperationsReachItsOwnHub) {
  Connected c(kTwoFamilyMonitors);
  for (size_t i : {0u, 1u}) {
    ASSERT_TRUE(c.at(i).Switch(PorthexPath));
    ASSERT_TRUE(c.at(i).scalarSet.OpenDevice());
  }
  // The second display opened last; the first display's lock must still land on its own hub.
  ASSERT_TRUE(c.at(0).scalarSet.SetOSDLock(true, 0));
  EXPECT_EQ(c.hub(0).Snapshot()["osd_lock"]["locked"], true);
  EXPECT_FALSE(c.hub(1).Snapshot().contains("osd_lock"));
}

}  // namespace
