#include "CommanderWrappers.h"

#include <cstdio>

#include "kalio/platform/platform.h"
#include "kalio/platform/text.h"

namespace {

// An address inside this library, so the loader looks for the command libraries beside it.
const char kAnchor = 0;

}  // namespace

DisplayCommanderWrapperBase::~DisplayCommanderWrapperBase() = default;

bool DisplayCommanderWrapperBase::LoadModule(const wchar_t* fileName, const std::vector<EntryPoint>& entryPoints) {
  for (const EntryPoint& entry : entryPoints) entry.assign(nullptr);
  kalio::platform::Library& libraries = kalio::platform::Libraries();
  const std::string name = kalio::platform::WideToUtf8(fileName);
  Module module = libraries.Load(fileName, &kAnchor);
  if (!module) {
    std::fprintf(stderr, "Lumictl: cannot load %s\n", name.c_str());
    return false;
  }
  for (const EntryPoint& entry : entryPoints) {
    Procedure procedure = libraries.Resolve(module, entry.name);
    if (!procedure) {
      std::fprintf(stderr, "Lumictl: %s has no entry point \"%s\"; unloading it\n", name.c_str(), entry.name);
      for (const EntryPoint& clear : entryPoints) clear.assign(nullptr);
      libraries.Free(module);
      return false;
    }
    entry.assign(procedure);
  }
  module_ = module;
  return true;
}

bool VidrailWrapperWin::Load() {
  return LoadModule(L"Vidrail.dll", {
                                        Entry("GetAllHandles", fn_.GetAllHandles),
                                        Entry("SetHandle", fn_.SetHandle),
                                        Entry("GetVCP", fn_.GetVCP),
                                        Entry("SetVCP", fn_.SetVCP),
                                        Entry("GetCapabilityString", fn_.GetCapabilityString),
                                        Entry("Initialize", fn_.Initialize),
                                        Entry("Destroy", fn_.Destroy),
                                    });
}

void VidrailWrapperWin::SetHandle(void* handle) {
  if (fn_.SetHandle) fn_.SetHandle(handle);
}

bool VidrailWrapperWin::GetVCP(int code, int* current, int* maximum) {
  return fn_.GetVCP && fn_.GetVCP(code, current, maximum);
}

bool VidrailWrapperWin::SetVCP(int code, int value) { return fn_.SetVCP && fn_.SetVCP(code, value); }

bool VidrailWrapperWin::GetCapabilityString(std::string* text) {
  return fn_.GetCapabilityString && fn_.GetCapabilityString(text);
}

bool VidrailWrapperWin::Initialize() { return fn_.Initialize && fn_.Initialize(); }

void VidrailWrapperWin::Destroy() {
  if (fn_.Destroy) fn_.Destroy();
}

bool VidrailWrapperWin::GetAllHandles(std::vector<vidrail::Handle>& handles) {
  if (!fn_.GetAllHandles) return false;
  fn_.GetAllHandles(&handles);
  return true;
}

bool UsbPortCommanderWrapperWin::Load() {
  return LoadModule(L"Porthex.dll", {
                                        Entry("GetAllHandles", fn_.GetAllHandles),
                                        Entry("GetVCP", fn_.GetVCP),
                                        Entry("SetVCP", fn_.SetVCP),
                                        Entry("GetCapabilityString", fn_.GetCapabilityString),
                                        Entry("Initialize", fn_.Initialize),
                                        Entry("Destroy", fn_.Destroy),
                                        Entry("OpenCurrentDevice", fn_.OpenCurrentDevice),
                                        Entry("SetHandle", fn_.SetHandle),
                                        Entry("Close", fn_.Close),
                                        Entry("IsConnect", fn_.IsConnect),
                                        Entry("GetMonitorSn", fn_.GetMonitorSn),
                                        Entry("GetEdidByAddress", fn_.GetEdidByAddress),
                                        Entry("GetHubVersionByI2C", fn_.GetHubVersionByI2C),
                                        Entry("OpCalInitOrApply", fn_.OpCalInitOrApply),
                                        Entry("EnterCal", fn_.EnterCal),
                                        Entry("SetBrightness", fn_.SetBrightness),
                                        Entry("GetBrightness", fn_.GetBrightness),
                                        Entry("SetOSDLock", fn_.SetOSDLock),
                                        Entry("UniformityStart", fn_.UniformityStart),
                                        Entry("UniformitySendGridSize", fn_.UniformitySendGridSize),
                                        Entry("UniformitySave", fn_.UniformitySave),
                                        Entry("UniformityOnOff", fn_.UniformityOnOff),
                                        Entry("CalibrationStart", fn_.CalibrationStart),
                                        Entry("CalibrationEnd", fn_.CalibrationEnd),
                                        Entry("GetCalibrationTime", fn_.GetCalibrationTime),
                                        Entry("SetCalibrationTime", fn_.SetCalibrationTime),
                                        Entry("SetCalibrationCurrentTime", fn_.SetCalibrationCurrentTime),
                                        Entry("ShowScalarPattern", fn_.ShowScalarPattern),
                                        Entry("GetPreGamma", fn_.GetPreGamma),
                                        Entry("GetPostGamma", fn_.GetPostGamma),
                                        Entry("SetScalarModel", fn_.SetScalarModel),
                                        Entry("SetCurveCallbackFunctioner", fn_.SetCurveCallbackFunctioner),
                                        Entry("GetMatrix", fn_.GetMatrix),
                                        Entry("WriteMatrixToScalar", fn_.WriteMatrixToScalar),
                                        Entry("WriteUniformityGainToScalar", fn_.WriteUniformityGainToScalar),
                                        Entry("WritePreGammaToScalar", fn_.WritePreGammaToScalar),
                                        Entry("WritePostGammaToScalar", fn_.WritePostGammaToScalar),
                                    });
}

// Hub handles are 32-bit numbers carried in the commanders' handle field.
void UsbPortCommanderWrapperWin::SetHandle(void* handle) {
  if (fn_.SetHandle) fn_.SetHandle(static_cast<porthex::Handle>(reinterpret_cast<uintptr_t>(handle)));
}

bool UsbPortCommanderWrapperWin::GetVCP(int code, int* current, int* maximum) {
  return fn_.GetVCP && fn_.GetVCP(code, current, maximum);
}

bool UsbPortCommanderWrapperWin::SetVCP(int code, int value) { return fn_.SetVCP && fn_.SetVCP(code, value); }

bool UsbPortCommanderWrapperWin::GetCapabilityString(std::string* text) {
  return fn_.GetCapabilityString && fn_.GetCapabilityString(text);
}

bool UsbPortCommanderWrapperWin::Initialize() { return fn_.Initialize && fn_.Initialize(); }

void UsbPortCommanderWrapperWin::Destroy() {
  if (fn_.Destroy) fn_.Destroy();
}

bool UsbPortCommanderWrapperWin::GetAllHandles(std::map<std::string, porthex::Handle>& handles) {
  if (!fn_.GetAllHandles) return false;
  fn_.GetAllHandles(&handles);
  return true;
}
