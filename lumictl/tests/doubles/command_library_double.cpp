// Command libraries that misbehave, for the tests: built once per variant.
//   KALIO_DOUBLE_VIDRAIL_TWINS      a video-cable library handing out two handles for one adapter
//   KALIO_DOUBLE_VIDRAIL_NOT_READY  a video-cable library whose Initialize fails
//   KALIO_DOUBLE_PORTHEX_PARTIAL    a hub library without the "GetBrightness" entry point
#include <string>

#include "outside/export.h"
#include "outside/porthex.h"
#include "outside/vidrail.h"

#if defined(KALIO_DOUBLE_VIDRAIL_TWINS) || defined(KALIO_DOUBLE_VIDRAIL_NOT_READY)

namespace {

// Both records name the same adapter; each answers a brightness of its own.
struct Record {
  std::wstring deviceName;
  int brightness;
};
Record records[2] = {{L"\\\\.\\DISPLAY1", 11}, {L"\\\\.\\DISPLAY1", 22}};
Record* selected = nullptr;

}  // namespace

KALIO_OUTSIDE_EXPORT bool Initialize() {
#if defined(KALIO_DOUBLE_VIDRAIL_NOT_READY)
  return false;
#else
  return true;
#endif
}
KALIO_OUTSIDE_EXPORT bool Destroy() { return true; }
KALIO_OUTSIDE_EXPORT void GetAllHandles(std::vector<vidrail::Handle>* handles) {
  for (Record& r : records) handles->push_back(&r);
}
KALIO_OUTSIDE_EXPORT bool SetHandle(vidrail::Handle handle) {
  selected = static_cast<Record*>(handle);
  return true;
}
KALIO_OUTSIDE_EXPORT bool GetVCP(int code, int* current, int* maximum) {
  if (!selected || code != 0x10) return false;
  *current = selected->brightness;
  *maximum = 100;
  return true;
}
KALIO_OUTSIDE_EXPORT bool SetVCP(int, int) { return false; }
KALIO_OUTSIDE_EXPORT bool GetCapabilityString(std::string*) { return false; }

#elif defined(KALIO_DOUBLE_PORTHEX_PARTIAL)

// Every entry point but one, each answering nothing.
#define KALIO_REFUSE(name, ...) \
  KALIO_OUTSIDE_EXPORT bool name(__VA_ARGS__) { return false; }

KALIO_OUTSIDE_EXPORT bool Initialize() { return true; }
KALIO_OUTSIDE_EXPORT bool Destroy() { return true; }
KALIO_OUTSIDE_EXPORT void GetAllHandles(std::map<std::string, porthex::Handle>*) {}
KALIO_OUTSIDE_EXPORT uint32_t GetHubVersionByI2C() { return 0; }
KALIO_OUTSIDE_EXPORT void SetScalarModel(ScalarFormat) {}
KALIO_OUTSIDE_EXPORT void SetCurveCallbackFunctioner(CurveCallbackFunctioner) {}
KALIO_REFUSE(GetVCP, int, int*, int*)
KALIO_REFUSE(SetVCP, int, int)
KALIO_REFUSE(GetCapabilityString, std::string*)
KALIO_REFUSE(OpenCurrentDevice)
KALIO_REFUSE(SetHandle, porthex::Handle)
KALIO_REFUSE(Close)
KALIO_REFUSE(IsConnect)
KALIO_REFUSE(GetMonitorSn, std::string*)
KALIO_REFUSE(GetEdidByAddress, int, std::vector<uint8_t>*)
KALIO_REFUSE(OpCalInitOrApply, ColorSpaceOP, int)
KALIO_REFUSE(EnterCal, int, int)
KALIO_REFUSE(SetBrightness, int)
KALIO_REFUSE(SetOSDLock, bool, int)
KALIO_REFUSE(UniformityStart, int)
KALIO_REFUSE(UniformitySendGridSize, int, int)
KALIO_REFUSE(UniformitySave, int)
KALIO_REFUSE(UniformityOnOff, int, bool, int)
KALIO_REFUSE(CalibrationStart, int)
KALIO_REFUSE(CalibrationEnd)
KALIO_REFUSE(GetCalibrationTime, int, std::tm*)
KALIO_REFUSE(SetCalibrationTime, int, std::tm, int)
KALIO_REFUSE(SetCalibrationCurrentTime, int, int)
KALIO_REFUSE(ShowScalarPattern, int, int, int, QuillonPatternType)
KALIO_REFUSE(GetPreGamma, std::vector<uint8_t>*, PreSetGamma)
KALIO_REFUSE(GetPostGamma, std::vector<uint8_t>*, GammaColor, PreSetGamma)
KALIO_REFUSE(GetMatrix, std::vector<double>*, ColorModeMatrix, ColorMatrixType)
KALIO_REFUSE(WriteMatrixToScalar, std::vector<std::vector<double>>, int)
KALIO_REFUSE(WriteUniformityGainToScalar, const std::vector<double>&, const std::vector<double>&,
             const std::vector<double>&, int, int)
KALIO_REFUSE(WritePreGammaToScalar, int, int)
KALIO_REFUSE(WritePostGammaToScalar, int, int, int)

#endif
