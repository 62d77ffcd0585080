#include <gtest/gtest.h>

#include "EdidBytes.h"
#include "monidex/EDIDParser.h"

using namespace std::string_literals;

namespace {

EDIDParser Parse(const std::string& raw) {
  EDIDParser p;
  p.SetRaw(raw);
  return p;
}

TEST(EDIDParser, IdentityDateAndSizeFields) {
  const struct {
    const char* what;
    std::string raw;
    std::wstring (EDIDParser::*getter)() const;
    std::wstring expected;
  } texts[] = {
      {"product code 0x1280", EdidWith({{10, 0x80}, {11, 0x12}}), &EDIDParser::GetProductCode, L"1280"},
      {"product code without leading zeros", EdidWith({{10, 0x0F}, {11, 0x00}}), &EDIDParser::GetProductCode, L"F"},
      {"product code zero", EdidWith({}), &EDIDParser::GetProductCode, L"0"},
      {"vendor KAL", EdidWith({{8, 0x2C}, {9, 0x2C}}), &EDIDParser::GetVenderCode, L"KAL"},
      {"vendor of zero bytes", EdidWith({}), &EDIDParser::GetVenderCode, L"@@@"},
      {"week 255", EdidWith({{16, 255}}), &EDIDParser::GetWeekOfManufacture, L"255"},
      {"year byte 30", EdidWith({{17, 30}}), &EDIDParser::GetYearOfManufacture, L"2020"},
      {"version", EdidWith({{18, 1}}), &EDIDParser::GetEDIDVersion, L"1"},
      {"revision 9 (not in the standard)", EdidWith({{19, 9}}), &EDIDParser::GetEDIDRevision, L"9"},
  };
  for (const auto& c : texts) EXPECT_EQ((Parse(c.raw).*c.getter)(), c.expected) << c.what;

  const EDIDParser p = Parse(EdidWith({{12, 0x01}, {13, 0x02}, {14, 0x03}, {15, 0x84}, {21, 160}, {22, 90}}));
  EXPECT_EQ(p.GetIDSerialNumber(), static_cast<int32_t>(0x84030201u));
  EXPECT_EQ(p.GetHorizentalScreenSize(), 160u);
  EXPECT_EQ(p.GetVerticalScreenSize(), 90u);
}

TEST(EDIDParser, GammaAndChromaticity) {
  const struct {
    uint8_t byte;
    double gamma;
  } gammas[] = {{0x78, 2.2}, {0xFF, 0.0}, {0x00, 1.0}, {0xDC, 3.2}, {0x8C, 2.4}};
  for (const auto& g : gammas) EXPECT_DOUBLE_EQ(Parse(EdidWith({{23, g.byte}})).GetGamma(), g.gamma) << int(g.byte);

  // Red x = 0b1010111100 / 1024, white y = 0b0101010111 / 1024.
  const EDIDParser p = Parse(EdidWith({{25, 0x00}, {26, 0x03}, {27, 0xAF}, {34, 0x55}}));
  EXPECT_DOUBLE_EQ(p.GetRed_x(), 0x2BC / 1024.0);
  EXPECT_DOUBLE_EQ(p.GetWhite_y(), 0x157 / 1024.0);
  EXPECT_DOUBLE_EQ(p.GetRed_y(), 0.0);
  EXPECT_DOUBLE_EQ(p.Test10BitsToFloat(), 0.6103515625);
}

TEST(EDIDParser, PreferredTiming) {
  // 1920 x 1080, 148.5 MHz, porches and sync 88/44/4/5, 510 mm image width.
  const EDIDParser p = Parse(EdidWith({{54, 0x02}, {55, 0x3A}, {56, 0x80}, {58, 0x70}, {59, 0x38}, {61, 0x40},
                                       {62, 0x58}, {63, 0x2C}, {64, 0x45}, {66, 0xFE}, {68, 0x10}, {69, 3}, {70, 4}}));
  EXPECT_EQ(p.GetResolutionX(), 1920u);
  EXPECT_EQ(p.GetResolutionY(), 1080u);
  EXPECT_EQ(p.GetHorizentalAddressableVideo(), 1920u);
  EXPECT_EQ(p.GetVerticalAddressableVideo(), 1080u);
  EXPECT_DOUBLE_EQ(p.GetPixelClock(), 148.50);
  EXPECT_EQ(p.GetHorizentalFrontPorch(), 88u);
  EXPECT_EQ(p.GetHorizentalSyncPulseWidth(), 44u);
  EXPECT_EQ(p.GetVerticalFrontPorch(), 4u);
  EXPECT_EQ(p.GetVerticalSyncPulseWidth(), 5u);
  EXPECT_EQ(p.GetHorizentalAddressableImageSize(), 0x1FEu);
  EXPECT_EQ(p.GetHorizentalBorderSize(), 3u);
  EXPECT_EQ(p.GetVerticalBorderSize(), 4u);
}

TEST(EDIDParser, FlagsByteGivesInterlaceStereoAndSync) {
  const struct {
    uint8_t flags;
    bool interlaced;
    PreferTimingMode::StereoViewingSupport stereo;
    PreferTimingMode::SyncSignal sync;  // kind, type, serrations, syncOnAllOrVPolarity, hPolarity
  } cases[] = {
      {0x1E, false, PreferTimingMode::NormalDisplay, {1, 2, 0, 2, 2}},       // digital separate, +v +h
      {0x18, false, PreferTimingMode::NormalDisplay, {1, 2, 0, 1, 1}},       // digital separate, -v -h
      {0x12, false, PreferTimingMode::NormalDisplay, {1, 0, 1, 0, 2}},       // digital composite, +h
      {0x14, false, PreferTimingMode::NormalDisplay, {1, 0, 2, 0, 1}},       // digital composite, serrated
      {0x00, false, PreferTimingMode::NormalDisplay, {0, 0, 1, 1, 0}},       // analog composite, green only
      {0x0E, false, PreferTimingMode::NormalDisplay, {0, 1, 2, 2, 0}},       // bipolar analog, serrated, RGB
      {0x01, false, PreferTimingMode::NormalDisplay, {0, 0, 1, 1, 0}},       // stereo 1 reads as normal
      {0x20, false, PreferTimingMode::FieldSequentialRight, {0, 0, 1, 1, 0}},
      {0x21, false, PreferTimingMode::TwoWayInterleavedRight, {0, 0, 1, 1, 0}},
      {0x40, false, PreferTimingMode::FieldSequentialLeft, {0, 0, 1, 1, 0}},
      {0x41, false, PreferTimingMode::TwoWayInterleavedLeft, {0, 0, 1, 1, 0}},
      {0x60, false, PreferTimingMode::FourWayInterleaved, {0, 0, 1, 1, 0}},
      {0xE1, true, PreferTimingMode::SideBySideInterleaved, {0, 0, 1, 1, 0}},
  };
  for (const auto& c : cases) {
    const EDIDParser p = Parse(EdidWith({{71, c.flags}}));
    const PreferTimingMode::SyncSignal s = p.GetSyncSignal();
    SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << int(c.flags));
    EXPECT_EQ(p.GetIsInterlacedTimingVideo(), c.interlaced);
    EXPECT_EQ(p.GetIsStereoVideo(), c.stereo);
    EXPECT_EQ(s.kind, c.sync.kind);
    EXPECT_EQ(s.type, c.sync.type);
    EXPECT_EQ(s.serrations, c.sync.serrations);
    EXPECT_EQ(s.syncOnAllOrVPolarity, c.sync.syncOnAllOrVPolarity);
    EXPECT_EQ(s.hPolarity, c.sync.hPolarity);
  }
}

TEST(EDIDParser, DescriptorTexts) {
  const struct {
    const char* what;
    std::vector<std::tuple<size_t, uint8_t, std::string>> descriptors;
    std::wstring model;
    std::wstring serial;
  } cases[] = {
      {"model name cut at the line feed", {{90, 0xFC, "QA520QC\n     "}}, L"QA520QC", L""},
      {"padding without a line feed is kept", {{90, 0xFC, "QA520        "}}, L"QA520        ", L""},
      {"thirteen characters, no terminator", {{90, 0xFC, "ABCDEFGHIJKLM"}}, L"ABCDEFGHIJKLM", L""},
      {"the last name wins", {{72, 0xFC, "FIRST\n"}, {108, 0xFC, "SECOND\n"}}, L"SECOND", L""},
      {"the first serial wins", {{72, 0xFF, "SN-1\n"}, {90, 0xFF, "SN-2\n"}}, L"", L"SN-1"},
      {"empty name text", {{90, 0xFC, "\n"}}, L"", L""},
      {"ill-formed UTF-8 becomes U+FFFD", {{90, 0xFC, "Caf\xE9\n"}}, L"Caf\uFFFD", L""},
      {"well-formed UTF-8 is decoded", {{108, 0xFF, "N\xC2\xB0" "42\n"}}, L"", L"N\u00B042"},
  };
  for (const auto& c : cases) {
    std::string raw = EdidWith({});
    for (const auto& [offset, tag, text] : c.descriptors) PutDescriptor(raw, offset, tag, text);
    const EDIDParser p = Parse(raw);
    EXPECT_EQ(p.GetModelName(), c.model) << c.what;
    EXPECT_EQ(p.GetSN(), c.serial) << c.what;
  }
}

TEST(EDIDParser, DetailedTimingIsNeverReadAsText) {
  // A timing whose horizontal blanking low byte happens to be 0xFF (byte 3 of the descriptor)
  // and 0xFC: its bytes are no serial number and no name.
  std::string raw = EdidWith({{54, 0x02}, {55, 0x3A}, {57, 0xFF}, {72, 0x01}, {73, 0x1D}, {75, 0xFC}});
  PutDescriptor(raw, 108, 0xFF, "REAL-SN\n");
  const EDIDParser p = Parse(raw);
  EXPECT_EQ(p.GetSN(), L"REAL-SN");
  EXPECT_EQ(p.GetModelName(), L"");
}

TEST(EDIDParser, ShortOrEmptyRawNeverFails) {
  for (size_t length : {0, 1, 20, 60, 95, 100, 113, 127}) {
    std::string raw = EdidWith({{23, 0x78}, {71, 0x1E}});
    PutDescriptor(raw, 90, 0xFC, "QA520\n");
    PutDescriptor(raw, 108, 0xFF, "KAL52000001\n");
    raw.resize(length);
    const EDIDParser p = Parse(raw);
    SCOPED_TRACE(length);
    EXPECT_EQ(p.GetRaw(), raw);
    (void)p.GetVenderCode();
    (void)p.GetSyncSignal();
    EXPECT_EQ(p.GetGamma(), length > 23 ? 2.2 : 1.0);
    EXPECT_EQ(p.GetModelName(), length >= 100 ? L"QA520" : (length > 95 ? L"QA520"s.substr(0, length - 95) : L""));
    EXPECT_EQ(p.GetSN(), length > 113 ? L"KAL52000001"s.substr(0, length - 113) : L"");
  }
}

TEST(EDIDParser, CopiesAndMovesCarryTheRawBytes) {
  EDIDParser a = Parse(EdidWith({{18, 1}, {19, 4}}));
  EDIDParser b(a);
  EXPECT_EQ(b.GetEDIDRevision(), L"4");
  EDIDParser c(std::move(a));
  EXPECT_EQ(c.GetRaw(), b.GetRaw());
  EDIDParser d;
  d = c;
  EXPECT_EQ(d.GetRaw(), b.GetRaw());
}

}  // namespace
