// The eight MCCS control sets: each operation names one VCP feature, its conversion and its kind
// (read, verified write, single write).
#include "DisplayCommander.h"
#include "VcpConversions.h"
#include "VcpTransaction.h"
#include "lumictl/DisplayFunctioner.h"
#include "lumictl/MCCSSets.h"

using lumictl::VcpTransaction;

namespace {

namespace vcp {
constexpr uint8_t kRestoreFactoryDefaults = 0x04;
constexpr uint8_t kColorTemperatureIncrement = 0x0B;
constexpr uint8_t kColorTemperatureRequest = 0x0C;
constexpr uint8_t kBrightness = 0x10;
constexpr uint8_t kContrast = 0x12;
constexpr uint8_t kSelectColorPreset = 0x14;
constexpr uint8_t kPowerIndicator = 0x2B;
constexpr uint8_t kDdcCi = 0x31;
constexpr uint8_t kAutoDetect = 0x33;
constexpr uint8_t kInputSelect = 0x60;
constexpr uint8_t kSpeakerVolume = 0x62;
constexpr uint8_t kGamma = 0x72;
constexpr uint8_t kSharpness = 0x87;
constexpr uint8_t kAudioMute = 0x8D;
constexpr uint8_t kPipPosition = 0x96;
constexpr uint8_t kPipScale = 0x97;
constexpr uint8_t kHueRed = 0x9B;
constexpr uint8_t kHueYellow = 0x9C;
constexpr uint8_t kHueGreen = 0x9D;
constexpr uint8_t kHueCyan = 0x9E;
constexpr uint8_t kHueBlue = 0x9F;
constexpr uint8_t kHueMagenta = 0xA0;
constexpr uint8_t kWindowSelect = 0xA5;
constexpr uint8_t kScreenOrientation = 0xAA;
constexpr uint8_t kHorizontalFrequency = 0xAC;
constexpr uint8_t kVerticalFrequency = 0xAE;
constexpr uint8_t kSubPixelLayout = 0xB2;
constexpr uint8_t kDisplayTechnologyType = 0xB6;
constexpr uint8_t kUsageTime = 0xC0;
constexpr uint8_t kApplicationEnableKey = 0xC6;
constexpr uint8_t kControllerId = 0xC8;
constexpr uint8_t kFirmwareVersion = 0xC9;
constexpr uint8_t kOsd = 0xCA;
constexpr uint8_t kOsdLanguage = 0xCC;
constexpr uint8_t kPowerMode = 0xD6;
constexpr uint8_t kViewMode = 0xDC;
constexpr uint8_t kVcpVersion = 0xDF;
constexpr uint8_t kBlueLightFilter = 0xE2;
constexpr uint8_t kMultiPictureType = 0xE8;
}  // namespace vcp

constexpr int kPowerOn = 1;
constexpr int kPowerOffButton = 5;

bool Read(DisplayFunctioner* f, uint8_t code, int& current, int& maximum) {
  return f && f->ReadFeature(code, current, maximum);
}

// A feature read and written as the raw value: a read hands the caller's integer to the library.
VcpTransaction<int> Raw(DisplayFunctioner* f, uint8_t code, int retryDelayMs) {
  VcpTransaction<int> t;
  t.functioner = f;
  t.retryDelayMs = retryDelayMs;
  t.getter = [f, code](int& value) {
    int maximum = 0;
    return Read(f, code, value, maximum);
  };
  t.setter = [f, code](int value) { return f && f->WriteFeature(code, value); };
  return t;
}

// A feature whose reply is converted: the out-value is the conversion of what came back (of
// zero when nothing did).
template <class T, class Decode>
VcpTransaction<T> Converted(DisplayFunctioner* f, uint8_t code, int retryDelayMs, Decode decode) {
  VcpTransaction<T> t;
  t.functioner = f;
  t.retryDelayMs = retryDelayMs;
  t.getter = [f, code, decode](T& value) {
    int current = 0, maximum = 0;
    const bool ok = Read(f, code, current, maximum);
    value = decode(current, maximum);
    return ok;
  };
  return t;
}

// A two-part reply: SH and SL.
VcpTransaction<int> HiLo(DisplayFunctioner* f, uint8_t code, int retryDelayMs) {
  VcpTransaction<int> t;
  t.functioner = f;
  t.retryDelayMs = retryDelayMs;
  t.getter2 = [f, code](int& high, int& low) {
    int current = 0, maximum = 0;
    const bool ok = Read(f, code, current, maximum);
    high = lumictl::HighByte(current);
    low = lumictl::LowByte(current);
    return ok;
  };
  return t;
}

// An on/off feature: on when the reply equals `onValue`; written as `onValue` / `offValue`.
VcpTransaction<bool> OnOff(DisplayFunctioner* f, uint8_t code, int retryDelayMs, int onValue, int offValue) {
  auto t = Converted<bool>(f, code, retryDelayMs, [onValue](int current, int) { return current == onValue; });
  t.setter = [f, code, onValue, offValue](bool on) { return f && f->WriteFeature(code, on ? onValue : offValue); };
  return t;
}

bool SingleWrite(DisplayFunctioner* f, uint8_t code, int value) { return f && f->WriteFeature(code, value); }

bool HasCommander(DisplayFunctioner* f) { return f && f->currentCommander; }

}  // namespace

bool ControlSetBase::SetDisplayFunctioner(DisplayFunctioner* functioner) {
  functioner_ = functioner;
  return true;
}

// ---- MCCSImageSet

bool MCCSImageSet::GetBrightness(int& value, int retryDelayMs) {
  return Raw(functioner_, vcp::kBrightness, retryDelayMs).Read(value);
}

bool MCCSImageSet::SetBrightness(int value, int retryDelayMs) {
  auto t = Raw(functioner_, vcp::kBrightness, retryDelayMs);
  DisplayFunctioner* f = functioner_;
  t.setter = [f](int v) { return f && f->WriteFeatureAux(vcp::kBrightness, v); };
  return t.VerifiedWrite(value);
}

bool MCCSImageSet::GetContrast(int& value, int retryDelayMs) {
  return Raw(functioner_, vcp::kContrast, retryDelayMs).Read(value);
}
bool MCCSImageSet::SetContrast(int value, int retryDelayMs) {
  return Raw(functioner_, vcp::kContrast, retryDelayMs).VerifiedWrite(value);
}
bool MCCSImageSet::GetSharpness(int& value, int retryDelayMs) {
  return Raw(functioner_, vcp::kSharpness, retryDelayMs).Read(value);
}
bool MCCSImageSet::SetSharpness(int value, int retryDelayMs) {
  return Raw(functioner_, vcp::kSharpness, retryDelayMs).VerifiedWrite(value);
}
bool MCCSImageSet::GetColorTemperatureIncrement(int& value, int retryDelayMs) {
  return Raw(functioner_, vcp::kColorTemperatureIncrement, retryDelayMs).Read(value);
}
bool MCCSImageSet::GetColorTemperatureRequest(int& value, int retryDelayMs) {
  return Raw(functioner_, vcp::kColorTemperatureRequest, retryDelayMs).Read(value);
}
bool MCCSImageSet::GetSelectColorPreset(int& value, int retryDelayMs) {
  return Raw(functioner_, vcp::kSelectColorPreset, retryDelayMs).Read(value);
}
bool MCCSImageSet::SetSelectColorPreset(int value, int retryDelayMs) {
  return Raw(functioner_, vcp::kSelectColorPreset, retryDelayMs).VerifiedWrite(value);
}
bool MCCSImageSet::GetViewMode(int& value, int retryDelayMs) {
  return Raw(functioner_, vcp::kViewMode, retryDelayMs).Read(value);
}
bool MCCSImageSet::SetViewMode(int value, int retryDelayMs) {
  return Raw(functioner_, vcp::kViewMode, retryDelayMs).VerifiedWrite(value);
}

bool MCCSImageSet::GetGammaValue(float& value, int retryDelayMs) {
  return Converted<float>(functioner_, vcp::kGamma, retryDelayMs, [](int current, int) {
           return lumictl::Gamma(current);
         }).Read(value);
}

bool MCCSImageSet::Get6AxisHueControlRed(int& value, int retryDelayMs) {
  return Raw(functioner_, vcp::kHueRed, retryDelayMs).Read(value);
}
bool MCCSImageSet::Get6AxisHueControlYellow(int& value, int retryDelayMs) {
  return Raw(functioner_, vcp::kHueYellow, retryDelayMs).Read(value);
}
bool MCCSImageSet::Get6AxisHueControlGreen(int& value, int retryDelayMs) {
  return Raw(functioner_, vcp::kHueGreen, retryDelayMs).Read(value);
}
bool MCCSImageSet::Get6AxisHueControlCyan(int& value, int retryDelayMs) {
  return Raw(functioner_, vcp::kHueCyan, retryDelayMs).Read(value);
}
bool MCCSImageSet::Get6AxisHueControlBlue(int& value, int retryDelayMs) {
  return Raw(functioner_, vcp::kHueBlue, retryDelayMs).Read(value);
}
bool MCCSImageSet::Get6AxisHueControlMagenta(int& value, int retryDelayMs) {
  return Raw(functioner_, vcp::kHueMagenta, retryDelayMs).Read(value);
}
bool MCCSImageSet::GetWindowSelect(int& value, int retryDelayMs) {
  return Raw(functioner_, vcp::kWindowSelect, retryDelayMs).Read(value);
}
bool MCCSImageSet::SetWindowSelect(int value, int retryDelayMs) {
  return Raw(functioner_, vcp::kWindowSelect, retryDelayMs).VerifiedWrite(value);
}

bool MCCSImageSet::GetScreenOrientation(PivotOrientation& value, int retryDelayMs) {
  if (!HasCommander(functioner_)) {
    value = PivotOrientationUnknown;
    return false;
  }
  int raw = value;
  const bool ok = Raw(functioner_, vcp::kScreenOrientation, retryDelayMs).Read(raw);
  value = static_cast<PivotOrientation>(raw);
  return ok;
}

// ---- MCCSControlSet

bool MCCSControlSet::GetHorizontalFrequency(float& hertz, int retryDelayMs) {
  return Converted<float>(functioner_, vcp::kHorizontalFrequency, retryDelayMs, lumictl::Frequency).Read(hertz);
}

bool MCCSControlSet::GetVerticalFrequency(float& hertz, int retryDelayMs) {
  return Converted<float>(functioner_, vcp::kVerticalFrequency, retryDelayMs, [](int current, int maximum) {
           return static_cast<float>(lumictl::Frequency(current, maximum) / 100.0);
         }).Read(hertz);
}

bool MCCSControlSet::GetControllerID(int& manufacturer, int& controller, int retryDelayMs) {
  VcpTransaction<int> t;
  DisplayFunctioner* f = functioner_;
  t.retryDelayMs = retryDelayMs;
  t.getter2 = [f](int& maker, int& number) {
    int current = 0, maximum = 0;
    const bool ok = Read(f, vcp::kControllerId, current, maximum);
    maker = lumictl::LowByte(current);
    number = lumictl::ControllerNumber(current, maximum);
    return ok;
  };
  return t.Read(manufacturer, controller);
}

bool MCCSControlSet::GetVCPVersion(int& version, int& revision, int retryDelayMs) {
  return HiLo(functioner_, vcp::kVcpVersion, retryDelayMs).Read(version, revision);
}
bool MCCSControlSet::GetFirmwareVersion(int& major, int& minor, int retryDelayMs) {
  return HiLo(functioner_, vcp::kFirmwareVersion, retryDelayMs).Read(major, minor);
}
bool MCCSControlSet::GetPowerMode(int& value, int retryDelayMs) {
  return Raw(functioner_, vcp::kPowerMode, retryDelayMs).Read(value);
}
bool MCCSControlSet::GetPowerStatus(bool& on, int retryDelayMs) {
  return OnOff(functioner_, vcp::kPowerMode, retryDelayMs, kPowerOn, kPowerOffButton).Read(on);
}
bool MCCSControlSet::TurnDisplayPowerOn(int) { return SingleWrite(functioner_, vcp::kPowerMode, kPowerOn); }
bool MCCSControlSet::TurnDisplayPowerOff(int) { return SingleWrite(functioner_, vcp::kPowerMode, kPowerOffButton); }
bool MCCSControlSet::GetOSDLanguage(int& value, int retryDelayMs) {
  return Raw(functioner_, vcp::kOsdLanguage, retryDelayMs).Read(value);
}
bool MCCSControlSet::SetOSDLanguage(int value, int retryDelayMs) {
  return Raw(functioner_, vcp::kOsdLanguage, retryDelayMs).VerifiedWrite(value);
}
bool MCCSControlSet::GetDisplayUsageTime(int& hours, int retryDelayMs) {
  return Raw(functioner_, vcp::kUsageTime, retryDelayMs).Read(hours);
}

bool MCCSControlSet::GetOSDStatus(OsdStatus& value, int retryDelayMs) {
  if (!HasCommander(functioner_)) {
    value = OsdStatusUnknown;
    return false;
  }
  int raw = value;
  const bool ok = Raw(functioner_, vcp::kOsd, retryDelayMs).Read(raw);
  value = static_cast<OsdStatus>(raw);
  return ok;
}

bool MCCSControlSet::SetOSDStatus(OsdStatus value, int retryDelayMs) {
  return Raw(functioner_, vcp::kOsd, retryDelayMs).VerifiedWrite(value);
}

// ---- MCCSAudioSet

bool MCCSAudioSet::GetSpeakerVolume(int& value, int retryDelayMs) {
  return Raw(functioner_, vcp::kSpeakerVolume, retryDelayMs).Read(value);
}
bool MCCSAudioSet::SetSpeakerVolume(int value, int retryDelayMs) {
  return Raw(functioner_, vcp::kSpeakerVolume, retryDelayMs).VerifiedWrite(value);
}

namespace {

// Muted is 1 in the low byte; unmuted is written as 2.
VcpTransaction<bool> Mute(DisplayFunctioner* f, int retryDelayMs) {
  auto t = OnOff(f, vcp::kAudioMute, retryDelayMs, 1, 2);
  t.getter = [f](bool& muted) {
    int current = 0, maximum = 0;
    const bool ok = Read(f, vcp::kAudioMute, current, maximum);
    muted = lumictl::LowByte(current) == 1;
    return ok;
  };
  return t;
}

}  // namespace

bool MCCSAudioSet::GetMuteAudio(bool& muted, int retryDelayMs) { return Mute(functioner_, retryDelayMs).Read(muted); }
bool MCCSAudioSet::SetMuteAudio(bool muted, int retryDelayMs) {
  return Mute(functioner_, retryDelayMs).VerifiedWrite(muted);
}

// ---- MCCSGeometrySet

bool MCCSGeometrySet::GetPipWindowPosition(int& x, int& y, int retryDelayMs) {
  return HiLo(functioner_, vcp::kPipPosition, retryDelayMs).Read(x, y);
}

bool MCCSGeometrySet::SetPipWindowPosition(int x, int y, int retryDelayMs) {
  auto t = HiLo(functioner_, vcp::kPipPosition, retryDelayMs);
  DisplayFunctioner* f = functioner_;
  t.setter2 = [f](int px, int py) { return f && f->WriteFeature(vcp::kPipPosition, (px << 8) | py); };
  return t.VerifiedWrite(x, y);
}

bool MCCSGeometrySet::GetPipWindowScale(int& value, int retryDelayMs) {
  return Raw(functioner_, vcp::kPipScale, retryDelayMs).Read(value);
}
bool MCCSGeometrySet::SetPipWindowScale(int value, int retryDelayMs) {
  return Raw(functioner_, vcp::kPipScale, retryDelayMs).VerifiedWrite(value);
}

// ---- MCCSMiscellaneousSet

bool MCCSMiscellaneousSet::GetFlatPanelSubPixelLayout(int& value, int retryDelayMs) {
  return Raw(functioner_, vcp::kSubPixelLayout, retryDelayMs).Read(value);
}
bool MCCSMiscellaneousSet::GetDisplayTechnologyType(int& type, int& subtype, int retryDelayMs) {
  return HiLo(functioner_, vcp::kDisplayTechnologyType, retryDelayMs).Read(type, subtype);
}
bool MCCSMiscellaneousSet::GetApplicationEnableKey(int& value, int retryDelayMs) {
  return Raw(functioner_, vcp::kApplicationEnableKey, retryDelayMs).Read(value);
}
bool MCCSMiscellaneousSet::GetInputSelect(int& value, int retryDelayMs) {
  return Raw(functioner_, vcp::kInputSelect, retryDelayMs).Read(value);
}
bool MCCSMiscellaneousSet::SetInputSelect(int value, int retryDelayMs) {
  return Raw(functioner_, vcp::kInputSelect, retryDelayMs).VerifiedWrite(value);
}

// ---- MCCSOtherSet

bool MCCSOtherSet::GetDDCCIOnOff(bool& on, int retryDelayMs) {
  return OnOff(functioner_, vcp::kDdcCi, retryDelayMs, 2, 1).Read(on);
}
bool MCCSOtherSet::GetAutoDetect(bool& on, int retryDelayMs) {
  return OnOff(functioner_, vcp::kAutoDetect, retryDelayMs, 2, 1).Read(on);
}
bool MCCSOtherSet::SetAutoDetect(bool on, int retryDelayMs) {
  return OnOff(functioner_, vcp::kAutoDetect, retryDelayMs, 2, 1).VerifiedWrite(on);
}

bool MCCSOtherSet::GetPowerIndicator(bool& on, int) {
  int current = 0, maximum = 0;
  const bool ok = Read(functioner_, vcp::kPowerIndicator, current, maximum);
  if (current == 1) on = false;
  if (current == 2) on = true;
  return ok;
}

bool MCCSOtherSet::EnablePowerIndicator(bool on, int) {
  return SingleWrite(functioner_, vcp::kPowerIndicator, on ? 2 : 1);
}

bool MCCSOtherSet::GetActivedInputSelect(std::vector<int>& inputs, int) {
  if (!HasCommander(functioner_)) return false;
  inputs.clear();
  return true;
}

// ---- MCCSPresetSet

bool MCCSPresetSet::RestoreFactoryDefaults(int) { return SingleWrite(functioner_, vcp::kRestoreFactoryDefaults, 1); }

// ---- MCCSManufacturerSpecificSet

bool MCCSManufacturerSpecificSet::GetBlueLightFilter(int& value, int retryDelayMs) {
  return Raw(functioner_, vcp::kBlueLightFilter, retryDelayMs).Read(value);
}
bool MCCSManufacturerSpecificSet::SetBlueLightFilter(int value, int retryDelayMs) {
  return Raw(functioner_, vcp::kBlueLightFilter, retryDelayMs).VerifiedWrite(value);
}
bool MCCSManufacturerSpecificSet::GetMultiPictureType(int& value, int retryDelayMs) {
  return Raw(functioner_, vcp::kMultiPictureType, retryDelayMs).Read(value);
}
bool MCCSManufacturerSpecificSet::SetMultiPictureType(int value, int retryDelayMs) {
  return Raw(functioner_, vcp::kMultiPictureType, retryDelayMs).VerifiedWrite(value);
}
