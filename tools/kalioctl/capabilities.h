#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What an MCCS capability string says, as far as the tool shows it.
struct Capabilities {
  std::string model;
  std::string mccsVersion;
  // Each supported VCP code with the values it lists (empty for continuous features).
  std::map<uint8_t, std::vector<uint16_t>> vcp;
};

// Reads a capability string such as "(prot(monitor)model(QA520)vcp(10 12 14(01 05))mccs_ver(2.2))".
// False when it is malformed (unbalanced parentheses, a code that is no hex byte); `out` then
// holds what was read before the fault.
bool ParseCapabilities(const std::string& text, Capabilities& out);
