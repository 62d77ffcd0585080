#include <gtest/gtest.h>

#include "capabilities.h"

namespace {

TEST(Capabilities, ReadsTheModelTheVersionAndEveryCodeWithItsValues) {
  Capabilities caps;
  ASSERT_TRUE(ParseCapabilities(
      "(prot(monitor)type(LCD)model(QA520)cmds(01 02 03 07 0C E3 F3)vcp(02 04 10 12 14(01 04 05 06 08 0B) "
      "60( 0F 11 ) DC E8(00 01))mswhql(1)mccs_ver(2.2))",
      caps));
  EXPECT_EQ(caps.model, "QA520");
  EXPECT_EQ(caps.mccsVersion, "2.2");
  ASSERT_EQ(caps.vcp.size(), 8u);
  EXPECT_TRUE(caps.vcp.at(0x10).empty());
  EXPECT_EQ(caps.vcp.at(0x14), (std::vector<uint16_t>{1, 4, 5, 6, 8, 11}));
  EXPECT_EQ(caps.vcp.at(0x60), (std::vector<uint16_t>{0x0F, 0x11}));
  EXPECT_EQ(caps.vcp.count(0x03), 0u) << "cmds are not VCP codes";
}

TEST(Capabilities, MalformedStringsAreRefused) {
  for (const char* text : {"", "no parentheses", "(vcp(10 12)", "(vcp(10 1Z))", "(vcp(10 123))", "(vcp(10(01 0G)))",
                           "(vcp(10(01 02)"}) {
    Capabilities caps;
    EXPECT_FALSE(ParseCapabilities(text, caps)) << text;
  }
  Capabilities caps;
  EXPECT_TRUE(ParseCapabilities("(prot(monitor))", caps)) << "a string without vcp lists no codes";
  EXPECT_TRUE(caps.vcp.empty());
}

}  // namespace
