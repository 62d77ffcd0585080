#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kalio/sim/models.h"
#include "kalio/sim/world.h"
#include "kalio/testing/temp_folder.h"

using nlohmann::json;
using namespace kalio::sim;

namespace {

TEST(World, ModelNameAloneGivesTheModelsPanelAndAComposedEdid) {
  World world;
  std::string error;
  ASSERT_TRUE(ParseWorld(json::parse(R"({"monitors": [{"model": "QA530U", "serial": "KAL530U0002"}]})"), "", world,
                         error))
      << error;
  ASSERT_EQ(world.monitors.size(), 1u);
  const MonitorSpec& m = world.monitors[0];
  EXPECT_EQ(m.width, 3840u);
  EXPECT_EQ(m.height, 2160u);
  EXPECT_EQ(m.refresh, 144.0);
  EXPECT_EQ(m.displayNumber, 1);
  ASSERT_EQ(m.edid.size(), 128u);
  unsigned sum = 0;
  for (uint8_t b : m.edid) sum += b;
  EXPECT_EQ(sum % 256, 0u) << "checksum";
}

TEST(World, EveryPresetIsAValidWorld) {
  for (const std::string& name : PresetNames()) {
    World world;
    std::string error;
    EXPECT_TRUE(ParseWorld(Preset(name), "", world, error)) << name << ": " << error;
    EXPECT_FALSE(world.monitors.empty()) << name;
  }
  EXPECT_TRUE(Preset("no such preset").is_null());
  EXPECT_EQ(DefaultWorld().monitors.size(), 2u);
}

TEST(World, MalformedDescriptionsNameTheFieldAndTheProblem) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {R"([])", "world: expected an object"},
      {R"({"monitors": {}})", "monitors: expected a list"},
      {R"({"monitors": [{"model": "QA999"}]})", "monitors[0].model: unknown model \"QA999\""},
      {R"({"monitors": [{"model": "QA520", "mode": [2560, 1440]}]})",
       "monitors[0].mode: expected [width, height, refresh]"},
      {R"({"monitors": [{"model": "QA520", "mode": [0, 1440, 60]}]})",
       "monitors[0].mode: width, height or refresh out of range"},
      {R"({"monitors": [{"model": "QA520", "rotation": 5}]})", "monitors[0].rotation: must lie between 1 and 4"},
      {R"({"monitors": [{"model": "QA520", "primary": "yes"}]})", "monitors[0].primary: expected true or false"},
      {R"({"monitors": [{"model": "QA520", "serial": 7}]})", "monitors[0].serial: expected a text"},
      {R"({"monitors": [{"serial": "X"}]})", "monitors[0]: needs a \"model\", a \"name\" or an \"edid\" file"},
      {R"({"monitors": [{"model": "QA520"}, {"model": "QA510", "display": 1}]})",
       "monitors[1].display: display number 1 is used twice"},
      {R"({"monitors": [{"model": "QA520", "edid": "missing.bin"}]})", "monitors[0].edid: cannot read \"missing.bin\""},
      {R"({"monitors": [{"name": "X", "manufacturer": "kal"}]})",
       "monitors[0].manufacturer: expected three upper-case letters"},
  };
  for (const auto& c : cases) {
    World world;
    std::string error;
    EXPECT_FALSE(ParseWorld(json::parse(c.text), "", world, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(World, FolderErrorsNameTheFile) {
  TempFolder folder;
  World world;
  std::string error;
  EXPECT_FALSE(LoadWorldFolder(folder.path(), world, error));
  EXPECT_EQ(error, folder.path() + "/world.json: cannot be read");

  folder.Write("world.json", "{\"monitors\": [");
  EXPECT_FALSE(LoadWorldFolder(folder.path(), world, error));
  EXPECT_NE(error.find(folder.path() + "/world.json: not valid JSON"), std::string::npos) << error;

  folder.Write("world.json", R"({"monitors": [{"model": "QA520", "rotation": 0}]})");
  EXPECT_FALSE(LoadWorldFolder(folder.path(), world, error));
  EXPECT_EQ(error, folder.path() + "/world.json: monitors[0].rotation: must lie between 1 and 4");
}

TEST(World, EdidFilesAreReadRelativeToTheFolder) {
  TempFolder folder;
  folder.Write("panel.bin", std::string("\x00\xFF\xFF\xFF\xFF\xFF\xFF\x00", 8) + std::string(120, '\x01'));
  folder.Write("world.json", R"({"monitors": [{"edid": "panel.bin"}, {"model": "QA520", "edid": "none"}]})");
  World world;
  std::string error;
  ASSERT_TRUE(LoadWorldFolder(folder.path(), world, error)) << error;
  EXPECT_EQ(world.monitors[0].edid.size(), 128u);
  EXPECT_TRUE(world.monitors[0].edidInRegistry);
  EXPECT_FALSE(world.monitors[1].edidInRegistry);
}

}  // namespace
