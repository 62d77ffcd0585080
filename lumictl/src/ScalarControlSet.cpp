// The scaler operations: routing to the display's hub channel, then the hub library's entry
// point of the same name with the arguments unchanged.
#include "lumictl/ScalarControlSet.h"

#include "CommanderWrappers.h"
#include "DisplayCommander.h"
#include "lumictl/DisplayFunctioner.h"

namespace {

// The hub library with the display's hub selected, or null when the auxiliary commander is not
// a hub commander bound to the hub library. Every operation selects the hub first: the library
// has one selection for all hubs, and another display may have moved it.
UsbPortCommanderWrapperWin* Hub(DisplayFunctioner* functioner) {
  if (!functioner) return nullptr;
  auto* commander = dynamic_cast<USBCommander*>(functioner->auxCommander);
  return commander ? commander->SelectedHub() : nullptr;
}

}  // namespace

#define KALIO_FORWARD(name, ...)                \
  UsbPortCommanderWrapperWin* hub = Hub(functioner_); \
  return hub ? hub->fn().name(__VA_ARGS__) : false

bool ScalarControlSet::OpenDevice() { KALIO_FORWARD(OpenCurrentDevice); }
bool ScalarControlSet::Close() { KALIO_FORWARD(Close); }
bool ScalarControlSet::IsConnect() { KALIO_FORWARD(IsConnect); }
bool ScalarControlSet::GetMonitorSn(std::string& serial) { KALIO_FORWARD(GetMonitorSn, &serial); }
bool ScalarControlSet::GetEdidByAddress(int address, std::vector<uint8_t>& edid) {
  KALIO_FORWARD(GetEdidByAddress, address, &edid);
}
bool ScalarControlSet::CalibrationStart(int mode) { KALIO_FORWARD(CalibrationStart, mode); }
bool ScalarControlSet::CalibrationEnd() { KALIO_FORWARD(CalibrationEnd); }
bool ScalarControlSet::EnterCal(int colorSpace, int enter) { KALIO_FORWARD(EnterCal, colorSpace, enter); }
bool ScalarControlSet::OpCalInitOrApply(ColorSpaceOP op, int colorSpace) {
  KALIO_FORWARD(OpCalInitOrApply, op, colorSpace);
}
bool ScalarControlSet::GetCalibrationTime(int colorSpace, std::tm& time) {
  KALIO_FORWARD(GetCalibrationTime, colorSpace, &time);
}
bool ScalarControlSet::SetCalibrationTime(int colorSpace, std::tm time, int flag) {
  KALIO_FORWARD(SetCalibrationTime, colorSpace, time, flag);
}
bool ScalarControlSet::SetCalibrationCurrentTime(int colorSpace, int flag) {
  KALIO_FORWARD(SetCalibrationCurrentTime, colorSpace, flag);
}
bool ScalarControlSet::GetPreGamma(std::vector<uint8_t>& table, PreSetGamma preset) {
  KALIO_FORWARD(GetPreGamma, &table, preset);
}
bool ScalarControlSet::GetPostGamma(std::vector<uint8_t>& table, GammaColor color, PreSetGamma preset) {
  KALIO_FORWARD(GetPostGamma, &table, color, preset);
}
bool ScalarControlSet::WritePreGammaToScalar(int preset, int colorSpace) {
  KALIO_FORWARD(WritePreGammaToScalar, preset, colorSpace);
}
bool ScalarControlSet::WritePostGammaToScalar(int preset, int colorSpace, int color) {
  KALIO_FORWARD(WritePostGammaToScalar, preset, colorSpace, color);
}
bool ScalarControlSet::GetMatrix(std::vector<double>& matrix, ColorModeMatrix mode, ColorMatrixType kind) {
  KALIO_FORWARD(GetMatrix, &matrix, mode, kind);
}
bool ScalarControlSet::WriteMatrixToScalar(std::vector<std::vector<double>> matrix, int mode) {
  KALIO_FORWARD(WriteMatrixToScalar, std::move(matrix), mode);
}
bool ScalarControlSet::UniformityStart(int mode) { KALIO_FORWARD(UniformityStart, mode); }
bool ScalarControlSet::UniformitySendGridSize(int columns, int rows) {
  KALIO_FORWARD(UniformitySendGridSize, columns, rows);
}
bool ScalarControlSet::UniformitySave(int slot) { KALIO_FORWARD(UniformitySave, slot); }
bool ScalarControlSet::UniformityOnOff(int slot, bool on, int mode) { KALIO_FORWARD(UniformityOnOff, slot, on, mode); }
bool ScalarControlSet::WriteUniformityGainToScalar(const std::vector<double>& red, const std::vector<double>& green,
                                                   const std::vector<double>& blue, int offset, int count) {
  KALIO_FORWARD(WriteUniformityGainToScalar, red, green, blue, offset, count);
}
bool ScalarControlSet::ShowScalarPattern(int red, int green, int blue, QuillonPatternType kind) {
  KALIO_FORWARD(ShowScalarPattern, red, green, blue, kind);
}
bool ScalarControlSet::SetOSDLock(bool locked, int mode) { KALIO_FORWARD(SetOSDLock, locked, mode); }

#undef KALIO_FORWARD

uint32_t ScalarControlSet::GetHubVersionByI2C() {
  UsbPortCommanderWrapperWin* hub = Hub(functioner_);
  return hub ? hub->fn().GetHubVersionByI2C() : 0;
}

void ScalarControlSet::SetScalarModel(ScalarFormat format) {
  if (UsbPortCommanderWrapperWin* hub = Hub(functioner_)) hub->fn().SetScalarModel(format);
}

void ScalarControlSet::SetCurveCallbackFunctioner(CurveCallbackFunctioner callbacks) {
  if (UsbPortCommanderWrapperWin* hub = Hub(functioner_)) hub->fn().SetCurveCallbackFunctioner(std::move(callbacks));
}

bool ScalarControlSet::GetCapabilityString(std::string& text) {
  return functioner_ && functioner_->auxCommander && functioner_->auxCommander->GetCapabilityString(text);
}
