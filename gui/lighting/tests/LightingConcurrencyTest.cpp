// Effect reports from other threads while the audio threads stream, on the real clock, and
// controls destroyed mid-stream. Built with KALIO_SANITIZE=thread or address these show races
// and use-after-free.
#include <gtest/gtest.h>

#include <thread>

#include "KRGBControl.h"
#include "LightingWorlds.h"
#include "kalio/sim/machine.h"
#include "kalio/testing/sim_world.h"

namespace {

using kalio::testing::SimWorld;

class RealTimeWorld {
 public:
  explicit RealTimeWorld(const char* description) : world_(description) {
    world_.machine().SetClock(std::make_shared<kalio::platform::SystemClock>());
    world_.machine().Install();
  }
  kalio::sim::Lighting& lighting() { return world_.machine().lighting(); }

 private:
  SimWorld world_;
};

TEST(LightingConcurrency, EffectReportsNeverMixWithLevelReports) {
  RealTimeWorld world(lighting_worlds::kQa520AndQa530u);
  LedDeviceIndex = 0;
  testing::internal::CaptureStdout();
  {
    KRGBControl feature("QA520");
    KRGBControl inch32("QA530U");
    feature.setRazerChroma(true);
    inch32.setRazerChroma(true);
    feature.setRazerChroma(false);  // a new audio thread each
    inch32.setRazerChroma(false);

    const char* modes[] = {"Rainbow", "Jazz", "Solid", "Breathing", "Kalio"};
    constexpr int kRounds = 60;
    std::thread gui([&] {
      for (int i = 0; i < kRounds; ++i) {
        feature.setMode(modes[i % 5]);
        inch32.setModeColour(modes[i % 5], static_cast<uint8_t>(i), 2, 3);
      }
    });
    std::thread broadcast([&] {
      for (int i = 0; i < kRounds; ++i) {
        feature.applyChromaColour(i, i, i);  // Normal: ignored, but reads the flag meanwhile
        inch32.applyChromaColour(i, i, i);
      }
    });
    gui.join();
    broadcast.join();
    ASSERT_TRUE(WaitUntil([&] { return world.lighting().Received(1).levelReports > 20; }));
    EXPECT_EQ(world.lighting().Received(0).effectReports, static_cast<uint64_t>(kRounds));
    EXPECT_EQ(world.lighting().Received(1).effectReports, static_cast<uint64_t>(kRounds));
  }
  testing::internal::GetCapturedStdout();
  for (size_t c = 0; c < 2; ++c) {
    const auto received = world.lighting().Received(c);
    EXPECT_EQ(received.otherReports, 0u) << "a report that is neither an effect nor levels";
    EXPECT_GT(received.levelReports, 0u);
    EXPECT_EQ(received.latestEffect->zones[0].effect, c == 0 ? 0x0A : 0x15);
  }
}

TEST(LightingConcurrency, ControlsDestroyedWhileTheyStream) {
  RealTimeWorld world(lighting_worlds::kQa520AndQa530u);
  testing::internal::CaptureStdout();
  for (int round = 0; round < 10; ++round) {
    LedDeviceIndex = 0;
    auto feature = std::make_unique<KRGBControl>("QA520");
    auto inch32 = std::make_unique<KRGBControl>("QA530U");
    std::thread sender([&] { inch32->setMode("Jazz"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(round));
    feature.reset();
    sender.join();
    inch32.reset();
  }
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(world.lighting().Received(1).otherReports, 0u);
}

}  // namespace
