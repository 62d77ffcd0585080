#pragma once

// One wrapper per loaded command library: the module and its entry points, resolved by name.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kalio/platform/library.h"
#include "outside/porthex.h"
#include "outside/vidrail.h"

class DisplayCommanderWrapperBase {
 public:
  virtual ~DisplayCommanderWrapperBase();
  // Loads the library and resolves every entry point; false (and the library freed) when one
  // is missing.
  virtual bool Load() = 0;
  virtual void SetHandle(void* handle) = 0;
  virtual bool GetVCP(int code, int* current, int* maximum) = 0;
  virtual bool SetVCP(int code, int value) = 0;
  virtual bool GetCapabilityString(std::string* text) = 0;
  virtual bool Initialize() = 0;
  virtual void Destroy() = 0;

 protected:
  using Module = kalio::platform::Library::Module;
  using Procedure = kalio::platform::Library::Procedure;
  struct EntryPoint {
    const char* name;
    std::function<void(Procedure)> assign;
  };
  template <class Fn>
  static EntryPoint Entry(const char* name, Fn& slot) {
    return {name, [&slot](Procedure p) { slot = reinterpret_cast<Fn>(p); }};
  }
  // Loads `fileName` and fills every slot; on a missing entry point frees the module, clears
  // the slots and returns false.
  bool LoadModule(const wchar_t* fileName, const std::vector<EntryPoint>& entryPoints);

  Module module_ = nullptr;
};

// "Vidrail.dll": DDC/CI over the video cable.
class VidrailWrapperWin final : public DisplayCommanderWrapperBase {
 public:
  bool Load() override;
  void SetHandle(void* handle) override;
  bool GetVCP(int code, int* current, int* maximum) override;
  bool SetVCP(int code, int value) override;
  bool GetCapabilityString(std::string* text) override;
  bool Initialize() override;
  void Destroy() override;
  bool GetAllHandles(std::vector<vidrail::Handle>& handles);

 private:
  struct Table {
    vidrail::SetHandleFn SetHandle = nullptr;
    vidrail::GetAllHandlesFn GetAllHandles = nullptr;
    vidrail::GetVCPFn GetVCP = nullptr;
    vidrail::SetVCPFn SetVCP = nullptr;
    vidrail::GetCapabilityStringFn GetCapabilityString = nullptr;
    vidrail::InitializeFn Initialize = nullptr;
    vidrail::DestroyFn Destroy = nullptr;
  } fn_;
};

// "Porthex.dll": DDC/CI and the scaler commands through the monitor's USB hub. The scaler set
// calls its entry points directly.
class UsbPortCommanderWrapperWin final : public DisplayCommanderWrapperBase {
 public:
  bool Load() override;
  void SetHandle(void* handle) override;
  bool GetVCP(int code, int* current, int* maximum) override;
  bool SetVCP(int code, int value) override;
  bool GetCapabilityString(std::string* text) override;
  bool Initialize() override;
  void Destroy() override;
  bool GetAllHandles(std::map<std::string, porthex::Handle>& handles);

  struct Table {
    porthex::GetAllHandlesFn GetAllHandles = nullptr;
    porthex::GetVCPFn GetVCP = nullptr;
    porthex::SetVCPFn SetVCP = nullptr;
    porthex::GetCapabilityStringFn GetCapabilityString = nullptr;
    porthex::InitializeFn Initialize = nullptr;
    porthex::DestroyFn Destroy = nullptr;
    porthex::OpenCurrentDeviceFn OpenCurrentDevice = nullptr;
    porthex::SetHandleFn SetHandle = nullptr;
    porthex::CloseFn Close = nullptr;
    porthex::IsConnectFn IsConnect = nullptr;
    porthex::GetMonitorSnFn GetMonitorSn = nullptr;
    porthex::GetEdidByAddressFn GetEdidByAddress = nullptr;
    porthex::GetHubVersionByI2CFn GetHubVersionByI2C = nullptr;
    porthex::OpCalInitOrApplyFn OpCalInitOrApply = nullptr;
    porthex::EnterCalFn EnterCal = nullptr;
    porthex::SetBrightnessFn SetBrightness = nullptr;
    porthex::GetBrightnessFn GetBrightness = nullptr;
    porthex::SetOSDLockFn SetOSDLock = nullptr;
    porthex::UniformityStartFn UniformityStart = nullptr;
    porthex::UniformitySendGridSizeFn UniformitySendGridSize = nullptr;
    porthex::UniformitySaveFn UniformitySave = nullptr;
    porthex::UniformityOnOffFn UniformityOnOff = nullptr;
    porthex::CalibrationStartFn CalibrationStart = nullptr;
    porthex::CalibrationEndFn CalibrationEnd = nullptr;
    porthex::GetCalibrationTimeFn GetCalibrationTime = nullptr;
    porthex::SetCalibrationTimeFn SetCalibrationTime = nullptr;
    porthex::SetCalibrationCurrentTimeFn SetCalibrationCurrentTime = nullptr;
    porthex::ShowScalarPatternFn ShowScalarPattern = nullptr;
    porthex::GetPreGammaFn GetPreGamma = nullptr;
    porthex::GetPostGammaFn GetPostGamma = nullptr;
    porthex::SetScalarModelFn SetScalarModel = nullptr;
    porthex::SetCurveCallbackFunctionerFn SetCurveCallbackFunctioner = nullptr;
    porthex::GetMatrixFn GetMatrix = nullptr;
    porthex::WriteMatrixToScalarFn WriteMatrixToScalar = nullptr;
    porthex::WriteUniformityGainToScalarFn WriteUniformityGainToScalar = nullptr;
    porthex::WritePreGammaToScalarFn WritePreGammaToScalar = nullptr;
    porthex::WritePostGammaToScalarFn WritePostGammaToScalar = nullptr;
  };
  const Table& fn() const { return fn_; }

 private:
  Table fn_;
};
