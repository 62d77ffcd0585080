#pragma once

#include <cstdlib>
#include <string>

// A number typed on a command line: decimal, 0x hexadecimal or 0 octal, within [lo, hi], with
// nothing after it.
inline bool ParseNumber(const std::string& text, long lo, long hi, long& out) {
  if (text.empty() || text.size() > 12) return false;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 0);
  if (!end || *end != '\0' || value < lo || value > hi) return false;
  out = value;
  return true;
}
