#include "edid_report.h"

#include <cctype>
#include <sstream>

#include "kalio/platform/text.h"
#include "monidex/EDIDParser.h"

namespace {

const std::string kHeader("\x00\xFF\xFF\xFF\xFF\xFF\xFF\x00", 8);

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes of one line of hex text, or false when the line is anything else. An address
// column ("00000010:") and "0x" prefixes are allowed.
bool HexLine(std::string line, std::string& bytes) {
  const size_t colon = line.find(':');
  if (colon != std::string::npos) line = line.substr(colon + 1);
  std::istringstream words(line);
  std::string word;
  bool any = false;
  while (words >> word) {
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) word = word.substr(2);
    if (word.size() % 2 != 0) return false;
    for (size_t i = 0; i < word.size(); i += 2) {
      const int hi = HexValue(word[i]);
      const int lo = HexValue(word[i + 1]);
      if (hi < 0 || lo < 0) return false;
      bytes.push_back(static_cast<char>(hi << 4 | lo));
    }
    any = true;
  }
  return any;
}

std::string Utf8(const std::wstring& text) { return kalio::platform::WideToUtf8(text); }

}  // namespace

bool DecodeEdidFile(const std::string& content, std::string& edid, std::string& error) {
  if (content.empty()) {
    error = "empty file";
    return false;
  }
  if (content.compare(0, kHeader.size(), kHeader) == 0) {
    edid = content;
    return true;
  }
  // Hex text: the first block of lines made only of hex bytes.
  std::string bytes;
  std::istringstream lines(content);
  std::string line;
  bool inBlock = false;
  while (std::getline(lines, line)) {
    std::string lineBytes;
    if (HexLine(line, lineBytes)) {
      bytes += lineBytes;
      inBlock = true;
    } else if (inBlock && line.find_first_not_of(" \t\r") != std::string::npos) {
      break;
    }
  }
  if (bytes.compare(0, kHeader.size(), kHeader) != 0) {
    error = "not an EDID: no 00 FF FF FF FF FF FF 00 header in binary or hex form";
    return false;
  }
  edid = bytes;
  return true;
}

nlohmann::ordered_json EdidReport(const std::string& edid) {
  EDIDParser p;
  p.SetRaw(edid);
  const PreferTimingMode::SyncSignal sync = p.GetSyncSignal();
  nlohmann::ordered_json j;
  j["VenderCode"] = Utf8(p.GetVenderCode());
  j["ProductCode"] = Utf8(p.GetProductCode());
  j["IDSerialNumber"] = p.GetIDSerialNumber();
  j["WeekOfManufacture"] = Utf8(p.GetWeekOfManufacture());
  j["YearOfManufacture"] = Utf8(p.GetYearOfManufacture());
  j["EDIDVersion"] = Utf8(p.GetEDIDVersion());
  j["EDIDRevision"] = Utf8(p.GetEDIDRevision());
  j["HorizentalScreenSize"] = p.GetHorizentalScreenSize();
  j["VerticalScreenSize"] = p.GetVerticalScreenSize();
  j["Gamma"] = p.GetGamma();
  j["Red_x"] = p.GetRed_x();
  j["Red_y"] = p.GetRed_y();
  j["Green_x"] = p.GetGreen_x();
  j["Green_y"] = p.GetGreen_y();
  j["Blue_x"] = p.GetBlue_x();
  j["Blue_y"] = p.GetBlue_y();
  j["White_x"] = p.GetWhite_x();
  j["White_y"] = p.GetWhite_y();
  j["ResolutionX"] = p.GetResolutionX();
  j["ResolutionY"] = p.GetResolutionY();
  j["PixelClock"] = p.GetPixelClock();
  j["HorizentalAddressableVideo"] = p.GetHorizentalAddressableVideo();
  j["VerticalAddressableVideo"] = p.GetVerticalAddressableVideo();
  j["HorizentalFrontPorch"] = p.GetHorizentalFrontPorch();
  j["HorizentalSyncPulseWidth"] = p.GetHorizentalSyncPulseWidth();
  j["VerticalFrontPorch"] = p.GetVerticalFrontPorch();
  j["VerticalSyncPulseWidth"] = p.GetVerticalSyncPulseWidth();
  j["HorizentalAddressableImageSize"] = p.GetHorizentalAddressableImageSize();
  j["HorizentalBorderSize"] = p.GetHorizentalBorderSize();
  j["VerticalBorderSize"] = p.GetVerticalBorderSize();
  j["IsInterlacedTimingVideo"] = p.GetIsInterlacedTimingVideo();
  j["IsStereoVideo"] = static_cast<int>(p.GetIsStereoVideo());
  j["SyncSignal"] = {{"kind", sync.kind},
                     {"type", sync.type},
                     {"serrations", sync.serrations},
                     {"syncOnAllOrVPolarity", sync.syncOnAllOrVPolarity},
                     {"hPolarity", sync.hPolarity}};
  j["SN"] = Utf8(p.GetSN());
  j["ModelName"] = Utf8(p.GetModelName());
  return j;
}
