#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The real-EDID corpus: every blob with the fields read from it by an independent parser.
struct CorpusEntry {
  nlohmann::json expected;
  std::string raw;
};

inline std::vector<CorpusEntry> LoadCorpus(const std::string& folder) {
  std::vector<CorpusEntry> entries;
  std::ifstream lines(folder + "/expected.jsonl");
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    CorpusEntry entry;
    entry.expected = nlohmann::json::parse(line);
    std::ifstream blob(folder + "/blobs/" + entry.expected["file"].get<std::string>(), std::ios::binary);
    std::stringstream bytes;
    bytes << blob.rdbuf();
    entry.raw = bytes.str();
    entries.push_back(std::move(entry));
  }
  return entries;
}

// The bytes of a hex string ("4b414c" -> "KAL").
inline std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}
