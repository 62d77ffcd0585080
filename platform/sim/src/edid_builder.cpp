#include "kalio/sim/edid_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kalio::sim {
namespace {

constexpr uint32_t kHBlank = 160;  // reduced blanking: 48 front porch, 32 sync, 80 back porch
constexpr uint32_t kHFrontPorch = 48;
constexpr uint32_t kHSync = 32;
constexpr uint32_t kVFrontPorch = 3;
constexpr uint32_t kVSync = 5;
constexpr double kMinVBlankSeconds = 460e-6;
constexpr double kMaxDtdClockHz = 655.35e6;

struct Timing {
  uint32_t vBlank = 0;
  double clockHz = 0;
};

Timing ReducedBlanking(uint32_t width, uint32_t height, double refresh) {
  const double share = kMinVBlankSeconds * refresh;
  auto vBlank = static_cast<uint32_t>(std::ceil(share * height / (1.0 - share)));
  vBlank = std::max<uint32_t>(vBlank, kVFrontPorch + kVSync + 6);
  return {vBlank, static_cast<double>(width + kHBlank) * (height + vBlank) * refresh};
}

void PutText(uint8_t* descriptor, uint8_t tag, const std::string& text) {
  descriptor[3] = tag;
  size_t n = std::min<size_t>(text.size(), 13);
  for (size_t i = 0; i < 13; ++i) {
    if (i < n) {
      descriptor[5 + i] = static_cast<uint8_t>(text[i]);
    } else {
      descriptor[5 + i] = (i == n) ? 0x0A : 0x20;
    }
  }
}

void Put10Bit(uint8_t* edid, int highByte, int lowByte, int shift, double coordinate) {
  auto v = static_cast<uint32_t>(std::lround(coordinate * 1024.0));
  edid[highByte] = static_cast<uint8_t>(v >> 2);
  edid[lowByte] |= static_cast<uint8_t>((v & 0x3) << shift);
}

}  // namespace

std::vector<uint8_t> BuildEdid(const EdidSpec& spec) {
  std::vector<uint8_t> e(128, 0);
  const uint8_t header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
  std::copy(header, header + 8, e.begin());

  auto letter = [&](size_t i) -> uint16_t {
    char c = i < spec.manufacturer.size() ? spec.manufacturer[i] : 'A';
    return static_cast<uint16_t>((c - '@') & 0x1F);
  };
  const uint16_t id = static_cast<uint16_t>(letter(0) << 10 | letter(1) << 5 | letter(2));
  e[8] = static_cast<uint8_t>(id >> 8);
  e[9] = static_cast<uint8_t>(id & 0xFF);
  e[10] = static_cast<uint8_t>(spec.productCode & 0xFF);
  e[11] = static_cast<uint8_t>(spec.productCode >> 8);
  for (int i = 0; i < 4; ++i) e[12 + i] = static_cast<uint8_t>(spec.serialNumber >> (8 * i));
  e[16] = spec.week;
  e[17] = static_cast<uint8_t>(std::clamp<int>(spec.year - 1990, 0, 255));
  e[18] = 1;
  e[19] = 4;
  e[20] = 0xA5;  // digital, 8 bits per colour, DisplayPort
  e[21] = spec.widthCm;
  e[22] = spec.heightCm;
  e[23] = 0x78;  // gamma 2.2
  e[24] = 0x3A;  // RGB 4:4:4, sRGB default, preferred timing is native, continuous frequency

  // sRGB primaries and D65 white.
  Put10Bit(e.data(), 27, 25, 6, 0.640);
  Put10Bit(e.data(), 28, 25, 4, 0.330);
  Put10Bit(e.data(), 29, 25, 2, 0.300);
  Put10Bit(e.data(), 30, 25, 0, 0.600);
  Put10Bit(e.data(), 31, 26, 6, 0.150);
  Put10Bit(e.data(), 32, 26, 4, 0.060);
  Put10Bit(e.data(), 33, 26, 2, 0.3127);
  Put10Bit(e.data(), 34, 26, 0, 0.3290);

  e[35] = 0x21;  // 640x480@60, 800x600@60
  e[36] = 0x08;  // 1024x768@60
  for (int i = 38; i < 54; ++i) e[i] = 0x01;  // no standard timings

  // Preferred detailed timing.
  double refresh = spec.refresh;
  Timing t = ReducedBlanking(spec.width, spec.height, refresh);
  for (double fallback : {144.0, 120.0, 60.0}) {
    if (t.clockHz <= kMaxDtdClockHz) break;
    refresh = std::min(refresh, fallback);
    t = ReducedBlanking(spec.width, spec.height, refresh);
  }
  const auto clock10k = static_cast<uint32_t>(std::lround(std::min(t.clockHz, kMaxDtdClockHz) / 1e4));
  uint8_t* d = &e[54];
  d[0] = static_cast<uint8_t>(clock10k & 0xFF);
  d[1] = static_cast<uint8_t>(clock10k >> 8);
  d[2] = static_cast<uint8_t>(spec.width & 0xFF);
  d[3] = static_cast<uint8_t>(kHBlank & 0xFF);
  d[4] = static_cast<uint8_t>(((spec.width >> 8) & 0xF) << 4 | ((kHBlank >> 8) & 0xF));
  d[5] = static_cast<uint8_t>(spec.height & 0xFF);
  d[6] = static_cast<uint8_t>(t.vBlank & 0xFF);
  d[7] = static_cast<uint8_t>(((spec.height >> 8) & 0xF) << 4 | ((t.vBlank >> 8) & 0xF));
  d[8] = kHFrontPorch;
  d[9] = kHSync;
  d[10] = static_cast<uint8_t>((kVFrontPorch & 0xF) << 4 | (kVSync & 0xF));
  d[11] = 0;
  const uint32_t widthMm = spec.widthCm * 10u;
  const uint32_t heightMm = spec.heightCm * 10u;
  d[12] = static_cast<uint8_t>(widthMm & 0xFF);
  d[13] = static_cast<uint8_t>(heightMm & 0xFF);
  d[14] = static_cast<uint8_t>(((widthMm >> 8) & 0xF) << 4 | ((heightMm >> 8) & 0xF));
  d[17] = 0x1A;  // digital separate sync, +hsync -vsync

  // Range limits, then name and serial text in the slots where monitors usually put them.
  uint8_t* range = &e[72];
  range[3] = 0xFD;
  range[5] = 48;
  range[6] = static_cast<uint8_t>(std::min(255.0, std::ceil(spec.refresh)));
  range[7] = 30;
  range[8] = 255;
  range[9] = static_cast<uint8_t>(std::min<uint32_t>(255, clock10k / 1000 + 1));
  range[10] = 0x01;
  range[11] = 0x0A;
  for (int i = 12; i < 18; ++i) range[i] = 0x20;

  uint8_t* slot = &e[90];
  if (!spec.name.empty()) {
    PutText(slot, 0xFC, spec.name);
    slot += 18;
  }
  if (!spec.serialText.empty()) {
    PutText(slot, 0xFF, spec.serialText);
    slot += 18;
  }
  for (; slot < &e[126]; slot += 18) slot[3] = 0x10;  // dummy descriptor

  uint8_t sum = 0;
  for (int i = 0; i < 127; ++i) sum = static_cast<uint8_t>(sum + e[i]);
  e[127] = static_cast<uint8_t>(0x100 - sum);
  return e;
}

std::string HardwareIdOf(const std::vector<uint8_t>& edid) {
  if (edid.size() < 12) return {};
  const uint16_t id = static_cast<uint16_t>(edid[8] << 8 | edid[9]);
  char text[16];
  std::snprintf(text, sizeof text, "%c%c%c%04X", '@' + ((id >> 10) & 0x1F), '@' + ((id >> 5) & 0x1F),
                '@' + (id & 0x1F), static_cast<unsigned>(edid[10] | edid[11] << 8));
  return text;
}

}  // namespace kalio::sim
