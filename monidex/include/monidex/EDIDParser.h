#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "monidex/PreferTimingMode.h"
#include "monidex/export.h"

// One monitor's raw EDID and the answers read from it. Safe with any bytes: text getters give
// an empty text where the text would lie past the end, numeric getters read missing bytes as 0,
// and ill-formed UTF-8 in descriptor texts decodes to U+FFFD.
class MONIDEX_API EDIDParser {
 public:
  EDIDParser();
  ~EDIDParser();
  EDIDParser(const EDIDParser& other);
  EDIDParser(EDIDParser&& other) noexcept;
  EDIDParser& operator=(const EDIDParser& other);
  EDIDParser& operator=(EDIDParser&& other) noexcept;

  void SetRaw(const std::string& raw);
  std::string GetRaw() const;

  std::wstring GetVenderCode() const;
  std::wstring GetProductCode() const;
  int32_t GetIDSerialNumber() const;
  std::wstring GetWeekOfManufacture() const;
  std::wstring GetYearOfManufacture() const;
  std::wstring GetEDIDVersion() const;
  std::wstring GetEDIDRevision() const;
  unsigned GetHorizentalScreenSize() const;
  unsigned GetVerticalScreenSize() const;
  double GetGamma() const;

  double GetRed_x() const;
  double GetRed_y() const;
  double GetGreen_x() const;
  double GetGreen_y() const;
  double GetBlue_x() const;
  double GetBlue_y() const;
  double GetWhite_x() const;
  double GetWhite_y() const;

  uint64_t GetResolutionX() const;
  uint64_t GetResolutionY() const;
  double GetPixelClock() const;
  unsigned GetHorizentalAddressableVideo() const;
  unsigned GetVerticalAddressableVideo() const;
  unsigned GetHorizentalFrontPorch() const;
  unsigned GetHorizentalSyncPulseWidth() const;
  unsigned GetVerticalFrontPorch() const;
  unsigned GetVerticalSyncPulseWidth() const;
  unsigned GetHorizentalAddressableImageSize() const;
  unsigned GetHorizentalBorderSize() const;
  unsigned GetVerticalBorderSize() const;
  bool GetIsInterlacedTimingVideo() const;
  PreferTimingMode::StereoViewingSupport GetIsStereoVideo() const;
  PreferTimingMode::SyncSignal GetSyncSignal() const;

  std::wstring GetSN() const;
  std::wstring GetModelName() const;

  double Test10BitsToFloat() const;

 private:
  void InitVenderMap();
  std::string GetDescriptor1() const;
  std::string GetDescriptor2() const;
  std::string GetDescriptor3() const;
  std::string GetDescriptor4() const;
  uint8_t Byte(size_t offset) const;
  double Chromaticity(size_t highByte, size_t lowByte, int shift) const;

  std::map<std::string, std::string> venderMap_;
  std::string raw_;
};

// UTF-8 to wide text; ill-formed sequences become U+FFFD.
MONIDEX_API std::wstring s2ws(const std::string& utf8);
