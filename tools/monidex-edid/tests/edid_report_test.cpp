#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Corpus.h"
#include "edid_report.h"

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(EdidReport, BinaryAndHexTextOfEveryCorpusBlobGiveTheSameReport) {
  const std::vector<CorpusEntry> corpus = LoadCorpus(KALIO_EDID_CORPUS);
  ASSERT_FALSE(corpus.empty());
  for (const CorpusEntry& entry : corpus) {
    const std::string file = entry.expected["file"];
    SCOPED_TRACE(file);
    std::string fromBinary, fromText, error;
    ASSERT_TRUE(DecodeEdidFile(entry.raw, fromBinary, error)) << error;
    const std::string dump = std::string(KALIO_EDID_CORPUS) + "/edid-decode/" + file.substr(0, file.size() - 4) + ".txt";
    ASSERT_TRUE(DecodeEdidFile(ReadText(dump), fromText, error)) << error;
    EXPECT_EQ(fromBinary, entry.raw);
    EXPECT_EQ(fromText, entry.raw);

    const auto report = EdidReport(fromText);
    EXPECT_EQ(report["VenderCode"].get<std::string>(), entry.expected["manufacturer_id"].get<std::string>());
    EXPECT_EQ(report["IDSerialNumber"], static_cast<int32_t>(entry.expected["serial_number"].get<uint32_t>()));
    EXPECT_EQ(report["EDIDRevision"], std::to_string(entry.expected["edid_revision"].get<int>()));
    const auto& names = entry.expected["monitor_names"];
    if (!names.empty() && names.back()["utf8"].is_string()) {
      EXPECT_EQ(report["ModelName"].get<std::string>(), names.back()["utf8"].get<std::string>());
    }
    EXPECT_TRUE(report["Gamma"].is_number());
    EXPECT_TRUE(report["IsStereoVideo"].is_number());
    EXPECT_TRUE(report["SyncSignal"]["hPolarity"].is_number());
  }
}

TEST(EdidReport, UnusableContentIsRefusedWithAReason) {
  const struct {
    const char* what;
    std::string content;
    const char* error;
  } cases[] = {
      {"empty", "", "empty file"},
      {"prose", "monitor settings\nbrightness 50\n", "not an EDID"},
      {"binary without header", std::string(128, '\x01'), "not an EDID"},
      {"hex of something else", "01 02 03 04\n", "not an EDID"},
  };
  for (const auto& c : cases) {
    std::string edid, error;
    EXPECT_FALSE(DecodeEdidFile(c.content, edid, error)) << c.what;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
  }
}

TEST(EdidReport, HexDumpsWithAddressesAndPrefixesAreRead) {
  const std::string dump =
      "00000000: 00ff ffff ffff ff00 2c2c 0052 0100 0000\n"
      "00000010: 0122 0104\n";
  std::string edid, error;
  ASSERT_TRUE(DecodeEdidFile(dump, edid, error)) << error;
  EXPECT_EQ(EdidReport(edid)["VenderCode"], "KAL");
  ASSERT_TRUE(DecodeEdidFile("0x00 0xff 0xff 0xff 0xff 0xff 0xff 0x00 0x2c 0x2c", edid, error)) << error;
  EXPECT_EQ(edid.size(), 10u);
}

}  // namespace
