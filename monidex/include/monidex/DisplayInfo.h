#pragma once

#include <cstdint>
#include <string>

#include "monidex/EDIDParser.h"
#include "monidex/export.h"

// DISPLAYCONFIG_TOPOLOGY_ID of the current display database; -1 when unknown.
using Topology = int32_t;

// Display rotation, numbered as the display configuration numbers it.
enum DisplayRotationType : int32_t {
  DisplayRotationIdentity = 1,
  DisplayRotation90 = 2,
  DisplayRotation180 = 3,
  DisplayRotation270 = 4,
};

// One monitor: where it sits on the desktop, its mode and identity. A snapshot; nothing
// refreshes it after enumeration.
class MONIDEX_API DisplayInfoBase {
 public:
  DisplayInfoBase();
  virtual ~DisplayInfoBase();
  DisplayInfoBase(const DisplayInfoBase& other);
  DisplayInfoBase(DisplayInfoBase&& other) noexcept;
  DisplayInfoBase& operator=(const DisplayInfoBase& other);
  DisplayInfoBase& operator=(DisplayInfoBase&& other) noexcept;

  int positionX = 0;
  int positionY = 0;
  int width = 0;
  int height = 0;
  double refreshRate = 0.0;
  std::wstring modelName;     // EDID monitor name, or "LCD Monitor"
  std::wstring serialNumber;  // EDID serial text, or the BIOS serial number
  int rotation = 0;           // 1 identity, 2 = 90, 3 = 180, 4 = 270 degrees
  int bitsPerPixel = 0;
  bool isPrimary = false;
  EDIDParser edid;
  std::wstring id;            // modelName + "_" + serialNumber
};

// The Windows view of a monitor, with the operations that change its mode.
class MONIDEX_API DisplayInfoWin : public DisplayInfoBase {
 public:
  DisplayInfoWin();
  ~DisplayInfoWin() override;
  DisplayInfoWin(const DisplayInfoWin& other);
  DisplayInfoWin(DisplayInfoWin&& other) noexcept;
  DisplayInfoWin& operator=(const DisplayInfoWin& other);
  DisplayInfoWin& operator=(DisplayInfoWin&& other) noexcept;

  // Each raises the timer resolution, compares the request with the adapter's registry
  // settings (true at once when nothing would change), applies the changed fields and, on
  // success, waits `delayMs` for the monitor to settle. Never retries.
  bool ApplyResolution_Rotation(int width, int height, DisplayRotationType rotation, int delayMs);
  bool ApplyFrequency(double hz, int delayMs);
  bool Apply(DisplayRotationType rotation, int width, int height, double hz, int delayMs);

  int instance = 0;           // the driver instance number at the end of the device id
  int stateFlags = 0;
  int dpiScaleStep = 0;
  int outputTechnology = 0;
  int scaling = 0;
  std::wstring deviceName;    // the adapter's GDI device name, "\\.\DISPLAY1"
  int reserved = 1000;        // carried with the record; nothing reads it
};
