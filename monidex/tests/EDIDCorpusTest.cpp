// Every getter against the fields an independent parser read from 180 EDIDs written by display
// makers. Where the library's own formulas differ from the EDID standard (gamma rounding, the
// last name descriptor winning) the expectation follows the library.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "Corpus.h"
#include "kalio/platform/text.h"
#include "monidex/EDIDParser.h"

namespace {

using nlohmann::json;

std::wstring Hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", value);
  return kalio::platform::Utf8ToWide(text);
}

double GammaOf(int byte) {
  if (byte == 0xFF) return 0.0;
  return static_cast<int>(std::floor((byte / 256.0 * 2.54 + 1.0) * 10.0 + 0.5)) / 10.0;
}

TEST(EDIDCorpus, EveryGetterAgreesWithTheIndependentReading) {
  const std::vector<CorpusEntry> corpus = LoadCorpus(KALIO_EDID_CORPUS);
  ASSERT_EQ(corpus.size(), 180u);
  int invalidTexts = 0;
  for (const CorpusEntry& entry : corpus) {
    const json& e = entry.expected;
    SCOPED_TRACE(e["file"].get<std::string>());
    ASSERT_EQ(entry.raw.size(), e["size_bytes"].get<size_t>());
    EDIDParser p;
    p.SetRaw(entry.raw);

    EXPECT_EQ(p.GetVenderCode(), kalio::platform::Utf8ToWide(e["manufacturer_id"]));
    EXPECT_EQ(p.GetProductCode(), Hex(e["product_code"].get<unsigned>()));
    EXPECT_EQ(p.GetIDSerialNumber(), static_cast<int32_t>(e["serial_number"].get<uint32_t>()));
    EXPECT_EQ(p.GetWeekOfManufacture(), std::to_wstring(e["week_byte"].get<int>()));
    EXPECT_EQ(p.GetYearOfManufacture(), std::to_wstring(e["year"].get<int>()));
    EXPECT_EQ(p.GetEDIDVersion(), std::to_wstring(e["edid_version"].get<int>()));
    EXPECT_EQ(p.GetEDIDRevision(), std::to_wstring(e["edid_revision"].get<int>()));
    EXPECT_EQ(p.GetHorizentalScreenSize(), e["h_size_cm"].get<unsigned>());
    EXPECT_EQ(p.GetVerticalScreenSize(), e["v_size_cm"].get<unsigned>());
    EXPECT_DOUBLE_EQ(p.GetGamma(), GammaOf(e["gamma_byte"].get<int>()));

    const json& c = e["chromaticity_10bit"];
    EXPECT_DOUBLE_EQ(p.GetRed_x(), c["red_x"].get<int>() / 1024.0);
    EXPECT_DOUBLE_EQ(p.GetRed_y(), c["red_y"].get<int>() / 1024.0);
    EXPECT_DOUBLE_EQ(p.GetGreen_x(), c["green_x"].get<int>() / 1024.0);
    EXPECT_DOUBLE_EQ(p.GetGreen_y(), c["green_y"].get<int>() / 1024.0);
    EXPECT_DOUBLE_EQ(p.GetBlue_x(), c["blue_x"].get<int>() / 1024.0);
    EXPECT_DOUBLE_EQ(p.GetBlue_y(), c["blue_y"].get<int>() / 1024.0);
    EXPECT_DOUBLE_EQ(p.GetWhite_x(), c["white_x"].get<int>() / 1024.0);
    EXPECT_DOUBLE_EQ(p.GetWhite_y(), c["white_y"].get<int>() / 1024.0);

    // The timing getters read the first slot; it holds the first detailed timing in all but
    // three blobs, whose first slot is a display descriptor with a zero pixel clock.
    const json& dtd = e["first_dtd"];
    if (!dtd.is_null() && dtd["offset"] == 54) {
      EXPECT_DOUBLE_EQ(p.GetPixelClock(), dtd["pixel_clock_10khz"].get<int>() / 100.0);
      EXPECT_EQ(p.GetResolutionX(), dtd["h_active"].get<uint64_t>());
      EXPECT_EQ(p.GetResolutionY(), dtd["v_active"].get<uint64_t>());
      EXPECT_EQ(p.GetHorizentalAddressableVideo(), dtd["h_active"].get<unsigned>());
      EXPECT_EQ(p.GetVerticalAddressableVideo(), dtd["v_active"].get<unsigned>());
    } else {
      EXPECT_EQ(p.GetPixelClock(), 0.0);
    }
    EXPECT_EQ(p.GetIsInterlacedTimingVideo(), (e["byte71"].get<int>() & 0x80) != 0);

    // Texts: the payload up to the first line feed, last name and first serial.
    const json& names = e["monitor_names"];
    const json& serials = e["serial_texts"];
    const std::string nameBytes = names.empty() ? "" : FromHex(names.back()["hex"]);
    const std::string serialBytes = serials.empty() ? "" : FromHex(serials.front()["hex"]);
    EXPECT_EQ(p.GetModelName(), s2ws(nameBytes));
    EXPECT_EQ(p.GetSN(), s2ws(serialBytes));
    if (!names.empty() && names.back()["utf8"].is_string()) {
      EXPECT_EQ(p.GetModelName(), kalio::platform::Utf8ToWide(names.back()["utf8"]));
    }
    if (!names.empty() && names.back()["utf8"].is_null()) {
      ++invalidTexts;
      EXPECT_NE(p.GetModelName().find(L'\uFFFD'), std::wstring::npos);
    }
    if (!serials.empty() && serials.front()["utf8"].is_null()) {
      ++invalidTexts;
      EXPECT_NE(p.GetSN().find(L'\uFFFD'), std::wstring::npos);
    }
  }
  EXPECT_GT(invalidTexts, 0) << "the corpus is meant to hold descriptor texts that are not UTF-8";
}

}  // namespace
