#include <gtest/gtest.h>

#include "kalio/sim/machine.h"
#include "kalio/testing/temp_folder.h"

namespace {

using kalio::sim::LedFault;
using kalio::sim::Machine;
using nlohmann::json;

TEST(LightingWorld, MalformedFieldsAreNamed) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"monitors": [{"model": "QA511", "led": true}]})",
       "monitors[0].led: the model carries no controller; give \"vendor_id\" and \"product_id\""},
      {R"({"monitors": [{"model": "QA520", "led": {"fault": "melted"}}]})",
       "monitors[0].led.fault: expected \"none\", \"unplugged\", \"stall\" or \"refuse-feature\""},
      {R"({"monitors": [{"model": "QA520", "led": {"report_interval_ms": -1}}]})",
       "monitors[0].led.report_interval_ms: must be a whole number from 0 to 1000"},
      {R"({"monitors": [{"model": "QA520", "led": "yes"}]})", "monitors[0].led: expected true, false or an object"},
      {R"({"audio": {"peak": 1.5}})", "audio.peak: expected a number from 0 to 1"},
      {R"({"audio": {"channels": [0.1, "loud"]}})", "audio.channels: expected up to 8 numbers from 0 to 1"},
      {R"({"chroma": {"color": [0, 300, 0]}})", "chroma.color: expected [red, green, blue] from 0 to 255"},
  };
  for (const auto& [text, message] : cases) {
    kalio::sim::World world;
    std::string error;
    EXPECT_FALSE(kalio::sim::ParseWorld(json::parse(text), "", world, error)) << text;
    EXPECT_EQ(error, message);
  }
}

TEST(LightingWorld, ControllersFollowTheModelsAndTheWorld) {
  kalio::sim::World world;
  std::string error;
  ASSERT_TRUE(kalio::sim::ParseWorld(json::parse(R"({"monitors": [
      {"model": "QA511"}, {"model": "QA520QC", "led": false}, {"name": "DESK 27", "led": {"vendor_id": 4660, "product_id": 1}},
      {"model": "QA531UG"}]})"), "", world, error)) << error;
  auto machine = Machine::Create(world);
  auto& lighting = machine->lighting();
  ASSERT_EQ(lighting.ControllerCount(), 2u);
  EXPECT_EQ(lighting.ControllerOfMonitor(0), -1);
  EXPECT_EQ(lighting.ControllerOfMonitor(1), -1);
  EXPECT_EQ(lighting.Received(0).vendorId, 0x1234);
  EXPECT_EQ(lighting.Received(1).productId, 0xA007);
  EXPECT_EQ(lighting.interfaces().size(), 3u + 4u);
}

// Two machines on one world folder stand for two processes.
TEST(LightingWorld, ChangesReachOtherProcessesThroughTheState) {
  TempFolder folder;
  folder.Write("world.json", R"({"monitors": [{"model": "QA520"}, {"model": "QA530U"}]})");
  std::string error;
  auto program = Machine::Open(folder.path(), error);
  auto tool = Machine::Open(folder.path(), error);
  ASSERT_TRUE(program && tool) << error;

  kalio::sim::AudioSpec audio;
  audio.muted = true;
  audio.channels = {0.5f};
  tool->lighting().SetAudio(audio);
  EXPECT_TRUE(program->lighting().Audio().muted);
  EXPECT_EQ(program->lighting().Audio().channels.size(), 1u);

  tool->lighting().SetFault(1, LedFault::Unplugged);
  EXPECT_FALSE(program->lighting().CanOpen(1));
  EXPECT_TRUE(program->lighting().CanOpen(0));

  const uint64_t seen = program->lighting().Chroma().sequence;
  tool->lighting().SetChroma(true, {1, 2, 3});
  const auto chroma = program->lighting().WaitForChroma(seen, std::chrono::milliseconds(0));
  EXPECT_TRUE(chroma.live);
  EXPECT_EQ(chroma.color, (std::array<uint8_t, 3>{1, 2, 3}));

  std::vector<uint8_t> report(191, 0);
  report[0] = 0x02;
  report[1] = 0x07;
  ASSERT_TRUE(program->lighting().AcceptFeature(0, report.data(), report.size()));
  const json led = tool->state().Read("led");
  EXPECT_EQ(led["1"]["effect_reports"], 1);
  EXPECT_EQ(led["1"]["latest_effect"]["zones"][0]["effect"], 7);
  EXPECT_EQ(led["2"]["fault"], "unplugged");
}

}  // namespace
