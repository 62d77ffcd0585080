#include <gtest/gtest.h>

#include "VcpConversions.h"

namespace {

TEST(VcpConversions, FrequencyTakesTheUpperBytesOnlyWhenTheMaximumCarriesThem) {
  const struct {
    int current;
    int maximum;
    float hertz;
  } cases[] = {
      {0x1234, 0xFFFF, 4660.0f},      // MH = ML = 0xFF: 16 bits
      {0x1770, 0x0000, 6000.0f},      // MH = ML = 0x00: 16 bits
      {0xEC2E, 0x0003, 257070.0f},    // MH differs from ML
      {0x0010, 0x0303, 50528272.0f},  // ML neither 0x00 nor 0xFF
      {0x0010, 0xFF00, 4278190096.0f},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(lumictl::Frequency(c.current, c.maximum), c.hertz) << std::hex << c.current << " " << c.maximum;
  }
}

TEST(VcpConversions, BytesGammaAndControllerNumber) {
  EXPECT_EQ(lumictl::HighByte(0x0202), 2);
  EXPECT_EQ(lumictl::LowByte(0x0203), 3);
  EXPECT_EQ(lumictl::HighByte(0x12345), 0x23) << "only bits 8 to 15";
  EXPECT_FLOAT_EQ(lumictl::Gamma(0), 1.0f);
  EXPECT_FLOAT_EQ(lumictl::Gamma(120), 2.2f);
  EXPECT_EQ(lumictl::ControllerNumber(0x2109, 0x0056), 0x005621);
  EXPECT_EQ(lumictl::ControllerNumber(0xAB09, 0x1234), 0x1234AB);
}

}  // namespace
