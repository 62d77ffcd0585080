#include <gtest/gtest.h>

#include "kalio/platform/errors.h"
#include "kalio/testing/sim_world.h"
#include "monidex/Monidex.h"

using kalio::sim::Machine;
using kalio::testing::SimWorld;

namespace {

std::vector<DisplayInfoWin> Obtain(Monidex& monidex, bool expected = true) {
  std::vector<DisplayInfoWin> infos;
  EXPECT_EQ(monidex.ObtainDisplayInfo(infos), expected);
  return infos;
}

TEST(Monidex, DefaultWorldGivesTwoMonitorsWithIdentityPlaceAndTopology) {
  SimWorld world(R"({"bios_serial": "PC-1", "monitors": [
    {"model": "QA520", "serial": "KAL52000001", "position": [0, 0], "mode": [2560, 1440, 165], "primary": true,
     "dpi_step": 1},
    {"model": "QA530U", "serial": "KAL530U0002", "position": [2560, 0], "mode": [3840, 2160, 144], "rotation": 2,
     "bits_per_pixel": 30, "connection": "hdmi"}]})");
  Monidex monidex;
  EXPECT_EQ(monidex.GetTopology(), -1) << "before any query";
  const auto infos = Obtain(monidex);
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_EQ(monidex.GetTopology(), 4) << "extend";
  EXPECT_EQ(TopologyName(monidex.GetTopology()), L"DISPLAYCONFIG_TOPOLOGY_EXTEND");

  const DisplayInfoWin& a = infos[0];
  EXPECT_EQ(a.modelName, L"QA520");
  EXPECT_EQ(a.serialNumber, L"KAL52000001");
  EXPECT_EQ(a.id, L"QA520_KAL52000001");
  EXPECT_EQ(a.deviceName, L"\\\\.\\DISPLAY1");
  EXPECT_TRUE(a.isPrimary);
  EXPECT_EQ(a.positionX, 0);
  EXPECT_EQ(a.width, 2560);
  EXPECT_EQ(a.height, 1440);
  EXPECT_DOUBLE_EQ(a.refreshRate, 165.0);
  EXPECT_EQ(a.rotation, 1);
  EXPECT_EQ(a.dpiScaleStep, 1);
  EXPECT_EQ(a.bitsPerPixel, 32);
  EXPECT_EQ(a.instance, 0);
  EXPECT_EQ(a.stateFlags, 0x3);
  EXPECT_EQ(a.edid.GetEDIDVersion(), L"1");
  EXPECT_EQ(a.reserved, 1000);

  const DisplayInfoWin& b = infos[1];
  EXPECT_EQ(b.id, L"QA530U_KAL530U0002");
  EXPECT_FALSE(b.isPrimary);
  EXPECT_EQ(b.positionX, 2560);
  EXPECT_EQ(b.rotation, 2);
  EXPECT_EQ(b.bitsPerPixel, 30);
  EXPECT_EQ(b.outputTechnology, 5);
  EXPECT_EQ(b.scaling, 1);
  EXPECT_EQ(b.instance, 1);
}

TEST(Monidex, IdentityFallbacks) {
  const struct {
    const char* what;
    const char* monitor;
    std::wstring id;
  } cases[] = {
      {"panel without serial text takes the BIOS serial", R"({"name": "Panel 14", "connection": "internal"})",
       L"Panel 14_PC-7"},
      {"no EDID in the registry", R"({"model": "QA520", "serial": "KAL1", "edid": "none"})", L"LCD Monitor_PC-7"},
      {"driver value of another device", R"({"model": "QA520", "serial": "KAL1", "driver_value": "{x}\\0009"})",
       L"LCD Monitor_PC-7"},
      {"device id with three parts", R"({"model": "QA520", "serial": "KAL1", "device_id": "MONITOR\\KAL5200\\0000"})",
       L"LCD Monitor_PC-7"},
      {"driver value differing in case only", R"({"model": "QA520", "serial": "KAL1",
        "driver_value": "{4D36E96E-E325-11CE-BFC1-08002BE10318}\\0000"})", L"LCD Monitor_PC-7"},
  };
  for (const auto& c : cases) {
    SimWorld world(std::string(R"({"bios_serial": "PC-7", "monitors": [)") + c.monitor + "]}");
    Monidex monidex;
    const auto infos = Obtain(monidex);
    ASSERT_EQ(infos.size(), 1u) << c.what;
    EXPECT_EQ(infos[0].id, c.id) << c.what;
  }
}

TEST(Monidex, NoBiosSerialLeavesTheSerialEmpty) {
  SimWorld world(R"({"monitors": [{"model": "QA520", "serial": ""}]})");
  Monidex monidex;
  const auto infos = Obtain(monidex);
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0].id, L"QA520_");
}

TEST(Monidex, TwoIdenticalMonitorsShareTheirIdButEachGetsItsOwnEdidAndPlace) {
  SimWorld world(R"({"monitors": [
    {"model": "QA520", "serial": "KAL52000001", "position": [0, 0]},
    {"model": "QA520", "serial": "KAL52000001", "position": [2560, 0], "serial_number": 77}]})");
  Monidex monidex;
  const auto infos = Obtain(monidex);
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_EQ(infos[0].id, infos[1].id);
  EXPECT_EQ(infos[0].id, L"QA520_KAL52000001");
  EXPECT_EQ(infos[1].edid.GetIDSerialNumber(), 77) << "the second instance's own EDID";
  EXPECT_EQ(infos[1].positionX, 2560);
}

TEST(Monidex, AttachedButInactiveMonitorIsListedWithoutADesktopPlace) {
  SimWorld world(R"({"monitors": [
    {"model": "QA520", "serial": "A", "position": [0, 0]},
    {"model": "QA510", "serial": "B", "position": [2560, 0], "active": false},
    {"model": "QA510", "serial": "C", "active": false, "attached": false}]})");
  Monidex monidex;
  const auto infos = Obtain(monidex);
  ASSERT_EQ(infos.size(), 2u) << "a monitor neither attached nor active is not listed";
  EXPECT_EQ(infos[1].id, L"QA510_B");
  EXPECT_EQ(infos[1].stateFlags, 0x2);
  EXPECT_EQ(infos[1].width, 0);
  EXPECT_EQ(infos[1].positionX, 0);
  EXPECT_EQ(monidex.GetTopology(), 1) << "one monitor on the desktop";
}

TEST(Monidex, NoMonitorLeavesTheVectorAsItWas) {
  SimWorld world(R"({"monitors": []})");
  Monidex monidex;
  std::vector<DisplayInfoWin> infos(1);
  infos[0].modelName = L"kept";
  EXPECT_FALSE(monidex.ObtainDisplayInfo(infos));
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0].modelName, L"kept");
  EXPECT_EQ(monidex.GetTopology(), -1);
}

TEST(Monidex, LayoutFailuresKeepTheEnumeratedRecords) {
  const struct {
    Machine::DisplayConfigFault fault;
    bool result;
    int width;
    int dpi;
  } cases[] = {
      {Machine::DisplayConfigFault::BufferSizes, false, 0, 0},
      {Machine::DisplayConfigFault::Query, false, 0, 0},
      {Machine::DisplayConfigFault::SourceName, true, 0, 0},   // no path can be matched
      {Machine::DisplayConfigFault::DpiScale, true, 2560, 0},  // the rest is filled
  };
  for (const auto& c : cases) {
    SimWorld world(R"({"monitors": [{"model": "QA520", "serial": "A", "dpi_step": 2}]})");
    world.machine().SetDisplayConfigFault(c.fault);
    Monidex monidex;
    const auto infos = Obtain(monidex, c.result);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].id, L"QA520_A");
    EXPECT_EQ(infos[0].width, c.width);
    EXPECT_EQ(infos[0].dpiScaleStep, c.dpi);
    EXPECT_EQ(monidex.GetTopology(), c.result ? 1 : -1);
  }
}

TEST(Monidex, RegistryViewsAreTriedInTurn) {
  SimWorld world(R"({"monitors": [{"model": "QA520", "serial": "A"}]})");
  world.machine().registry()->RefuseView(kalio::platform::RegistryView::Default, true);
  world.machine().registry()->RefuseView(kalio::platform::RegistryView::Force64, true);
  Monidex monidex;
  EXPECT_EQ(Obtain(monidex)[0].modelName, L"QA520") << "read through the 32-bit view";
  world.machine().registry()->RefuseView(kalio::platform::RegistryView::Force32, true);
  EXPECT_EQ(Obtain(monidex)[0].modelName, L"LCD Monitor");
}

TEST(Monidex, RecordsAreIndependentCopies) {
  SimWorld world(R"({"monitors": [{"model": "QA520", "serial": "A"}]})");
  Monidex monidex;
  auto infos = Obtain(monidex);
  DisplayInfoWin copy = infos[0];
  infos[0].modelName = L"changed";
  infos[0].edid.SetRaw("");
  EXPECT_EQ(copy.modelName, L"QA520");
  EXPECT_EQ(copy.edid.GetModelName(), L"QA520");
  DisplayInfoBase& base = copy;
  EXPECT_EQ(base.id, L"QA520_A");
}

}  // namespace
