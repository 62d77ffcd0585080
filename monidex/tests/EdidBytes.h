#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

// A 128-byte EDID base block with the header set and chosen bytes filled in, for building the
// one case a test is about.
inline std::string EdidWith(std::initializer_list<std::pair<size_t, uint8_t>> bytes) {
  std::string raw(128, '\0');
  const char header[8] = {0, '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', 0};
  raw.replace(0, 8, header, 8);
  for (const auto& [offset, value] : bytes) raw[offset] = static_cast<char>(value);
  return raw;
}

// Puts a display descriptor with `tag` and `text` (copied as given, up to 13 bytes) at `offset`.
inline void PutDescriptor(std::string& raw, size_t offset, uint8_t tag, const std::string& text) {
  raw.replace(offset, 18, std::string(18, '\0'));
  raw[offset + 3] = static_cast<char>(tag);
  raw.replace(offset + 5, text.size() > 13 ? 13 : text.size(), text.substr(0, 13));
}
