#pragma once

#include <ctime>
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kalio/platform/export.h"

namespace kalio::sim {

class Machine;

// The USB hub of one simulated monitor and the scaler behind it, as the maker's hub channel
// reaches them. The scaler keeps what a client writes (device open, calibration mode and time
// stamps, gamma tables, colour matrices, uniformity grid and gains, test pattern, OSD lock) in
// the machine's state ("hubs" section, one entry per display number), so a later read, another
// process or `kalio-sim show` sees it. Every request takes the monitor's DDC/CI reply delay;
// requests fail while the monitor's "fail everything" fault is on. Operations other than
// Open, IsConnected and Version need the device open. Arguments out of range are refused with a
// log line. Cheap to create; holds no state of its own.
//
// Numbering (the hub command library's): colour spaces 0 to 7; gamma presets 0 to 5 (1.8, 2.0,
// 2.2, 2.4, 2.6, 2.8); colours 0 red, 1 green, 2 blue; matrix modes 0 sRGB, 1 AdobeRGB, 2 DCI-P3,
// 3 BT.2020, 4 native; matrix kinds 0 factory, 1 user; table formats 0 (256 entries) and 1 (1024
// entries) of 12-bit values, two bytes each, high byte first; pattern kinds 0 off, 1 solid, 2 grey
// ramp, 3 colour bars, 4 grid, with 10-bit colour levels.
class KALIO_PLATFORM_API MonitorHub {
 public:
  static constexpr int kColorSpaces = 8;
  static constexpr int kGammaPresets = 6;

  MonitorHub(std::shared_ptr<Machine> machine, size_t monitor);

  // The world gives the monitor a hub and the monitor is connected.
  bool Present() const;
  std::string SerialNumber() const;

  bool Open();
  bool Close();
  bool IsOpen();
  bool IsConnected();
  // The hub's version; 0 when it cannot be read.
  uint32_t Version();

  bool ReadSerialNumber(std::string& out);
  // 128 bytes (fewer at the end) of the monitor's EDID from byte `offset`.
  bool ReadEdid(int offset, std::vector<uint8_t>& out);

  bool StartCalibration(int mode);
  bool EndCalibration();
  bool EnterCalibration(int colorSpace, int enter);
  // op 0 resets the colour space's calibration, op 1 makes it the active one.
  bool InitOrApplyColorSpace(int op, int colorSpace);
  bool CalibrationTime(int colorSpace, std::tm& out);
  bool SetCalibrationTime(int colorSpace, const std::tm& time, int flag);

  bool PreGamma(int preset, int format, std::vector<uint8_t>& out);
  bool WritePreGamma(int preset, int colorSpace, const std::vector<uint8_t>& table);
  bool PostGamma(int color, int preset, int format, std::vector<uint8_t>& out);
  bool WritePostGamma(int preset, int colorSpace, int color, const std::vector<uint8_t>& table);

  // A 3 x 3 matrix, row by row.
  bool Matrix(int mode, int kind, std::vector<double>& out);
  bool WriteMatrix(int mode, const std::vector<std::vector<double>>& rows);

  bool UniformityStart(int mode);
  bool UniformityGrid(int columns, int rows);
  // Gains of `count` grid points from point `offset`, row by row; each between 0 and 4.
  bool WriteUniformityGains(const std::vector<double>& red, const std::vector<double>& green,
                            const std::vector<double>& blue, int offset, int count);
  bool UniformitySave(int slot);
  bool UniformityOnOff(int slot, bool on, int mode);

  bool ShowPattern(int red, int green, int blue, int kind);
  bool SetOsdLock(bool locked, int mode);

  // The scaler's state as kept, for people and tests.
  nlohmann::json Snapshot();

 private:
  bool Request(const char* what);
  bool Change(const char* what, const std::function<bool(nlohmann::json&)>& change);
  nlohmann::json Scaler();
  std::string StateKey() const;

  std::shared_ptr<Machine> machine_;
  size_t monitor_;
};

// The table a scaler holds before anybody writes one: the gamma curve of `preset` (pre) or a
// straight ramp trimmed per colour (post), in the given table format.
KALIO_PLATFORM_API std::vector<uint8_t> FactoryGammaTable(bool post, int color, int preset, int format);

}  // namespace kalio::sim
