#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "kalio/platform/platform.h"
#include "kalio/testing/scoped_env.h"
#include "kalio/testing/temp_folder.h"

namespace kp = kalio::platform;
using kalio::testing::ScopedEnv;

namespace {

int CountMonitors() {
  int count = 0;
  kp::DisplayDevice adapter, monitor;
  for (uint32_t a = 0; kp::Displays().EnumDevice(L"", a, adapter); ++a) {
    if (kp::Displays().EnumDevice(adapter.deviceName, 0, monitor)) ++count;
  }
  return count;
}

class DefaultBackend : public ::testing::Test {
 protected:
  void SetUp() override { kp::Install(nullptr); }
  void TearDown() override { kp::Install(nullptr); }
};

// Windows runs on the real machine when no world is named (the Windows backend's tests).
#if !defined(_WIN32)
TEST_F(DefaultBackend, WithoutAWorldTheBuiltInOneIsKeptInTheStateFolder) {
  TempFolder home;
  ScopedEnv state("XDG_STATE_HOME", home.path());
  ScopedEnv world("KALIO_SIM_WORLD", std::nullopt);
  EXPECT_EQ(kp::DefaultBackendError(), "");
  EXPECT_EQ(CountMonitors(), 2);
  const std::string file = home.path() + "/kalio-sim/default/world.json";
  ASSERT_TRUE(std::filesystem::exists(file));

  // A stale copy is replaced by the built-in description.
  home.Write("kalio-sim/default/world.json", R"({"monitors": []})");
  kp::Install(nullptr);
  EXPECT_EQ(CountMonitors(), 2);
}
#endif

TEST_F(DefaultBackend, AMalformedWorldIsNamedAndTheMachineIsEmpty) {
  TempFolder folder;
  folder.Write("world.json", R"({"monitors": [{"model": "QA520", "mode": "big"}]})");
  ScopedEnv world("KALIO_SIM_WORLD", folder.path());
  EXPECT_EQ(kp::DefaultBackendError(),
            folder.path() + "/world.json: monitors[0].mode: expected [width, height, refresh]");
  EXPECT_EQ(CountMonitors(), 0);
}

TEST_F(DefaultBackend, ANamedWorldIsUsed) {
  TempFolder folder;
  folder.Write("world.json", R"({"monitors": [{"model": "QA520"}, {"model": "QA510"}, {"model": "QA530Q"}]})");
  ScopedEnv world("KALIO_SIM_WORLD", folder.path());
  EXPECT_EQ(kp::DefaultBackendError(), "");
  EXPECT_EQ(CountMonitors(), 3);
}

}  // namespace
