#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kalio/platform/export.h"

namespace kalio::sim {

// The identity and timing a composed EDID carries.
struct EdidSpec {
  std::string manufacturer = "KAL";  // three upper-case letters
  uint16_t productCode = 0;
  uint32_t serialNumber = 0;
  uint8_t week = 1;
  uint16_t year = 2024;
  std::string name;        // 0xFC descriptor; empty: none
  std::string serialText;  // 0xFF descriptor; empty: none
  uint8_t widthCm = 0;
  uint8_t heightCm = 0;
  uint32_t width = 1920;   // preferred timing
  uint32_t height = 1080;
  double refresh = 60.0;
};

// A 128-byte EDID 1.4 base block with a valid checksum. The preferred timing uses reduced
// blanking; when the requested refresh rate needs a pixel clock beyond what a detailed timing
// can hold (655.35 MHz), it falls back to the fastest common rate that fits, as real monitors
// do for their high-refresh modes.
KALIO_PLATFORM_API std::vector<uint8_t> BuildEdid(const EdidSpec& spec);

// "KAL5200": the manufacturer id and product code of an EDID, as the hardware id of its
// monitor device. Empty for a block shorter than 12 bytes.
KALIO_PLATFORM_API std::string HardwareIdOf(const std::vector<uint8_t>& edid);

}  // namespace kalio::sim
