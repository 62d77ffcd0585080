// The real monitor-configuration calls, as Wine answers them: user32 lists its monitors; dxva2
// has no DDC/CI at all (its physical-monitor and VCP calls fail).
#include <gtest/gtest.h>

#include "kalio/testing/real_machine.h"

using namespace kalio::platform;

namespace {

TEST(Win32MonitorConfiguration, ListsTheDesktopsMonitorsWithTheirAdapterNames) {
  kalio::testing::RealMachine machine;
  MonitorConfiguration* config = machine.backend().monitorConfiguration.get();
  std::vector<MonitorHandle> monitors;
  ASSERT_TRUE(config->EnumMonitors([&](MonitorHandle m) {
    monitors.push_back(m);
    return true;
  }));
  ASSERT_FALSE(monitors.empty());
  MonitorInfoA a;
  ASSERT_TRUE(config->GetInfoA(monitors[0], a));
  EXPECT_EQ(a.device.rfind("\\\\.\\DISPLAY", 0), 0u) << a.device;
  EXPECT_GT(a.monitor.right, a.monitor.left);
  MonitorInfoW w;
  ASSERT_TRUE(config->GetInfoW(monitors[0], w));
  EXPECT_EQ(w.device.size(), a.device.size());
  EXPECT_FALSE(config->GetInfoA(0, a));

  int seen = 0;
  EXPECT_TRUE(config->EnumMonitors([&](MonitorHandle) { return ++seen < 1; })) << "stopping early is no failure";
  EXPECT_EQ(seen, 1);
}

// Wine's dxva2 answers nothing: every physical-monitor and VCP call fails, and the facility
// reports that without touching what the caller holds.
TEST(Win32MonitorConfiguration, DdcCallsThatFailLeaveTheCallersValues) {
  kalio::testing::RealMachine machine;
  MonitorConfiguration* config = machine.backend().monitorConfiguration.get();
  MonitorHandle first = 0;
  config->EnumMonitors([&](MonitorHandle m) {
    first = m;
    return false;
  });
  uint32_t count = 5;
  EXPECT_FALSE(config->PhysicalMonitorCount(first, count));
  EXPECT_EQ(count, 5u);
  std::vector<PhysicalMonitor> physical = {{1, L"kept"}};
  EXPECT_FALSE(config->PhysicalMonitors(first, 1, physical));
  EXPECT_FALSE(config->PhysicalMonitors(first, 0, physical));
  EXPECT_EQ(physical.size(), 1u);
  uint32_t current = 7, maximum = 7, length = 9;
  std::string caps = "kept";
  EXPECT_FALSE(config->GetVcp(physical[0].handle, 0x10, nullptr, current, maximum));
  EXPECT_EQ(current, 7u);
  EXPECT_FALSE(config->SetVcp(physical[0].handle, 0x10, 50));
  EXPECT_FALSE(config->CapabilitiesLength(physical[0].handle, length));
  EXPECT_EQ(length, 9u);
  EXPECT_FALSE(config->Capabilities(physical[0].handle, 0, caps));
  EXPECT_FALSE(config->Capabilities(physical[0].handle, 64, caps));
  EXPECT_EQ(caps, "kept");
  EXPECT_TRUE(config->DestroyPhysicalMonitors({})) << "nothing to release";
}

}  // namespace
