#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "kalio/sim/ddc.h"
#include "kalio/sim/machine.h"
#include "kalio/sim/manual_clock.h"
#include "kalio/testing/temp_folder.h"

using nlohmann::json;
using namespace kalio::sim;
using std::chrono::milliseconds;

namespace {

World WorldOf(const std::string& text) {
  World world;
  std::string error;
  EXPECT_TRUE(ParseWorld(json::parse(text), "", world, error)) << error;
  return world;
}

// The codes a capability string lists inside vcp(...), without their value lists.
std::set<uint8_t> ListedCodes(const std::string& caps) {
  std::set<uint8_t> codes;
  const size_t start = caps.find("vcp(");
  if (start == std::string::npos) return codes;
  int depth = 1;
  std::string token;
  for (size_t i = start + 4; i < caps.size() && depth > 0; ++i) {
    const char c = caps[i];
    if (c == '(' || c == ')' || c == ' ') {
      if (depth == 1 && !token.empty()) codes.insert(static_cast<uint8_t>(std::stoul(token, nullptr, 16)));
      token.clear();
      depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    } else if (depth == 1) {
      token += c;
    }
  }
  return codes;
}

std::set<uint8_t> TableCodes(const MonitorSpec& m) {
  std::set<uint8_t> codes;
  for (const VcpFeature& f : VcpTableOf(m)) codes.insert(f.code);
  return codes;
}

// The family's own codes each model's settings use, as the control centre's maps name them.
TEST(SimDdc, EachModelAnswersTheCodesOfItsMapAndItsCapabilityStringListsExactlyItsTable) {
  const std::set<uint8_t> mapA = {0x10, 0x12, 0x14, 0x72, 0x87, 0xDC, 0xE0, 0xE2, 0xE3, 0xE5, 0xE7, 0xE8, 0xE9, 0xEA, 0xED};
  const std::set<uint8_t> mapB = {0x10, 0x12, 0x14, 0x60, 0x72, 0x87, 0xC9, 0xDC, 0xE0,
                                  0xE1, 0xE2, 0xE3, 0xE5, 0xE7, 0xE8, 0xED};
  const struct {
    const char* model;
    std::set<uint8_t> needed;
    bool familyCodes;
  } cases[] = {
      {"QA510", mapA, true},  {"QA520", mapB, true},      {"QA520Q", mapB, true},   {"QA520QC", mapB, true},
      {"QA530Q", mapB, true}, {"QA530U", mapB, true},     {"QA520QG", {0x10}, false}, {"QA511", {0x10}, false},
  };
  for (const auto& c : cases) {
    const World world = WorldOf(std::string(R"({"monitors": [{"model": ")") + c.model + R"("}]})");
    const MonitorSpec& m = world.monitors[0];
    const std::set<uint8_t> table = TableCodes(m);
    for (uint8_t code : c.needed) EXPECT_TRUE(table.count(code)) << c.model << " lacks " << int(code);
    EXPECT_EQ(table.count(0xE0) > 0, c.familyCodes) << c.model;
    const std::string caps = CapabilityStringOf(m);
    EXPECT_NE(caps.find(std::string("model(") + c.model + ")"), std::string::npos) << caps;
    EXPECT_EQ(ListedCodes(caps), table) << c.model;
  }
  EXPECT_TRUE(VcpTableOf(WorldOf(R"({"monitors": [{"model": "QA520", "ddc": false}]})").monitors[0]).empty());
}

TEST(SimDdc, FirmwareAndFactoryValuesComeFromTheWorldEntry) {
  auto machine = Machine::Create(WorldOf(R"({"ddc_reply_delay_ms": 0, "monitors": [{"model": "QA520",
      "mode": [2560, 1440, 165], "firmware": 514, "ddc": {"values": {"0x10": 35, "18": 60}}}]})"));
  MonitorDdc ddc(machine, 0);
  uint32_t current = 0, maximum = 0;
  ASSERT_TRUE(ddc.Get(0xC9, current, maximum));
  EXPECT_EQ(current, 514u);
  ASSERT_TRUE(ddc.Get(0x10, current, maximum));
  EXPECT_EQ(current, 35u);
  EXPECT_EQ(maximum, 100u);
  ASSERT_TRUE(ddc.Get(0x12, current, maximum));
  EXPECT_EQ(current, 60u);
  // Values that follow the desktop mode: 165 Hz in hundredths, and a line rate above 16 bits.
  ASSERT_TRUE(ddc.Get(0xAE, current, maximum));
  EXPECT_EQ(current, 16500u);
  ASSERT_TRUE(ddc.Get(0xAC, current, maximum));
  const uint32_t lineRate = (maximum << 16) | current;
  EXPECT_GT(lineRate, 1440u * 165u);
  EXPECT_LT(lineRate, 1700u * 165u);
}

TEST(SimDdc, WritesAreKeptTheWayAMonitorKeepsThem) {
  auto machine = Machine::Create(WorldOf(R"({"ddc_reply_delay_ms": 0, "monitors": [{"model": "QA520"}]})"));
  MonitorDdc ddc(machine, 0);
  auto value = [&](uint8_t code) {
    uint32_t current = 0, maximum = 0;
    EXPECT_TRUE(ddc.Get(code, current, maximum)) << int(code);
    return current;
  };
  EXPECT_TRUE(ddc.Set(0x10, 70));
  EXPECT_EQ(value(0x10), 70u);
  EXPECT_TRUE(ddc.Set(0x10, 500));  // above the maximum: held at it
  EXPECT_EQ(value(0x10), 100u);
  EXPECT_TRUE(ddc.Set(0x14, 2));  // not an offered colour preset: dropped
  EXPECT_EQ(value(0x14), 5u);
  EXPECT_TRUE(ddc.Set(0xC9, 1));  // read-only
  EXPECT_EQ(value(0xC9), 0x0100u);
  EXPECT_TRUE(ddc.Set(0x04, 1));  // factory defaults
  EXPECT_EQ(value(0x10), 80u);
  uint32_t current = 0, maximum = 0;
  EXPECT_FALSE(ddc.Get(0x04, current, maximum)) << "write-only";
  EXPECT_FALSE(ddc.Get(0x05, current, maximum)) << "unsupported";
}

TEST(SimDdc, AValueWrittenByOneProcessIsReadByTheNext) {
  TempFolder folder;
  folder.Write("world.json", R"({"ddc_reply_delay_ms": 0, "monitors": [{"model": "QA520"}, {"model": "QA530U"}]})");
  std::string error;
  auto first = Machine::Open(folder.path(), error);
  ASSERT_TRUE(first) << error;
  EXPECT_TRUE(MonitorDdc(first, 1).Set(0x10, 42));
  auto second = Machine::Open(folder.path(), error);
  uint32_t current = 0, maximum = 0;
  ASSERT_TRUE(MonitorDdc(second, 1).Get(0x10, current, maximum));
  EXPECT_EQ(current, 42u);
  ASSERT_TRUE(MonitorDdc(second, 0).Get(0x10, current, maximum));
  EXPECT_EQ(current, 80u) << "the other monitor keeps its own value";
}

TEST(SimDdc, FaultsFailTheRequestsTheyName) {
  auto machine = Machine::Create(WorldOf(R"({"ddc_reply_delay_ms": 0, "monitors": [{"model": "QA520"}]})"));
  MonitorDdc ddc(machine, 0);
  uint32_t current = 0, maximum = 0;

  DdcFaults drop;
  drop.dropReplies = 2;
  ddc.SetFaults(drop);
  EXPECT_FALSE(ddc.Set(0x10, 10)) << "a lost write changes nothing";
  EXPECT_FALSE(ddc.Get(0x10, current, maximum));
  ASSERT_TRUE(ddc.Get(0x10, current, maximum));
  EXPECT_EQ(current, 80u);
  EXPECT_EQ(ddc.Faults().dropReplies, 0u);

  DdcFaults ignore;
  ignore.ignoreWrites = {0x10};
  ddc.SetFaults(ignore);
  EXPECT_TRUE(ddc.Set(0x10, 10)) << "acknowledged";
  EXPECT_TRUE(ddc.Set(0x12, 10));
  ASSERT_TRUE(ddc.Get(0x10, current, maximum));
  EXPECT_EQ(current, 80u);
  ASSERT_TRUE(ddc.Get(0x12, current, maximum));
  EXPECT_EQ(current, 10u);

  DdcFaults wrong;
  wrong.wrongOnce = {0x12};
  ddc.SetFaults(wrong);
  ASSERT_TRUE(ddc.Get(0x12, current, maximum));
  EXPECT_NE(current, 10u);
  ASSERT_TRUE(ddc.Get(0x12, current, maximum));
  EXPECT_EQ(current, 10u);

  DdcFaults dead;
  dead.failAll = true;
  ddc.SetFaults(dead);
  std::string caps;
  EXPECT_FALSE(ddc.Get(0x10, current, maximum));
  EXPECT_FALSE(ddc.Set(0x10, 1));
  EXPECT_FALSE(ddc.Capabilities(caps));
}

TEST(SimDdc, AWorldCanStartWithFaultsOn) {
  auto machine = Machine::Create(WorldOf(R"({"ddc_reply_delay_ms": 0, "monitors": [{"model": "QA520",
      "ddc": {"faults": {"drop_replies": 1, "ignore_writes": ["0x12"]}}}]})"));
  MonitorDdc ddc(machine, 0);
  uint32_t current = 0, maximum = 0;
  EXPECT_FALSE(ddc.Get(0x10, current, maximum));
  EXPECT_TRUE(ddc.Get(0x10, current, maximum)) << "the world's drop is used up, not renewed";
  EXPECT_TRUE(ddc.Set(0x12, 5));
  ASSERT_TRUE(ddc.Get(0x12, current, maximum));
  EXPECT_EQ(current, 50u);
}

TEST(SimDdc, EveryRequestTakesTheReplyDelayOnTheMachinesClock) {
  auto machine = Machine::Create(WorldOf(R"({"monitors": [{"model": "QA520"},
      {"model": "QA530U", "ddc": {"reply_delay_ms": 100}}]})"));
  auto clock = std::make_shared<ManualClock>();
  machine->SetClock(clock);
  uint32_t current = 0, maximum = 0;
  std::string caps;
  MonitorDdc first(machine, 0);
  first.Get(0x10, current, maximum);
  first.Set(0x10, 1);
  first.Capabilities(caps);
  MonitorDdc(machine, 1).Get(0x10, current, maximum);
  EXPECT_EQ(clock->Sleeps(), (std::vector<milliseconds>{milliseconds(40), milliseconds(40), milliseconds(40),
                                                         milliseconds(100)}));
  clock->ClearSleeps();
  machine->SetDdcReplyDelay(milliseconds(0));
  first.Get(0x10, current, maximum);
  EXPECT_TRUE(clock->Sleeps().empty());
}

TEST(SimDdc, HandEditedStateIsReadOnlyWhereItIsWellFormed) {
  TempFolder folder;
  folder.Write("world.json", R"({"ddc_reply_delay_ms": 0, "monitors": [{"model": "QA520"}]})");
  std::filesystem::create_directories(folder.path() + "/state");
  folder.Write("state/ddc.json", R"({"1": {"values": {"16": "loud", "18": 99999, "135": 7},
                                           "faults": {"drop_replies": -3, "ignore_writes": "all"}}})");
  std::string error;
  auto machine = Machine::Open(folder.path(), error);
  ASSERT_TRUE(machine) << error;
  MonitorDdc ddc(machine, 0);
  uint32_t current = 0, maximum = 0;
  ASSERT_TRUE(ddc.Get(0x10, current, maximum));
  EXPECT_EQ(current, 80u);
  ASSERT_TRUE(ddc.Get(0x12, current, maximum));
  EXPECT_EQ(current, 50u);
  ASSERT_TRUE(ddc.Get(0x87, current, maximum));
  EXPECT_EQ(current, 7u);
  EXPECT_FALSE(ddc.Faults().any());
  EXPECT_TRUE(ddc.Set(0x10, 30));
  ASSERT_TRUE(ddc.Get(0x10, current, maximum));
  EXPECT_EQ(current, 30u);
}

TEST(SimDdc, MalformedDdcFieldsNameTheFieldAndTheProblem) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"ddc_reply_delay_ms": -1})", "world.ddc_reply_delay_ms: must lie between 0 and 10000"},
      {R"({"monitors": [{"model": "QA520", "firmware": 70000}]})", "monitors[0].firmware: must lie between 0 and 65535"},
      {R"({"monitors": [{"model": "QA520", "hub": "yes"}]})", "monitors[0].hub: expected true or false"},
      {R"({"monitors": [{"model": "QA520", "ddc": 3}]})", "monitors[0].ddc: expected true, false or an object"},
      {R"({"monitors": [{"model": "QA520", "ddc": {"values": {"0x1FF": 1}}}]})",
       "monitors[0].ddc.values: \"0x1FF\" is no VCP code"},
      {R"({"monitors": [{"model": "QA520", "ddc": {"faults": {"ignore_writes": ["x"]}}}]})",
       "monitors[0].ddc.faults.ignore_writes[0]: expected a VCP code from 0 to 0xFF"},
      {R"({"monitors": [{"model": "QA520", "ddc": {"faults": {"melt": true}}}]})",
       "monitors[0].ddc.faults.melt: unknown fault (drop_replies, ignore_writes, wrong_once, fail_all)"},
      {R"({"monitors": [{"model": "QA520", "ddc": {"delay": 1}}]})",
       "monitors[0].ddc.delay: unknown field (enabled, reply_delay_ms, values, faults)"},
  };
  for (const auto& c : cases) {
    World world;
    std::string error;
    EXPECT_FALSE(ParseWorld(json::parse(c.text), "", world, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

TEST(SimDdc, FamilyMonitorsHaveAHubUnlessTheWorldSaysOtherwise) {
  const World world = WorldOf(R"({"monitors": [{"model": "QA520"}, {"model": "QA530U", "hub": false},
      {"name": "OFFICE 24"}, {"name": "OFFICE 27", "hub": true, "hub_version": 513}]})");
  EXPECT_TRUE(world.monitors[0].hub.present);
  EXPECT_FALSE(world.monitors[1].hub.present);
  EXPECT_FALSE(world.monitors[2].hub.present);
  EXPECT_TRUE(world.monitors[3].hub.present);
  EXPECT_EQ(world.monitors[3].hub.version, 513u);
  for (const MonitorSpec& m : DefaultWorld().monitors) EXPECT_TRUE(m.hub.present) << m.model;
}

}  // namespace
