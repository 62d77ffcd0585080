#include <gtest/gtest.h>

#include "kalio/sim/ddc.h"
#include "kalio/sim/hub.h"
#include "kalio/sim/machine.h"
#include "kalio/testing/temp_folder.h"

using nlohmann::json;
using namespace kalio::sim;

namespace {

const char* const kWorld = R"({"ddc_reply_delay_ms": 0, "monitors": [{"model": "QA520", "serial": "KAL52000001"},
    {"model": "QA530U", "serial": "KAL530U0002"}, {"name": "OFFICE 24"}]})";

std::shared_ptr<Machine> MachineOf(const char* text) {
  World world;
  std::string error;
  EXPECT_TRUE(ParseWorld(json::parse(text), "", world, error)) << error;
  return Machine::Create(world);
}

TEST(SimHub, TheScalerAnswersOnlyOnceTheDeviceIsOpen) {
  auto machine = MachineOf(kWorld);
  MonitorHub hub(machine, 0);
  ASSERT_TRUE(hub.Present());
  EXPECT_FALSE(MonitorHub(machine, 2).Present()) << "a monitor of another maker has no hub";
  EXPECT_FALSE(MonitorHub(machine, 2).Open());
  std::string serial;
  EXPECT_FALSE(hub.ReadSerialNumber(serial));
  EXPECT_FALSE(hub.ShowPattern(1023, 0, 0, 1));
  EXPECT_TRUE(hub.IsConnected());
  EXPECT_EQ(hub.Version(), 0x0105u);
  ASSERT_TRUE(hub.Open());
  ASSERT_TRUE(hub.ReadSerialNumber(serial));
  EXPECT_EQ(serial, "KAL52000001");
  std::vector<uint8_t> edid;
  ASSERT_TRUE(hub.ReadEdid(0, edid));
  EXPECT_EQ(edid, machine->world().monitors[0].edid);
  EXPECT_FALSE(hub.ReadEdid(128, edid)) << "past the EDID's end";
  ASSERT_TRUE(hub.Close());
  EXPECT_FALSE(hub.IsOpen());
}

TEST(SimHub, WhatAClientWritesItReadsBack) {
  auto machine = MachineOf(kWorld);
  MonitorHub hub(machine, 0);
  ASSERT_TRUE(hub.Open());

  std::vector<double> matrix;
  ASSERT_TRUE(hub.Matrix(0, 1, matrix));
  const std::vector<double> factory = matrix;
  ASSERT_TRUE(hub.WriteMatrix(0, {{1, 0, 0}, {0, 0.5, 0}, {0, 0, 0.25}}));
  ASSERT_TRUE(hub.Matrix(0, 1, matrix));
  EXPECT_EQ(matrix, (std::vector<double>{1, 0, 0, 0, 0.5, 0, 0, 0, 0.25}));
  ASSERT_TRUE(hub.Matrix(0, 0, matrix));
  EXPECT_EQ(matrix, factory) << "the factory matrix stays";

  std::vector<uint8_t> table;
  ASSERT_TRUE(hub.PreGamma(2, 1, table));
  EXPECT_EQ(table.size(), 2048u);
  EXPECT_EQ(table, FactoryGammaTable(false, 0, 2, 1));
  ASSERT_TRUE(hub.WritePreGamma(2, 3, {0x00, 0x10, 0x0F, 0xFF}));
  ASSERT_TRUE(hub.PreGamma(2, 1, table));
  EXPECT_EQ(table, (std::vector<uint8_t>{0x00, 0x10, 0x0F, 0xFF}));
  ASSERT_TRUE(hub.WritePostGamma(2, 3, 1, {0x01, 0x02}));
  ASSERT_TRUE(hub.PostGamma(1, 2, 0, table));
  EXPECT_EQ(table, (std::vector<uint8_t>{0x01, 0x02}));
  ASSERT_TRUE(hub.PostGamma(0, 2, 0, table));
  EXPECT_EQ(table.size(), 512u) << "the other colours keep their factory tables";

  std::tm stamp{};
  stamp.tm_year = 125;
  stamp.tm_mon = 4;
  stamp.tm_mday = 17;
  EXPECT_FALSE(hub.CalibrationTime(3, stamp)) << "no stamp yet";
  ASSERT_TRUE(hub.SetCalibrationTime(3, stamp, 1));
  std::tm back{};
  ASSERT_TRUE(hub.CalibrationTime(3, back));
  EXPECT_EQ(back.tm_year, 125);
  EXPECT_EQ(back.tm_mday, 17);
  ASSERT_TRUE(hub.InitOrApplyColorSpace(0, 3));
  EXPECT_FALSE(hub.CalibrationTime(3, back)) << "init resets the colour space";
  ASSERT_TRUE(hub.PreGamma(2, 1, table));
  EXPECT_EQ(table.size(), 2048u) << "and drops the tables written for it";

  EXPECT_FALSE(hub.EndCalibration()) << "none running";
  ASSERT_TRUE(hub.StartCalibration(1));
  EXPECT_TRUE(hub.EndCalibration());
  ASSERT_TRUE(hub.ShowPattern(1023, 512, 0, 1));
  ASSERT_TRUE(hub.SetOsdLock(true, 2));
  const json scaler = hub.Snapshot();
  EXPECT_EQ(scaler["pattern"], (json{{"kind", 1}, {"red", 1023}, {"green", 512}, {"blue", 0}}));
  EXPECT_EQ(scaler["osd_lock"]["locked"], true);
  EXPECT_EQ(scaler["calibration"]["active"], false);
}

TEST(SimHub, UniformityGainsFillTheGridThatWasSent) {
  auto machine = MachineOf(kWorld);
  MonitorHub hub(machine, 1);
  ASSERT_TRUE(hub.Open());
  ASSERT_TRUE(hub.UniformityStart(0));
  const std::vector<double> gains = {0.9, 1.1};
  EXPECT_FALSE(hub.WriteUniformityGains(gains, gains, gains, 0, 2)) << "no grid yet";
  EXPECT_FALSE(hub.UniformityGrid(1, 9));
  ASSERT_TRUE(hub.UniformityGrid(3, 3));
  ASSERT_TRUE(hub.WriteUniformityGains(gains, gains, gains, 7, 2));
  EXPECT_FALSE(hub.WriteUniformityGains(gains, gains, gains, 8, 2)) << "past the grid's end";
  EXPECT_FALSE(hub.WriteUniformityGains({5.0}, gains, gains, 0, 1)) << "gain out of range";
  EXPECT_FALSE(hub.WriteUniformityGains(gains, gains, {1.0}, 0, 2)) << "too few blue gains";
  ASSERT_TRUE(hub.UniformitySave(2));
  ASSERT_TRUE(hub.UniformityOnOff(2, true, 0));
  const json u = hub.Snapshot()["uniformity"];
  EXPECT_EQ(u["gains"]["red"], (json{1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.9, 1.1}));
  EXPECT_EQ(u["saved"]["2"]["grid"], (json{3, 3}));
  EXPECT_EQ(u["enabled"]["2"]["on"], true);
}

TEST(SimHub, ArgumentsOutOfRangeAreRefusedAndChangeNothing) {
  auto machine = MachineOf(kWorld);
  MonitorHub hub(machine, 0);
  ASSERT_TRUE(hub.Open());
  const json before = hub.Snapshot();
  std::vector<uint8_t> table;
  std::vector<double> matrix;
  EXPECT_FALSE(hub.WriteMatrix(0, {}));
  EXPECT_FALSE(hub.WriteMatrix(0, {{1, 0, 0}, {0, 1}, {0, 0, 1}}));
  EXPECT_FALSE(hub.WriteMatrix(9, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
  EXPECT_FALSE(hub.Matrix(0, 7, matrix));
  EXPECT_FALSE(hub.WritePreGamma(6, 0, {0, 0}));
  EXPECT_FALSE(hub.WritePreGamma(0, 8, {0, 0}));
  EXPECT_FALSE(hub.WritePreGamma(0, 0, {0}));
  EXPECT_FALSE(hub.PostGamma(3, 0, 0, table));
  EXPECT_FALSE(hub.ShowPattern(1024, 0, 0, 1));
  EXPECT_FALSE(hub.ShowPattern(0, 0, 0, 5));
  EXPECT_FALSE(hub.InitOrApplyColorSpace(2, 0));
  EXPECT_FALSE(hub.EnterCalibration(-1, 1));
  EXPECT_EQ(hub.Snapshot(), before);
}

TEST(SimHub, TheScalerStateIsSharedByEveryProcessOnTheWorld) {
  TempFolder folder;
  folder.Write("world.json", kWorld);
  std::string error;
  auto first = Machine::Open(folder.path(), error);
  ASSERT_TRUE(first) << error;
  MonitorHub hub(first, 0);
  ASSERT_TRUE(hub.Open());
  ASSERT_TRUE(hub.SetOsdLock(true, 1));
  auto second = Machine::Open(folder.path(), error);
  MonitorHub later(second, 0);
  EXPECT_TRUE(later.IsOpen());
  EXPECT_EQ(later.Snapshot()["osd_lock"]["locked"], true);
  EXPECT_FALSE(MonitorHub(second, 1).IsOpen()) << "each hub has its own state";
}

TEST(SimHub, AMonitorThatFailsEverythingAnswersNothingThroughItsHub) {
  auto machine = MachineOf(kWorld);
  MonitorHub hub(machine, 0);
  ASSERT_TRUE(hub.Open());
  DdcFaults dead;
  dead.failAll = true;
  MonitorDdc(machine, 0).SetFaults(dead);
  EXPECT_FALSE(hub.IsConnected());
  EXPECT_EQ(hub.Version(), 0u);
  EXPECT_FALSE(hub.SetOsdLock(true, 0));
  EXPECT_TRUE(MonitorHub(machine, 1).IsConnected());
}

}  // namespace
