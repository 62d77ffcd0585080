#include <gtest/gtest.h>

#include "LedReports.h"
#include "LightingWorlds.h"
#include "NuvotonLed.h"
#include "kalio/testing/sim_world.h"

namespace {

using kalio::sim::AudioSpec;
using kalio::sim::LedFault;
using kalio::testing::SimWorld;
using std::chrono::milliseconds;

std::shared_ptr<NuvotonLed> Open(const std::string& model, int start, std::string* console = nullptr) {
  std::shared_ptr<NuvotonLed> led;
  const std::string out = CapturedStdout([&] { led = NuvotonLed::create(model, start); });
  if (console) *console = out;
  return led;
}

TEST(ControllerSearch, TwoControllersOfOneModelAreFoundInTurn) {
  SimWorld world(lighting_worlds::kTwoQa520);
  auto& lighting = world.machine().lighting();
  ASSERT_EQ(lighting.ControllerCount(), 2u);

  // Keyboard (two interfaces) and mouse come first; each controller shows two interfaces.
  std::string console;
  auto first = Open("QA520", 0, &console);
  ASSERT_TRUE(first && first->isOpen());
  EXPECT_EQ(console, "Open Nnvonton RGB success\nCommand Size = 191\n");
  EXPECT_EQ(first->deviceIndex(), 4);

  // The controls start the next search one past the returned index: past both interfaces.
  auto second = Open("QA520", first->deviceIndex() + 1);
  ASSERT_TRUE(second && second->isOpen());
  EXPECT_EQ(second->deviceIndex(), 6);

  EXPECT_TRUE(first->setFeatureReport(BuildEffectReport(LedFamily::Feature, "Rainbow", 0, 0, 0)));
  EXPECT_TRUE(second->setFeatureReport(BuildEffectReport(LedFamily::Feature, "Kalio", 0, 0, 0)));
  ASSERT_TRUE(lighting.Received(0).latestEffect && lighting.Received(1).latestEffect);
  EXPECT_EQ(lighting.Received(0).latestEffect->zones[0].effect, 0x07);
  EXPECT_EQ(lighting.Received(1).latestEffect->zones[0].effect, 0x0A);

  // Starting just past the first match lands on that controller's second interface, which
  // carries the same ids but takes no reports.
  auto wrong = Open("QA520", first->deviceIndex());
  ASSERT_TRUE(wrong->isOpen());
  EXPECT_EQ(wrong->deviceIndex(), 5);
  EXPECT_FALSE(wrong->setFeatureReport(BuildEffectReport(LedFamily::Feature, "Solid", 1, 2, 3)));
  EXPECT_FALSE(wrong->sendLevelReport(1, 2, 3));
}

TEST(ControllerSearch, NoControllerForAModelOutsideTheTable) {
  SimWorld world(lighting_worlds::kTwoQa520);
  EXPECT_EQ(Open("QA511", 0), nullptr);
  EXPECT_EQ(Open("Office 24", 0), nullptr);
}

TEST(ControllerSearch, AControllerThatIsNotThereFailsItsWrites) {
  SimWorld world(lighting_worlds::kTwoQa520);
  std::string console;
  auto led = Open("QA530U", 0, &console);  // in the table, but not on this machine
  ASSERT_TRUE(led);
  EXPECT_EQ(console, "can not find device : \nFail to Open Nnvonton RGB\nCommand Size = 191\n");
  EXPECT_FALSE(led->isOpen());
  EXPECT_EQ(led->deviceIndex(), 7);  // past every interface
  EXPECT_FALSE(led->setFeatureReport(BuildEffectReport(LedFamily::Inch32, "Solid", 1, 2, 3)));
  EXPECT_FALSE(led->sendLevelReportShort(1, 2, 3, false));
  EXPECT_FALSE(led->sampleAudio(true, false));

  auto past = Open("QA520", 99, &console);
  EXPECT_EQ(past->deviceIndex(), 99);
  EXPECT_FALSE(past->isOpen());
}

TEST(ControllerSearch, AnUnpluggedControllerIsWalkedPast) {
  SimWorld world(R"({"monitors": [{"model": "QA520QG", "led": {"fault": "unplugged"}}]})");
  std::string console;
  auto led = Open("QA520QG", 0, &console);
  EXPECT_EQ(console, "can not find device : \nFail to Open Nnvonton RGB\nCommand Size = 191\n");
  EXPECT_FALSE(led->setFeatureReport(BuildEffectReport(LedFamily::Feature, "Solid", 1, 2, 3)));
  EXPECT_FALSE(led->sendLevelReport(1, 2, 3));

  // Unplugged after opening: the handles stop working.
  world.machine().lighting().SetFault(0, LedFault::None);
  auto replugged = Open("QA520QG", 0);
  ASSERT_TRUE(replugged->isOpen());
  EXPECT_TRUE(replugged->sendLevelReport(1, 2, 3));
  world.machine().lighting().SetFault(0, LedFault::Unplugged);
  EXPECT_FALSE(replugged->sendLevelReport(1, 2, 3));
  EXPECT_FALSE(replugged->setFeatureReport(BuildEffectReport(LedFamily::Feature, "Solid", 1, 2, 3)));
}

TEST(FeatureReports, AtLeastTheCommandSizeIsSent) {
  SimWorld world(R"({"monitors": [{"model": "QA520"}]})");
  auto led = Open("QA520", 0);
  std::vector<uint8_t> report = BuildEffectReport(LedFamily::Feature, "Solid", 9, 8, 7);
  ASSERT_EQ(report.size(), 191u);
  EXPECT_TRUE(led->setFeatureReport(report));
  report.pop_back();
  EXPECT_FALSE(led->setFeatureReport(report));
  const auto received = world.machine().lighting().Received(0);
  EXPECT_EQ(received.effectReports, 1u);
  EXPECT_EQ(received.refused, 0u);  // the short one never reached the controller

  world.machine().lighting().SetFault(0, LedFault::RefuseFeature);
  report.push_back(0);
  EXPECT_FALSE(led->setFeatureReport(report));
}

TEST(OutputReports, PacedByTheControllerAndBoundedByTheTimeOut) {
  SimWorld world(R"({"monitors": [{"model": "QA530Q", "led": {"report_interval_ms": 8}}]})");
  auto led = Open("QA530Q", 0);
  world.clock().ClearSleeps();
  EXPECT_TRUE(led->sendLevelReportShort(50, 40, 30, true));
  EXPECT_TRUE(led->sendLevelReportShort(50, 40, 30, true));
  EXPECT_EQ(world.clock().Sleeps(), std::vector<milliseconds>{milliseconds(8)});
  auto received = world.machine().lighting().Received(0);
  EXPECT_EQ(received.levelReports, 2u);
  EXPECT_EQ(received.latestLevels, (std::array<int, 3>{50, 40, 30}));
  EXPECT_EQ(received.latestSubMode, 2);

  // An interval longer than the 10 ms level time-out: the second report gives up.
  world.machine().lighting().SetReportInterval(0, 30);
  world.clock().Advance(milliseconds(100));
  world.clock().ClearSleeps();
  EXPECT_TRUE(led->sendLevelReport(1, 2, 3));
  EXPECT_FALSE(led->sendLevelReport(1, 2, 3));
  EXPECT_EQ(world.clock().Sleeps(), std::vector<milliseconds>{milliseconds(10)});

  world.machine().lighting().SetFault(0, LedFault::Stall);
  world.clock().ClearSleeps();
  const auto effect = BuildEffectReport(LedFamily::Inch32, "Rainbow", 0, 0, 0);
  EXPECT_FALSE(led->sendOutputReport(effect.data(), effect.size()));
  EXPECT_EQ(world.clock().Sleeps(), std::vector<milliseconds>{milliseconds(100)});
  EXPECT_EQ(world.machine().lighting().Received(0).timedOut, 2u);

  const std::vector<uint8_t> tooLong(64, 0x03);
  EXPECT_FALSE(led->sendOutputReport(tooLong.data(), tooLong.size()));
}

TEST(AudioSamples, LevelsFollowTheDefaultRenderDevice) {
  SimWorld world(R"({"monitors": [{"model": "QA520"}, {"model": "QA531UG"}]})");
  auto& lighting = world.machine().lighting();
  auto feature = Open("QA520", 0);
  auto inch32 = Open("QA531UG", feature->deviceIndex() + 1);
  struct Case {
    AudioSpec audio;
    std::array<int, 3> levels;
  };
  const Case cases[] = {
      {{true, true, 0.9f, {0.9f, 0.8f}}, {0, 0, 0}},
      {{true, false, 1.0f, {1.0f, 1.0f}}, {110, 100, 100}},
      {{true, false, 0.0f, {0.0f, 0.0f}}, {0, 0, 0}},
      {{true, false, 0.42f, {0.5f}}, {52, 50, 0}},                 // one channel
      {{true, false, 0.3f, {0.3f, 0.2f, 0.9f, 0.9f}}, {40, 30, 20}},  // only two are asked for
  };
  for (const Case& c : cases) {
    lighting.SetAudio(c.audio);
    ASSERT_TRUE(feature->sampleAudio(false, false));
    EXPECT_EQ(lighting.Received(0).latestLevels, c.levels) << c.audio.peak;
    ASSERT_TRUE(inch32->sampleAudio(true, true));
    EXPECT_EQ(lighting.Received(1).latestLevels, c.levels) << c.audio.peak;
    EXPECT_EQ(lighting.Received(1).latestSubMode, 2);
  }
  AudioSpec none;
  none.present = false;
  lighting.SetAudio(none);
  const uint64_t before = lighting.Received(0).levelReports;
  EXPECT_FALSE(feature->sampleAudio(false, false));
  EXPECT_EQ(lighting.Received(0).levelReports, before);
}

}  // namespace
