#pragma once

// Types the scaler operations pass to the hub command library unchanged. Their values are the
// hub library's; this library only carries them.

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

// What OpCalInitOrApply does with a colour space.
enum ColorSpaceOP : int32_t {
  ColorSpaceInit = 0,   // back to the factory calibration
  ColorSpaceApply = 1,  // make it the active one
};

// The gamma presets the scaler keeps tables for.
enum PreSetGamma : int32_t {
  PreSetGamma18 = 0,
  PreSetGamma20 = 1,
  PreSetGamma22 = 2,
  PreSetGamma24 = 3,
  PreSetGamma26 = 4,
  PreSetGamma28 = 5,
};

enum GammaColor : int32_t {
  GammaColorRed = 0,
  GammaColorGreen = 1,
  GammaColorBlue = 2,
};

// The colour mode a matrix belongs to.
enum ColorModeMatrix : int32_t {
  ColorModeSRGB = 0,
  ColorModeAdobeRGB = 1,
  ColorModeDCIP3 = 2,
  ColorModeBT2020 = 3,
  ColorModeNative = 4,
};

enum ColorMatrixType : int32_t {
  ColorMatrixFactory = 0,  // as the monitor left the factory
  ColorMatrixUser = 1,     // as last written (the factory one until then)
};

// How large the scaler's gamma tables are: 256 or 1024 entries of two bytes.
enum ScalarFormat : int32_t {
  ScalarFormat256 = 0,
  ScalarFormat1024 = 1,
};

enum QuillonPatternType : int32_t {
  QuillonPatternOff = 0,
  QuillonPatternSolid = 1,
  QuillonPatternGrayRamp = 2,
  QuillonPatternColorBars = 3,
  QuillonPatternGrid = 4,
};

// Where the hub library gets the curves it writes to the scaler, and where it reports to.
// Empty slots are allowed: without a curve source a write uses the scaler's own curve of the
// preset.
struct CurveCallbackFunctioner {
  // The pre-gamma table (two bytes per entry, high byte first) for a preset.
  std::function<bool(PreSetGamma preset, std::vector<uint8_t>& table)> preGammaCurve;
  // The post-gamma table of one colour for a preset.
  std::function<bool(GammaColor color, PreSetGamma preset, std::vector<uint8_t>& table)> postGammaCurve;
  // Called while a long write runs.
  std::function<void(int done, int total)> progress;
  // The library's diagnostics, one line each.
  std::function<void(const std::string& line)> message;
};
