#include <gtest/gtest.h>

#include "kalio/sim/machine.h"

using nlohmann::json;
using namespace kalio::platform;
using namespace kalio::sim;

namespace {

std::shared_ptr<Backend> BackendOf(const char* text) {
  World world;
  std::string error;
  EXPECT_TRUE(ParseWorld(json::parse(text), "", world, error)) << error;
  auto machine = Machine::Create(world);
  machine->SetDdcReplyDelay(std::chrono::milliseconds(0));
  return machine->MakeBackend();
}

std::vector<MonitorHandle> Monitors(MonitorConfiguration& config) {
  std::vector<MonitorHandle> monitors;
  EXPECT_TRUE(config.EnumMonitors([&](MonitorHandle m) {
    monitors.push_back(m);
    return true;
  }));
  return monitors;
}

TEST(SimMonitorConfiguration, ListsTheDesktopsMonitorsWithTheirAdapterNames) {
  auto backend = BackendOf(R"({"monitors": [
      {"model": "QA520", "position": [0, 0], "mode": [2560, 1440, 165], "primary": true},
      {"model": "QA510", "active": false},
      {"model": "QA530U", "position": [2560, 0], "mode": [3840, 2160, 144], "display": 11}]})");
  MonitorConfiguration& config = *backend->monitorConfiguration;
  const std::vector<MonitorHandle> monitors = Monitors(config);
  ASSERT_EQ(monitors.size(), 2u) << "a monitor off the desktop is not enumerated";

  MonitorInfoA a;
  ASSERT_TRUE(config.GetInfoA(monitors[0], a));
  EXPECT_EQ(a.device, "\\\\.\\DISPLAY1");
  EXPECT_EQ(a.flags, kMonitorInfoPrimary);
  EXPECT_EQ(a.monitor.right, 2560);
  EXPECT_LT(a.work.bottom, a.monitor.bottom);
  MonitorInfoW w;
  ASSERT_TRUE(config.GetInfoW(monitors[1], w));
  EXPECT_EQ(w.device, L"\\\\.\\DISPLAY11");
  EXPECT_EQ(w.monitor.left, 2560);
  EXPECT_EQ(w.flags, 0u);
  EXPECT_FALSE(config.GetInfoA(0xDEAD, a));

  int seen = 0;
  EXPECT_TRUE(config.EnumMonitors([&](MonitorHandle) { return ++seen < 1; })) << "stopping early is no failure";
  EXPECT_EQ(seen, 1);
}

TEST(SimMonitorConfiguration, PhysicalMonitorHandlesAreFreshPerCallAndDieWhenDestroyed) {
  auto backend = BackendOf(R"({"monitors": [{"model": "QA520"}]})");
  MonitorConfiguration& config = *backend->monitorConfiguration;
  const MonitorHandle monitor = Monitors(config).at(0);
  uint32_t count = 0;
  ASSERT_TRUE(config.PhysicalMonitorCount(monitor, count));
  ASSERT_EQ(count, 1u);
  std::vector<PhysicalMonitor> first, second;
  ASSERT_TRUE(config.PhysicalMonitors(monitor, count, first));
  ASSERT_TRUE(config.PhysicalMonitors(monitor, count, second));
  ASSERT_EQ(first.size(), 1u);
  EXPECT_NE(first[0].handle, second[0].handle);

  EXPECT_TRUE(config.SetVcp(first[0].handle, 0x10, 33));
  uint32_t current = 0, maximum = 0;
  VcpCodeType type = VcpCodeType::Momentary;
  ASSERT_TRUE(config.GetVcp(second[0].handle, 0x10, &type, current, maximum)) << "both reach the same monitor";
  EXPECT_EQ(current, 33u);
  EXPECT_EQ(type, VcpCodeType::SetParameter);

  ASSERT_TRUE(config.DestroyPhysicalMonitors(first));
  EXPECT_FALSE(config.GetVcp(first[0].handle, 0x10, nullptr, current, maximum));
  EXPECT_FALSE(config.DestroyPhysicalMonitors(first)) << "already destroyed";
  EXPECT_TRUE(config.GetVcp(second[0].handle, 0x10, nullptr, current, maximum));
}

TEST(SimMonitorConfiguration, TheCapabilityStringNeedsABufferForItAndItsTerminator) {
  auto backend = BackendOf(R"({"monitors": [{"model": "QA530U"}]})");
  MonitorConfiguration& config = *backend->monitorConfiguration;
  std::vector<PhysicalMonitor> physical;
  ASSERT_TRUE(config.PhysicalMonitors(Monitors(config).at(0), 1, physical));
  uint32_t length = 0;
  ASSERT_TRUE(config.CapabilitiesLength(physical[0].handle, length));
  std::string caps;
  EXPECT_FALSE(config.Capabilities(physical[0].handle, length - 1, caps));
  ASSERT_TRUE(config.Capabilities(physical[0].handle, length, caps));
  EXPECT_EQ(caps.size() + 1, length);
  EXPECT_EQ(caps.rfind("(prot(monitor)", 0), 0u);
}

}  // namespace
