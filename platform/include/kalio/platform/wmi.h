#pragma once

#include <string>

#include "kalio/platform/export.h"

namespace kalio::platform {

// Windows Management Instrumentation, through COM.
class KALIO_PLATFORM_API Wmi {
 public:
  virtual ~Wmi();

  // "SELECT * FROM Win32_Bios" in ROOT\CIMV2, property "SerialNumber" of the first object,
  // turned into text. False (and `serial` untouched) on any failure.
  virtual bool BiosSerialNumber(std::wstring& serial) = 0;
};

}  // namespace kalio::platform
