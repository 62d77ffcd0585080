#pragma once

// How the control sets turn a Get VCP reply (current = SH:SL, maximum = MH:ML) into their
// typed values.

#include <cstdint>

namespace lumictl {

inline int HighByte(int value) { return (value >> 8) & 0xFF; }
inline int LowByte(int value) { return value & 0xFF; }

// A frequency reply: 32 bits MH:ML:SH:SL when the maximum carries upper bytes (MH differs from
// ML, or ML is neither 0x00 nor 0xFF), else the 16 bits SH:SL.
inline float Frequency(int current, int maximum) {
  const uint32_t sl = static_cast<uint32_t>(LowByte(current));
  const uint32_t sh = static_cast<uint32_t>(HighByte(current));
  const uint32_t ml = static_cast<uint32_t>(LowByte(maximum));
  const uint32_t mh = static_cast<uint32_t>(HighByte(maximum));
  const bool wide = mh != ml || (ml != 0x00 && ml != 0xFF);
  const uint32_t value = wide ? (mh << 24) | (ml << 16) | (sh << 8) | sl : (sh << 8) | sl;
  return static_cast<float>(value);
}

// 120 is gamma 2.2.
inline float Gamma(int current) { return static_cast<float>(current) * 0.01f + 1.0f; }

// The controller number of a Display Controller ID reply: MH:ML:SH (SL is the maker).
inline int ControllerNumber(int current, int maximum) {
  return (HighByte(maximum) << 16) | (LowByte(maximum) << 8) | HighByte(current);
}

}  // namespace lumictl
