#include <gtest/gtest.h>

#include "kalio/platform/text.h"

namespace kp = kalio::platform;

namespace {

struct DecodeCase {
  const char* name;
  std::string utf8;
  std::u32string expected;
};

std::u32string Wide32(const std::wstring& wide) {
  std::u32string out;
  for (size_t i = 0; i < wide.size(); ++i) {
    char32_t c = static_cast<char32_t>(wide[i]);
    if (sizeof(wchar_t) == 2) {
      c &= 0xFFFF;
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size()) {
        c = 0x10000 + ((c - 0xD800) << 10) + ((static_cast<char32_t>(wide[++i]) & 0xFFFF) - 0xDC00);
      }
    }
    out.push_back(c);
  }
  return out;
}

TEST(Utf8ToWide, DecodesWellFormedTextAndReplacesEachIllFormedSubpartOnce) {
  const DecodeCase cases[] = {
      {"ascii", "QA520", U"QA520"},
      {"two-byte", "Gr\xC3\xBC\xC3\x9F" "e", U"Gr\u00FC\u00DFe"},
      {"three-byte", "\xE2\x82\xAC", U"\u20AC"},
      {"four-byte", "\xF0\x9F\x96\xA5", U"\U0001F5A5"},
      {"lone continuation", "A\x80" "B", U"A\uFFFDB"},
      {"latin-1 byte", "Caf\xE9", U"Caf\uFFFD"},
      {"truncated three-byte", "\xE2\x82" "A", U"\uFFFDA"},
      {"truncated at end", "A\xF0\x9F\x96", U"A\uFFFD"},
      {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"overlong three-byte", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"invalid lead", "\xFF\xFE", U"\uFFFD\uFFFD"},
      {"embedded zero", std::string("A\0B", 3), std::u32string(U"A\0B", 3)},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(Wide32(kp::Utf8ToWide(c.utf8)), c.expected) << c.name;
  }
}

TEST(WideToUtf8, RoundTripsEveryPlane) {
  const std::string text = "QA530U \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x96\xA5";
  EXPECT_EQ(kp::WideToUtf8(kp::Utf8ToWide(text)), text);
}

}  // namespace
