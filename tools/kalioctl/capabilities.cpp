#include "capabilities.h"

#include <cctype>

namespace {

bool IsHex(const std::string& token) {
  if (token.empty() || token.size() > 4) return false;
  for (char c : token) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// The text between the parentheses that open at `open`, and the position after the closing one;
// false when they never close.
bool Group(const std::string& text, size_t open, std::string& inner, size_t& after) {
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && --depth == 0) {
      inner = text.substr(open + 1, i - open - 1);
      after = i + 1;
      return true;
    }
  }
  return false;
}

// "10 12 14(01 04 05) 60(0F 11)": codes, each optionally followed by its values.
bool ParseVcpList(const std::string& list, std::map<uint8_t, std::vector<uint16_t>>& out) {
  size_t i = 0;
  while (i < list.size()) {
    if (std::isspace(static_cast<unsigned char>(list[i]))) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < list.size() && std::isxdigit(static_cast<unsigned char>(list[end]))) ++end;
    const std::string code = list.substr(i, end - i);
    if (code.size() != 2) return false;
    std::vector<uint16_t>& values = out[static_cast<uint8_t>(std::stoul(code, nullptr, 16))];
    i = end;
    if (i < list.size() && list[i] == '(') {
      std::string inner;
      size_t after = 0;
      if (!Group(list, i, inner, after)) return false;
      size_t v = 0;
      while (v < inner.size()) {
        if (std::isspace(static_cast<unsigned char>(inner[v]))) {
          ++v;
          continue;
        }
        size_t vend = v;
        while (vend < inner.size() && !std::isspace(static_cast<unsigned char>(inner[vend]))) ++vend;
        const std::string token = inner.substr(v, vend - v);
        if (!IsHex(token)) return false;
        values.push_back(static_cast<uint16_t>(std::stoul(token, nullptr, 16)));
        v = vend;
      }
      i = after;
    } else if (i < list.size() && !std::isspace(static_cast<unsigned char>(list[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool ParseCapabilities(const std::string& text, Capabilities& out) {
  out = Capabilities{};
  const size_t start = text.find('(');
  std::string body;
  size_t after = 0;
  if (start == std::string::npos || !Group(text, start, body, after)) return false;
  size_t i = 0;
  while (i < body.size()) {
    const size_t open = body.find('(', i);
    if (open == std::string::npos) break;
    std::string name = body.substr(i, open - i);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front()))) name.erase(0, 1);
    std::string inner;
    if (!Group(body, open, inner, i)) return false;
    if (name == "model") out.model = inner;
    if (name == "mccs_ver") out.mccsVersion = inner;
    if (name == "vcp" && !ParseVcpList(inner, out.vcp)) return false;
  }
  return true;
}
