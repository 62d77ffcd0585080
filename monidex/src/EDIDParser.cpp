#include "monidex/EDIDParser.h"

#include <cmath>
#include <string>

#include "kalio/platform/text.h"

namespace {

constexpr size_t kDescriptorOffsets[4] = {54, 72, 90, 108};
constexpr size_t kDescriptorSize = 18;
constexpr size_t kDescriptorTextStart = 5;
constexpr size_t kDescriptorTextMax = 13;
constexpr uint8_t kTagSerialNumber = 0xFF;
constexpr uint8_t kTagMonitorName = 0xFC;

// The 10-bit chromaticity conversion: the sum over bits k of bit k * 2^(k-10).
double TenBitsToFloat(unsigned value) {
  double result = 0.0;
  for (int k = 0; k < 10; ++k) {
    if (value & (1u << k)) result += std::ldexp(1.0, k - 10);
  }
  return result;
}

// The text of a display descriptor with `tag`, or false when `descriptor` is not one. A
// detailed timing (non-zero pixel clock) is never read as text, whatever its byte 3 holds.
bool DescriptorText(const std::string& descriptor, uint8_t tag, std::string& text) {
  if (descriptor.size() <= 3 || static_cast<uint8_t>(descriptor[3]) != tag) return false;
  if (descriptor[0] != 0 || descriptor[1] != 0) return false;
  text.clear();
  for (size_t i = kDescriptorTextStart; i < descriptor.size() && i < kDescriptorTextStart + kDescriptorTextMax; ++i) {
    if (descriptor[i] == '\x0A') break;
    text.push_back(descriptor[i]);
  }
  return true;
}

}  // namespace

EDIDParser::EDIDParser() = default;
EDIDParser::~EDIDParser() = default;
EDIDParser::EDIDParser(const EDIDParser& other) = default;
EDIDParser::EDIDParser(EDIDParser&& other) noexcept = default;
EDIDParser& EDIDParser::operator=(const EDIDParser& other) = default;
EDIDParser& EDIDParser::operator=(EDIDParser&& other) noexcept = default;

void EDIDParser::SetRaw(const std::string& raw) { raw_ = raw; }

std::string EDIDParser::GetRaw() const { return raw_; }

uint8_t EDIDParser::Byte(size_t offset) const {
  return offset < raw_.size() ? static_cast<uint8_t>(raw_[offset]) : 0;
}

std::wstring EDIDParser::GetVenderCode() const {
  const uint8_t b8 = Byte(8);
  const uint8_t b9 = Byte(9);
  std::wstring code;
  code.push_back(static_cast<wchar_t>(((b8 >> 2) & 0x1F) | 0x40));
  code.push_back(static_cast<wchar_t>((((b8 & 0x03) << 3) | (b9 >> 5)) | 0x40));
  code.push_back(static_cast<wchar_t>((b9 & 0x1F) | 0x40));
  return code;
}

std::wstring EDIDParser::GetProductCode() const {
  unsigned value = Byte(10) + 256u * Byte(11);
  static const wchar_t digits[] = L"0123456789ABCDEF";
  std::wstring text;
  do {
    text.insert(text.begin(), digits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return text;
}

int32_t EDIDParser::GetIDSerialNumber() const {
  const uint32_t value = static_cast<uint32_t>(Byte(12)) | static_cast<uint32_t>(Byte(13)) << 8 |
                         static_cast<uint32_t>(Byte(14)) << 16 | static_cast<uint32_t>(Byte(15)) << 24;
  return static_cast<int32_t>(value);
}

std::wstring EDIDParser::GetWeekOfManufacture() const { return std::to_wstring(Byte(16)); }
std::wstring EDIDParser::GetYearOfManufacture() const { return std::to_wstring(Byte(17) + 1990); }
std::wstring EDIDParser::GetEDIDVersion() const { return std::to_wstring(Byte(18)); }
std::wstring EDIDParser::GetEDIDRevision() const { return std::to_wstring(Byte(19)); }
unsigned EDIDParser::GetHorizentalScreenSize() const { return Byte(21); }
unsigned EDIDParser::GetVerticalScreenSize() const { return Byte(22); }

double EDIDParser::GetGamma() const {
  const uint8_t b = Byte(23);
  if (b == 0xFF) return 0.0;
  const double scaled = std::floor((b * 0.00390625 * 2.54 + 1.0) * 10.0 + 0.5);
  return static_cast<int>(scaled) / 10.0;
}

double EDIDParser::Chromaticity(size_t highByte, size_t lowByte, int shift) const {
  return TenBitsToFloat(static_cast<unsigned>(Byte(highByte)) << 2 | ((Byte(lowByte) >> shift) & 0x3));
}

double EDIDParser::GetRed_x() const { return Chromaticity(27, 25, 6); }
double EDIDParser::GetRed_y() const { return Chromaticity(28, 25, 4); }
double EDIDParser::GetGreen_x() const { return Chromaticity(29, 25, 2); }
double EDIDParser::GetGreen_y() const { return Chromaticity(30, 25, 0); }
double EDIDParser::GetBlue_x() const { return Chromaticity(31, 26, 6); }
double EDIDParser::GetBlue_y() const { return Chromaticity(32, 26, 4); }
double EDIDParser::GetWhite_x() const { return Chromaticity(33, 26, 2); }
double EDIDParser::GetWhite_y() const { return Chromaticity(34, 26, 0); }

uint64_t EDIDParser::GetResolutionX() const { return GetHorizentalAddressableVideo(); }
uint64_t EDIDParser::GetResolutionY() const { return GetVerticalAddressableVideo(); }

double EDIDParser::GetPixelClock() const { return (Byte(54) | Byte(55) << 8) / 100.0; }

unsigned EDIDParser::GetHorizentalAddressableVideo() const {
  return Byte(56) | (static_cast<unsigned>(Byte(58) & 0xF0) << 4);
}

unsigned EDIDParser::GetVerticalAddressableVideo() const {
  return Byte(59) | (static_cast<unsigned>(Byte(61) & 0xF0) << 4);
}

unsigned EDIDParser::GetHorizentalFrontPorch() const { return Byte(62); }
unsigned EDIDParser::GetHorizentalSyncPulseWidth() const { return Byte(63); }
unsigned EDIDParser::GetVerticalFrontPorch() const { return Byte(64) >> 4; }
unsigned EDIDParser::GetVerticalSyncPulseWidth() const { return Byte(64) & 0x0F; }

unsigned EDIDParser::GetHorizentalAddressableImageSize() const {
  return Byte(66) | (static_cast<unsigned>(Byte(68) & 0xF0) << 4);
}

unsigned EDIDParser::GetHorizentalBorderSize() const { return Byte(69); }
unsigned EDIDParser::GetVerticalBorderSize() const { return Byte(70); }
bool EDIDParser::GetIsInterlacedTimingVideo() const { return (Byte(71) & 0x80) != 0; }

PreferTimingMode::StereoViewingSupport EDIDParser::GetIsStereoVideo() const {
  const uint8_t b = Byte(71);
  int s = ((b >> 6) & 1) * 4 + ((b >> 5) & 1) * 2 + (b & 1);
  if (s == 1) s = 0;
  return static_cast<PreferTimingMode::StereoViewingSupport>(s);
}

PreferTimingMode::SyncSignal EDIDParser::GetSyncSignal() const {
  const uint8_t b = Byte(71);
  const bool bit4 = b & 0x10, bit3 = b & 0x08, bit2 = b & 0x04, bit1 = b & 0x02;
  PreferTimingMode::SyncSignal sync;
  if (!bit4) {
    sync.kind = 0;
    sync.type = bit3 ? 1 : 0;
    sync.serrations = bit2 ? 2 : 1;
    sync.syncOnAllOrVPolarity = bit1 ? 2 : 1;
  } else {
    sync.kind = 1;
    sync.type = bit3 ? 2 : 0;
    if (bit3) {
      sync.syncOnAllOrVPolarity = bit2 ? 2 : 1;
    } else {
      sync.serrations = bit2 ? 2 : 1;
    }
    sync.hPolarity = bit1 ? 2 : 1;
  }
  return sync;
}

std::string EDIDParser::GetDescriptor1() const {
  return kDescriptorOffsets[0] < raw_.size() ? raw_.substr(kDescriptorOffsets[0], kDescriptorSize) : std::string();
}
std::string EDIDParser::GetDescriptor2() const {
  return kDescriptorOffsets[1] < raw_.size() ? raw_.substr(kDescriptorOffsets[1], kDescriptorSize) : std::string();
}
std::string EDIDParser::GetDescriptor3() const {
  return kDescriptorOffsets[2] < raw_.size() ? raw_.substr(kDescriptorOffsets[2], kDescriptorSize) : std::string();
}
std::string EDIDParser::GetDescriptor4() const {
  return kDescriptorOffsets[3] < raw_.size() ? raw_.substr(kDescriptorOffsets[3], kDescriptorSize) : std::string();
}

std::wstring EDIDParser::GetSN() const {
  std::string text;
  for (const std::string& d : {GetDescriptor1(), GetDescriptor2(), GetDescriptor3(), GetDescriptor4()}) {
    if (DescriptorText(d, kTagSerialNumber, text)) return s2ws(text);
  }
  return {};
}

std::wstring EDIDParser::GetModelName() const {
  std::string text, found;
  for (const std::string& d : {GetDescriptor1(), GetDescriptor2(), GetDescriptor3(), GetDescriptor4()}) {
    if (DescriptorText(d, kTagMonitorName, text)) found = text;  // the last name descriptor wins
  }
  return s2ws(found);
}

double EDIDParser::Test10BitsToFloat() const { return TenBitsToFloat(625); }

void EDIDParser::InitVenderMap() {
  venderMap_ = {
      {"AAC", "AcerView"},       {"AOC", "AOC"},
      {"APP", "Apple Computer"}, {"AST", "AST Research"},
      {"CPL", "Compal"},         {"CPQ", "Compaq"},
      {"CTX", "CTX"},            {"DEC", "DEC"},
      {"DEL", "Dell"},           {"DPC", "Delta"},
      {"DWE", "Daewoo"},         {"ENC", "EIZO"},
      {"ELS", "ELSA"},           {"EPI", "Envision"},
      {"FCM", "Funai"},          {"FUJ", "Fujitsu"},
      {"GSM", "LG Electronics"}, {"GWY", "Gateway 2000"},
      {"HEI", "Hyundai"},        {"HIT", "Hitachi"},
      {"HSL", "Hansol"},         {"HTC", "Hitachi / Nissei"},
      {"HWP", "HP"},             {"IBM", "IBM"},
      {"ICL", "Fujitsu ICL"},    {"IVM", "Iiyama"},
      {"KDS", "Korea Data Systems"}, {"MEI", "Panasonic"},
      {"MEL", "Mitsubishi Electronics"}, {"NAN", "Nanao"},
      {"NEC", "NEC"},            {"NOK", "Nokia Data"},
      {"PHL", "Philips"},        {"REL", "Relisys"},
      {"SAM", "Samsung"},        {"SGI", "SGI"},
      {"SNY", "Sony"},           {"SRC", "Shamrock"},
      {"SUN", "Sun Microsystems"}, {"TAT", "Tatung"},
      {"TOS", "Toshiba"},        {"TSB", "Toshiba"},
      {"TDX", "Tandrix"},        {"ZCM", "Zenith"},
  };
}

std::wstring s2ws(const std::string& utf8) { return kalio::platform::Utf8ToWide(utf8); }
