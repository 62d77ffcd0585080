#include <gtest/gtest.h>

#include "kalio/testing/sim_world.h"
#include "monidex/Monidex.h"

using kalio::testing::SimWorld;
using Ms = std::chrono::milliseconds;

namespace {

const char* const kWorld = R"({"monitors": [
  {"model": "QA520", "serial": "A", "mode": [2560, 1440, 165]},
  {"model": "QA510", "serial": "B", "mode": [1920, 1080, 60], "position": [2560, 0], "active": false}]})";

class DisplayModeTest : public ::testing::Test {
 protected:
  SimWorld world{kWorld};
  DisplayInfoWin display = First();

  DisplayInfoWin First() {
    Monidex monidex;
    std::vector<DisplayInfoWin> infos;
    monidex.ObtainDisplayInfo(infos);
    return infos.at(0);
  }
};

TEST_F(DisplayModeTest, UnchangedRequestsSucceedWithoutAChangeOrAWait) {
  EXPECT_TRUE(display.ApplyResolution_Rotation(2560, 1440, DisplayRotationIdentity, 500));
  EXPECT_TRUE(display.ApplyFrequency(165.0, 500));
  EXPECT_TRUE(display.Apply(DisplayRotationIdentity, 2560, 1440, 165.0, 500));
  EXPECT_EQ(world.machine().CurrentMode(0).changes, 0);
  EXPECT_TRUE(world.clock().Sleeps().empty());
  EXPECT_EQ(world.machine().TimerResolution(), 5000u) << "the finest resolution, raised first";
}

TEST_F(DisplayModeTest, ChangesApplyTheRequestedFieldsThenWaitTheCallersDelay) {
  EXPECT_TRUE(display.ApplyResolution_Rotation(1440, 2560, DisplayRotation90, 750));
  auto mode = world.machine().CurrentMode(0);
  EXPECT_EQ(mode.width, 1440u);
  EXPECT_EQ(mode.height, 2560u);
  EXPECT_EQ(mode.rotation, 2u);
  EXPECT_DOUBLE_EQ(mode.refresh, 165.0);

  EXPECT_TRUE(display.ApplyFrequency(119.88, 250));  // written as 119
  EXPECT_DOUBLE_EQ(world.machine().CurrentMode(0).refresh, 119.0);

  EXPECT_TRUE(display.Apply(DisplayRotation180, 1920, 1080, 60.0, 100));
  mode = world.machine().CurrentMode(0);
  EXPECT_EQ(mode.rotation, 3u) << "the same rotation numbering as ApplyResolution_Rotation";
  EXPECT_EQ(mode.width, 1920u);
  EXPECT_DOUBLE_EQ(mode.refresh, 60.0);
  EXPECT_EQ(mode.changes, 3);
  EXPECT_EQ(world.clock().Sleeps(), (std::vector<Ms>{Ms(750), Ms(250), Ms(100)}));
}

TEST_F(DisplayModeTest, RefusedChangesFailWithoutRetryingOrWaiting) {
  EXPECT_FALSE(display.ApplyResolution_Rotation(7680, 4320, DisplayRotationIdentity, 500));
  EXPECT_FALSE(display.ApplyFrequency(500.0, 500));
  DisplayInfoWin unknown = display;
  unknown.deviceName = L"\\\\.\\DISPLAY9";
  EXPECT_FALSE(unknown.Apply(DisplayRotationIdentity, 1920, 1080, 60.0, 500)) << "no registry settings";
  DisplayInfoWin inactive = display;
  inactive.deviceName = L"\\\\.\\DISPLAY2";
  EXPECT_FALSE(inactive.ApplyFrequency(50.0, 500));
  EXPECT_EQ(world.machine().CurrentMode(0).changes, 0);
  EXPECT_TRUE(world.clock().Sleeps().empty());
}

}  // namespace
