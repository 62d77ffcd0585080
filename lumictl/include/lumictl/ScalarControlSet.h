#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "lumictl/ControlSet.h"
#include "lumictl/ScalarTypes.h"
#include "lumictl/export.h"

// The scaler operations of one display, forwarded unchanged to the hub command library through
// the display's hub channel. They need the displayer on `PorthexPath` with a bound hub channel;
// otherwise every operation fails (`GetHubVersionByI2C` gives 0, the two setters do nothing)
// without reaching the library. The library's result is returned as it is; nothing is retried.
class LUMICTL_API ScalarControlSet : public ControlSetBase {
 public:
  // Selects the display's hub, then opens it.
  bool OpenDevice();
  bool Close();
  bool IsConnect();
  bool GetMonitorSn(std::string& serial);
  bool GetEdidByAddress(int address, std::vector<uint8_t>& edid);
  uint32_t GetHubVersionByI2C();
  bool CalibrationStart(int mode);
  bool CalibrationEnd();
  bool EnterCal(int colorSpace, int enter);
  bool OpCalInitOrApply(ColorSpaceOP op, int colorSpace);
  bool GetCalibrationTime(int colorSpace, std::tm& time);
  bool SetCalibrationTime(int colorSpace, std::tm time, int flag);
  bool SetCalibrationCurrentTime(int colorSpace, int flag);
  bool GetPreGamma(std::vector<uint8_t>& table, PreSetGamma preset);
  bool GetPostGamma(std::vector<uint8_t>& table, GammaColor color, PreSetGamma preset);
  bool WritePreGammaToScalar(int preset, int colorSpace);
  bool WritePostGammaToScalar(int preset, int colorSpace, int color);
  bool GetMatrix(std::vector<double>& matrix, ColorModeMatrix mode, ColorMatrixType kind);
  bool WriteMatrixToScalar(std::vector<std::vector<double>> matrix, int mode);
  bool UniformityStart(int mode);
  bool UniformitySendGridSize(int columns, int rows);
  bool UniformitySave(int slot);
  bool UniformityOnOff(int slot, bool on, int mode);
  bool WriteUniformityGainToScalar(const std::vector<double>& red, const std::vector<double>& green,
                                   const std::vector<double>& blue, int offset, int count);
  bool ShowScalarPattern(int red, int green, int blue, QuillonPatternType kind);
  bool SetOSDLock(bool locked, int mode);
  void SetScalarModel(ScalarFormat format);
  void SetCurveCallbackFunctioner(CurveCallbackFunctioner callbacks);

  // Through the auxiliary commander, so it works on either path (over the video cable on
  // `VidrailPath`).
  bool GetCapabilityString(std::string& text);
};
