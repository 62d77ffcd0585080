#include <gtest/gtest.h>

#include "KRGBControl.h"
#include "LightingWorlds.h"
#include "kalio/testing/sim_world.h"

namespace {

using kalio::sim::LedFault;
using kalio::testing::SimWorld;
using std::chrono::milliseconds;

class Controls : public ::testing::Test {
 protected:
  void SetUp() override { LedDeviceIndex = 0; }
};

std::unique_ptr<KRGBControl> Make(const std::string& model, std::string* console = nullptr) {
  std::unique_ptr<KRGBControl> control;
  const std::string out = CapturedStdout([&] { control = std::make_unique<KRGBControl>(model); });
  if (console) *console = out;
  return control;
}

TEST_F(Controls, EachMonitorFindsItsControllerAndShowsItsEffects) {
  SimWorld world(lighting_worlds::kQa520AndQa530u);
  auto& lighting = world.machine().lighting();
  auto first = Make("QA520");
  EXPECT_EQ(first->deviceIndex(), 4);
  EXPECT_EQ(LedDeviceIndex, 5);
  auto second = Make("QA530U");
  EXPECT_EQ(second->deviceIndex(), 6);

  EXPECT_TRUE(first->setMode("Rainbow"));
  EXPECT_TRUE(second->setMode("Rainbow"));
  const auto a = lighting.Received(0).latestEffect;
  const auto b = lighting.Received(1).latestEffect;
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->kind, "feature");
  EXPECT_EQ(a->zones[0].effect, 0x07);
  EXPECT_EQ(a->zones[1].effect, 0x07);
  EXPECT_EQ(b->kind, "output");
  EXPECT_EQ(b->zones[0].effect, 0x12);

  // "Breathing" carries the fixed colour; the stored one comes back with "Solid".
  EXPECT_TRUE(first->setModeColour("Solid", 200, 100, 50));
  EXPECT_TRUE(first->setMode("Breathing"));
  EXPECT_EQ(lighting.Received(0).latestEffect->zones[0].color, (std::array<uint8_t, 3>{0x00, 0x53, 0xF7}));
  EXPECT_EQ(first->colour(), (std::array<uint8_t, 3>{200, 100, 50}));
  EXPECT_TRUE(first->setMode("Solid"));
  EXPECT_EQ(lighting.Received(0).latestEffect->zones[1].color, (std::array<uint8_t, 3>{200, 100, 50}));

  // Both stream levels meanwhile.
  EXPECT_TRUE(WaitUntil([&] { return lighting.Received(0).levelReports > 3 && lighting.Received(1).levelReports > 3; }));
}

TEST_F(Controls, AModelWithoutLightingHasNoControllerAndNoThread) {
  SimWorld world(lighting_worlds::kTwoQa520);
  std::string console;
  auto control = Make("QA511", &console);
  EXPECT_EQ(console, "Nuvoton Led init fail\n");
  EXPECT_FALSE(control->hasLed());
  EXPECT_FALSE(control->isStreaming());
  EXPECT_EQ(LedDeviceIndex, 0);
  EXPECT_FALSE(control->setMode("Solid"));
  control->setRazerChroma(true);
  control->setRazerChroma(false);
  EXPECT_FALSE(control->isStreaming());
}

TEST_F(Controls, FollowingTheBroadcastStopsTheLevelsAndLeavingItStartsANewThread) {
  SimWorld world(R"({"monitors": [{"model": "QA520Q"}]})");
  auto& lighting = world.machine().lighting();
  auto control = Make("QA520Q");
  ASSERT_TRUE(WaitUntil([&] { return control->isStreaming() && lighting.Received(0).levelReports > 0; }));

  control->applyChromaColour(1, 2, 3);  // Normal: ignored
  EXPECT_EQ(lighting.Received(0).effectReports, 0u);

  control->setRazerChroma(true);
  ASSERT_TRUE(WaitUntil([&] { return !control->isStreaming(); }));
  const uint64_t levels = lighting.Received(0).levelReports;
  control->applyChromaColour(0x00, 0x53, 0xF7);
  const auto received = lighting.Received(0);
  EXPECT_EQ(received.effectReports, 2u);
  EXPECT_EQ(received.latestEffect->zones[0].effect, 0x01);
  EXPECT_EQ(received.latestEffect->zones[0].color, (std::array<uint8_t, 3>{0x00, 0x53, 0xF7}));
  EXPECT_EQ(control->modeName(), "Solid");
  EXPECT_EQ(received.levelReports, levels);

  control->setRazerChroma(true);  // no change
  EXPECT_FALSE(control->isStreaming());
  control->setRazerChroma(false);
  EXPECT_TRUE(WaitUntil([&] { return lighting.Received(0).levelReports > levels + 3; }));
  control->setRazerChroma(false);  // no change: still exactly one thread
  EXPECT_TRUE(control->isStreaming());
}

TEST_F(Controls, ACycleThatSendsNothingRestsInsteadOfSpinning) {
  for (const char* world_text : {R"({"monitors": [{"model": "QA520"}], "audio": {"present": false}})",
                                 R"({"monitors": [{"model": "QA520", "led": {"fault": "stall"}}]})"}) {
    SimWorld world(world_text);
    auto control = Make("QA520");
    ASSERT_TRUE(WaitUntil([&] { return world.clock().Sleeps().size() >= 6; }));
    control.reset();
    const auto sleeps = world.clock().Sleeps();
    // A stalled write waits out its 10 ms time-out; every idle cycle then rests 30 ms.
    int rests = 0;
    for (milliseconds s : sleeps) {
      EXPECT_TRUE(s == milliseconds(30) || s == milliseconds(10)) << s.count();
      rests += s == milliseconds(30);
    }
    EXPECT_GE(rests, 3) << world_text;
    EXPECT_EQ(world.machine().lighting().Received(0).levelReports, 0u);
  }
}

}  // namespace
