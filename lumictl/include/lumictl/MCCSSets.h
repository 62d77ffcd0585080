#pragma once

// The MCCS control sets: typed access to single VCP features of one display. Every operation
// ends with `retryDelayMs`, the pause between the read-backs of a verified write (reads and
// single writes accept it and do not use it), and returns false when the monitor did not answer
// or the display has no commander. A verified write reports the last read-back's success.

#include <vector>

#include "lumictl/ControlSet.h"
#include "lumictl/export.h"

// VCP 0xCA: the MCCS values, sent and stored as they are.
enum OsdStatus : int32_t {
  OsdStatusUnknown = -1,  // no commander
  OsdStatusDisabled = 1,
  OsdStatusEnabled = 2,
  OsdStatusNotApplicable = 0xFF,
};

// VCP 0xAA: the MCCS values.
enum PivotOrientation : int32_t {
  PivotOrientationUnknown = -1,  // no commander
  PivotOrientation0 = 1,
  PivotOrientation90 = 2,
  PivotOrientation180 = 3,
  PivotOrientation270 = 4,
  PivotOrientationNotApplicable = 0xFF,
};

class LUMICTL_API MCCSImageSet : public ControlSetBase {
 public:
  bool GetBrightness(int& value, int retryDelayMs);
  // Written through the auxiliary commander, read back through the current one.
  bool SetBrightness(int value, int retryDelayMs);
  bool GetContrast(int& value, int retryDelayMs);
  bool SetContrast(int value, int retryDelayMs);
  bool GetSharpness(int& value, int retryDelayMs);
  bool SetSharpness(int value, int retryDelayMs);
  bool GetColorTemperatureIncrement(int& value, int retryDelayMs);
  bool GetColorTemperatureRequest(int& value, int retryDelayMs);
  bool GetSelectColorPreset(int& value, int retryDelayMs);
  bool SetSelectColorPreset(int value, int retryDelayMs);
  bool GetViewMode(int& value, int retryDelayMs);
  bool SetViewMode(int value, int retryDelayMs);
  // current x 0.01 + 1.0: 120 is gamma 2.2.
  bool GetGammaValue(float& value, int retryDelayMs);
  bool Get6AxisHueControlRed(int& value, int retryDelayMs);
  bool Get6AxisHueControlYellow(int& value, int retryDelayMs);
  bool Get6AxisHueControlGreen(int& value, int retryDelayMs);
  bool Get6AxisHueControlCyan(int& value, int retryDelayMs);
  bool Get6AxisHueControlBlue(int& value, int retryDelayMs);
  bool Get6AxisHueControlMagenta(int& value, int retryDelayMs);
  bool GetWindowSelect(int& value, int retryDelayMs);
  bool SetWindowSelect(int value, int retryDelayMs);
  bool GetScreenOrientation(PivotOrientation& value, int retryDelayMs);
};

class LUMICTL_API MCCSControlSet : public ControlSetBase {
 public:
  bool GetHorizontalFrequency(float& hertz, int retryDelayMs);
  bool GetVerticalFrequency(float& hertz, int retryDelayMs);
  // `manufacturer` = SL; `controller` = MH:ML:SH.
  bool GetControllerID(int& manufacturer, int& controller, int retryDelayMs);
  bool GetVCPVersion(int& version, int& revision, int retryDelayMs);
  bool GetFirmwareVersion(int& major, int& minor, int retryDelayMs);
  bool GetPowerMode(int& value, int retryDelayMs);
  bool GetPowerStatus(bool& on, int retryDelayMs);
  bool TurnDisplayPowerOn(int retryDelayMs);
  bool TurnDisplayPowerOff(int retryDelayMs);
  bool GetOSDLanguage(int& value, int retryDelayMs);
  bool SetOSDLanguage(int value, int retryDelayMs);
  bool GetDisplayUsageTime(int& hours, int retryDelayMs);
  bool GetOSDStatus(OsdStatus& value, int retryDelayMs);
  bool SetOSDStatus(OsdStatus value, int retryDelayMs);
};

class LUMICTL_API MCCSAudioSet : public ControlSetBase {
 public:
  bool GetSpeakerVolume(int& value, int retryDelayMs);
  bool SetSpeakerVolume(int value, int retryDelayMs);
  bool GetMuteAudio(bool& muted, int retryDelayMs);
  bool SetMuteAudio(bool muted, int retryDelayMs);
};

class LUMICTL_API MCCSGeometrySet : public ControlSetBase {
 public:
  bool GetPipWindowPosition(int& x, int& y, int retryDelayMs);
  bool SetPipWindowPosition(int x, int y, int retryDelayMs);
  bool GetPipWindowScale(int& value, int retryDelayMs);
  bool SetPipWindowScale(int value, int retryDelayMs);
};

class LUMICTL_API MCCSMiscellaneousSet : public ControlSetBase {
 public:
  bool GetFlatPanelSubPixelLayout(int& value, int retryDelayMs);
  bool GetDisplayTechnologyType(int& type, int& subtype, int retryDelayMs);
  bool GetApplicationEnableKey(int& value, int retryDelayMs);
  bool GetInputSelect(int& value, int retryDelayMs);
  bool SetInputSelect(int value, int retryDelayMs);
};

class LUMICTL_API MCCSOtherSet : public ControlSetBase {
 public:
  bool GetDDCCIOnOff(bool& on, int retryDelayMs);
  bool GetAutoDetect(bool& on, int retryDelayMs);
  bool SetAutoDetect(bool on, int retryDelayMs);
  // 1 is off, 2 is on; any other reply leaves `on` as it was.
  bool GetPowerIndicator(bool& on, int retryDelayMs);
  bool EnablePowerIndicator(bool on, int retryDelayMs);
  // No MCCS feature reports the active inputs: empties `inputs` when the display has a
  // commander.
  bool GetActivedInputSelect(std::vector<int>& inputs, int retryDelayMs);
};

class LUMICTL_API MCCSPresetSet : public ControlSetBase {
 public:
  bool RestoreFactoryDefaults(int retryDelayMs);
};

class LUMICTL_API MCCSManufacturerSpecificSet : public ControlSetBase {
 public:
  bool GetBlueLightFilter(int& value, int retryDelayMs);
  bool SetBlueLightFilter(int value, int retryDelayMs);
  bool GetMultiPictureType(int& value, int retryDelayMs);
  bool SetMultiPictureType(int value, int retryDelayMs);
};
