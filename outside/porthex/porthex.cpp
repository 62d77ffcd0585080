// Our own hub command library: DDC/CI and the scaler commands through the USB hub of each
// family monitor. The maker's hub protocol has no operating-system facility of its own, so this
// stand-in reaches the hubs of the simulated machine; on a machine without one it lists no hub.
//
// Hubs are listed by their monitor's serial number; a handle names a hub by the display number
// of its monitor. Initialize and Destroy are counted, so several clients can share the library.
#include <cstdio>
#include <ctime>
#include <mutex>
#include <type_traits>

#include "kalio/platform/platform.h"
#include "kalio/sim/ddc.h"
#include "kalio/sim/hub.h"
#include "kalio/sim/machine.h"
#include "outside/export.h"
#include "outside/porthex.h"

namespace {

namespace ks = kalio::sim;

constexpr porthex::Handle kHandleBase = 0x4B480000;  // "KH" and the display number
constexpr int kBrightnessCode = 0x10;

struct Library {
  std::mutex mutex;
  int users = 0;
  porthex::Handle selected = 0;
  ScalarFormat format = ScalarFormat256;
  CurveCallbackFunctioner callbacks;
};

Library& State() {
  static Library* library = new Library;  // entry points may run during static destruction
  return *library;
}

// A diagnostic line on standard error, and to the client's message callback when it gave one.
// Never called with the library's lock held.
void Log(const std::string& line) {
  std::fprintf(stderr, "Porthex: %s\n", line.c_str());
  std::function<void(const std::string&)> message;
  {
    Library& lib = State();
    std::lock_guard<std::mutex> lock(lib.mutex);
    message = lib.callbacks.message;
  }
  if (message) message(line);
}

// The hub the selected handle names on the machine the process runs on now.
struct Target {
  std::shared_ptr<ks::Machine> machine;
  size_t monitor = 0;
};

bool Resolve(porthex::Handle handle, Target& out) {
  out.machine = ks::ActiveMachine();
  if (!out.machine) return false;
  const auto& monitors = out.machine->world().monitors;
  for (size_t i = 0; i < monitors.size(); ++i) {
    if (kHandleBase + static_cast<porthex::Handle>(monitors[i].displayNumber) == handle &&
        ks::MonitorHub(out.machine, i).Present()) {
      out.monitor = i;
      return true;
    }
  }
  return false;
}

bool SelectedTarget(const char* what, Target& out) {
  porthex::Handle handle = 0;
  {
    Library& lib = State();
    std::lock_guard<std::mutex> lock(lib.mutex);
    handle = lib.selected;
  }
  if (handle == 0 || !Resolve(handle, out)) {
    Log(std::string(what) + ": no hub selected");
    return false;
  }
  return true;
}

// Runs `operation` on the selected hub's scaler; false when no hub is selected.
template <class Operation>
bool OnHub(const char* what, Operation operation) {
  Target target;
  if (!SelectedTarget(what, target)) return false;
  ks::MonitorHub hub(target.machine, target.monitor);
  const bool ok = operation(hub);
  if (!ok) Log(std::string(what) + " failed");
  return ok;
}

CurveCallbackFunctioner Callbacks() {
  Library& lib = State();
  std::lock_guard<std::mutex> lock(lib.mutex);
  return lib.callbacks;
}

int Format() {
  Library& lib = State();
  std::lock_guard<std::mutex> lock(lib.mutex);
  return lib.format;
}

}  // namespace

KALIO_OUTSIDE_EXPORT bool Initialize() {
  Library& lib = State();
  std::lock_guard<std::mutex> lock(lib.mutex);
  ++lib.users;
  if (!ks::ActiveMachine()) std::fprintf(stderr, "Porthex: no simulated machine; no hub is reachable\n");
  return true;
}

KALIO_OUTSIDE_EXPORT bool Destroy() {
  Library& lib = State();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (lib.users == 0) return false;
  if (--lib.users == 0) {
    lib.selected = 0;
    lib.callbacks = CurveCallbackFunctioner{};
    lib.format = ScalarFormat256;
  }
  return true;
}

KALIO_OUTSIDE_EXPORT void GetAllHandles(std::map<std::string, porthex::Handle>* handles) {
  if (!handles) {
    Log("GetAllHandles: no table to fill");
    return;
  }
  auto machine = ks::ActiveMachine();
  if (!machine) return;
  const auto& monitors = machine->world().monitors;
  for (size_t i = 0; i < monitors.size(); ++i) {
    ks::MonitorHub hub(machine, i);
    if (!hub.Present()) continue;
    const porthex::Handle handle = kHandleBase + static_cast<porthex::Handle>(monitors[i].displayNumber);
    if (!handles->emplace(hub.SerialNumber(), handle).second) {
      Log("two hubs report the serial number \"" + hub.SerialNumber() + "\"; listing the first");
    }
  }
}

KALIO_OUTSIDE_EXPORT bool SetHandle(porthex::Handle handle) {
  Target target;
  if (!Resolve(handle, target)) {
    Log("SetHandle: unknown hub handle; selection unchanged");
    return false;
  }
  Library& lib = State();
  std::lock_guard<std::mutex> lock(lib.mutex);
  lib.selected = handle;
  return true;
}

KALIO_OUTSIDE_EXPORT bool GetVCP(int code, int* current, int* maximum) {
  if (!current || !maximum || code < 0 || code > 0xFF) {
    Log("GetVCP: bad request (code " + std::to_string(code) + ")");
    return false;
  }
  Target target;
  if (!SelectedTarget("GetVCP", target)) return false;
  uint32_t now = 0, max = 0;
  if (!ks::MonitorDdc(target.machine, target.monitor).Get(static_cast<uint8_t>(code), now, max)) {
    Log("GetVCP " + std::to_string(code) + ": no valid reply");
    return false;
  }
  *current = static_cast<int>(now);
  *maximum = static_cast<int>(max);
  return true;
}

KALIO_OUTSIDE_EXPORT bool SetVCP(int code, int value) {
  if (code < 0 || code > 0xFF || value < 0 || value > 0xFFFF) {
    Log("SetVCP: bad request (code " + std::to_string(code) + ", value " + std::to_string(value) + ")");
    return false;
  }
  Target target;
  if (!SelectedTarget("SetVCP", target)) return false;
  return ks::MonitorDdc(target.machine, target.monitor).Set(static_cast<uint8_t>(code), static_cast<uint32_t>(value));
}

KALIO_OUTSIDE_EXPORT bool GetCapabilityString(std::string* text) {
  if (!text) return false;
  Target target;
  if (!SelectedTarget("GetCapabilityString", target)) return false;
  return ks::MonitorDdc(target.machine, target.monitor).Capabilities(*text);
}

KALIO_OUTSIDE_EXPORT bool SetBrightness(int value) { return SetVCP(kBrightnessCode, value); }

KALIO_OUTSIDE_EXPORT bool GetBrightness(int* value) {
  int maximum = 0;
  return GetVCP(kBrightnessCode, value, &maximum);
}

KALIO_OUTSIDE_EXPORT bool OpenCurrentDevice() {
  return OnHub("OpenCurrentDevice", [](ks::MonitorHub& hub) { return hub.Open(); });
}

KALIO_OUTSIDE_EXPORT bool Close() {
  return OnHub("Close", [](ks::MonitorHub& hub) { return hub.Close(); });
}

KALIO_OUTSIDE_EXPORT bool IsConnect() {
  Target target;
  return SelectedTarget("IsConnect", target) && ks::MonitorHub(target.machine, target.monitor).IsConnected();
}

KALIO_OUTSIDE_EXPORT bool GetMonitorSn(std::string* serial) {
  if (!serial) return false;
  return OnHub("GetMonitorSn", [&](ks::MonitorHub& hub) { return hub.ReadSerialNumber(*serial); });
}

KALIO_OUTSIDE_EXPORT bool GetEdidByAddress(int address, std::vector<uint8_t>* edid) {
  if (!edid) return false;
  return OnHub("GetEdidByAddress", [&](ks::MonitorHub& hub) { return hub.ReadEdid(address, *edid); });
}

KALIO_OUTSIDE_EXPORT uint32_t GetHubVersionByI2C() {
  Target target;
  if (!SelectedTarget("GetHubVersionByI2C", target)) return 0;
  return ks::MonitorHub(target.machine, target.monitor).Version();
}

KALIO_OUTSIDE_EXPORT bool OpCalInitOrApply(ColorSpaceOP op, int colorSpace) {
  return OnHub("OpCalInitOrApply", [&](ks::MonitorHub& hub) { return hub.InitOrApplyColorSpace(op, colorSpace); });
}

KALIO_OUTSIDE_EXPORT bool EnterCal(int colorSpace, int enter) {
  return OnHub("EnterCal", [&](ks::MonitorHub& hub) { return hub.EnterCalibration(colorSpace, enter); });
}

KALIO_OUTSIDE_EXPORT bool SetOSDLock(bool locked, int mode) {
  return OnHub("SetOSDLock", [&](ks::MonitorHub& hub) { return hub.SetOsdLock(locked, mode); });
}

KALIO_OUTSIDE_EXPORT bool UniformityStart(int mode) {
  return OnHub("UniformityStart", [&](ks::MonitorHub& hub) { return hub.UniformityStart(mode); });
}

KALIO_OUTSIDE_EXPORT bool UniformitySendGridSize(int columns, int rows) {
  return OnHub("UniformitySendGridSize", [&](ks::MonitorHub& hub) { return hub.UniformityGrid(columns, rows); });
}

KALIO_OUTSIDE_EXPORT bool UniformitySave(int slot) {
  return OnHub("UniformitySave", [&](ks::MonitorHub& hub) { return hub.UniformitySave(slot); });
}

KALIO_OUTSIDE_EXPORT bool UniformityOnOff(int slot, bool on, int mode) {
  return OnHub("UniformityOnOff", [&](ks::MonitorHub& hub) { return hub.UniformityOnOff(slot, on, mode); });
}

KALIO_OUTSIDE_EXPORT bool CalibrationStart(int mode) {
  return OnHub("CalibrationStart", [&](ks::MonitorHub& hub) { return hub.StartCalibration(mode); });
}

KALIO_OUTSIDE_EXPORT bool CalibrationEnd() {
  return OnHub("CalibrationEnd", [](ks::MonitorHub& hub) { return hub.EndCalibration(); });
}

KALIO_OUTSIDE_EXPORT bool GetCalibrationTime(int colorSpace, std::tm* time) {
  if (!time) return false;
  return OnHub("GetCalibrationTime", [&](ks::MonitorHub& hub) { return hub.CalibrationTime(colorSpace, *time); });
}

KALIO_OUTSIDE_EXPORT bool SetCalibrationTime(int colorSpace, std::tm time, int flag) {
  return OnHub("SetCalibrationTime", [&](ks::MonitorHub& hub) { return hub.SetCalibrationTime(colorSpace, time, flag); });
}

KALIO_OUTSIDE_EXPORT bool SetCalibrationCurrentTime(int colorSpace, int flag) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#if defined(_WIN32)
  if (localtime_s(&local, &now) != 0) return false;
#else
  if (!localtime_r(&now, &local)) return false;
#endif
  return SetCalibrationTime(colorSpace, local, flag);
}

KALIO_OUTSIDE_EXPORT bool ShowScalarPattern(int red, int green, int blue, QuillonPatternType kind) {
  return OnHub("ShowScalarPattern", [&](ks::MonitorHub& hub) { return hub.ShowPattern(red, green, blue, kind); });
}

KALIO_OUTSIDE_EXPORT bool GetPreGamma(std::vector<uint8_t>* table, PreSetGamma preset) {
  if (!table) return false;
  const int format = Format();
  return OnHub("GetPreGamma", [&](ks::MonitorHub& hub) { return hub.PreGamma(preset, format, *table); });
}

KALIO_OUTSIDE_EXPORT bool GetPostGamma(std::vector<uint8_t>* table, GammaColor color, PreSetGamma preset) {
  if (!table) return false;
  const int format = Format();
  return OnHub("GetPostGamma", [&](ks::MonitorHub& hub) { return hub.PostGamma(color, preset, format, *table); });
}

KALIO_OUTSIDE_EXPORT void SetScalarModel(ScalarFormat format) {
  if (format != ScalarFormat256 && format != ScalarFormat1024) {
    Log("SetScalarModel: unknown format " + std::to_string(static_cast<int>(format)) + "; keeping the current one");
    return;
  }
  Library& lib = State();
  std::lock_guard<std::mutex> lock(lib.mutex);
  lib.format = format;
}

KALIO_OUTSIDE_EXPORT void SetCurveCallbackFunctioner(CurveCallbackFunctioner callbacks) {
  Library& lib = State();
  std::lock_guard<std::mutex> lock(lib.mutex);
  lib.callbacks = std::move(callbacks);
}

KALIO_OUTSIDE_EXPORT bool GetMatrix(std::vector<double>* matrix, ColorModeMatrix mode, ColorMatrixType kind) {
  if (!matrix) return false;
  return OnHub("GetMatrix", [&](ks::MonitorHub& hub) { return hub.Matrix(mode, kind, *matrix); });
}

KALIO_OUTSIDE_EXPORT bool WriteMatrixToScalar(std::vector<std::vector<double>> matrix, int mode) {
  return OnHub("WriteMatrixToScalar", [&](ks::MonitorHub& hub) { return hub.WriteMatrix(mode, matrix); });
}

KALIO_OUTSIDE_EXPORT bool WriteUniformityGainToScalar(const std::vector<double>& red, const std::vector<double>& green,
                                                      const std::vector<double>& blue, int offset, int count) {
  const CurveCallbackFunctioner callbacks = Callbacks();
  const bool ok = OnHub("WriteUniformityGainToScalar",
                        [&](ks::MonitorHub& hub) { return hub.WriteUniformityGains(red, green, blue, offset, count); });
  if (ok && callbacks.progress) callbacks.progress(count, count);
  return ok;
}

// The curve a gamma write sends: the client's, through its callback, or the scaler's own.
KALIO_OUTSIDE_EXPORT bool WritePreGammaToScalar(int preset, int colorSpace) {
  const CurveCallbackFunctioner callbacks = Callbacks();
  std::vector<uint8_t> table;
  if (callbacks.preGammaCurve) {
    if (!callbacks.preGammaCurve(static_cast<PreSetGamma>(preset), table)) {
      Log("WritePreGammaToScalar: the client supplied no curve for preset " + std::to_string(preset));
      return false;
    }
  } else {
    table = ks::FactoryGammaTable(false, 0, preset, Format());
  }
  const bool ok = OnHub("WritePreGammaToScalar",
                        [&](ks::MonitorHub& hub) { return hub.WritePreGamma(preset, colorSpace, table); });
  if (ok && callbacks.progress) callbacks.progress(1, 1);
  return ok;
}

KALIO_OUTSIDE_EXPORT bool WritePostGammaToScalar(int preset, int colorSpace, int color) {
  const CurveCallbackFunctioner callbacks = Callbacks();
  std::vector<uint8_t> table;
  if (callbacks.postGammaCurve) {
    if (!callbacks.postGammaCurve(static_cast<GammaColor>(color), static_cast<PreSetGamma>(preset), table)) {
      Log("WritePostGammaToScalar: the client supplied no curve for preset " + std::to_string(preset));
      return false;
    }
  } else {
    table = ks::FactoryGammaTable(true, color, preset, Format());
  }
  const bool ok = OnHub("WritePostGammaToScalar",
                        [&](ks::MonitorHub& hub) { return hub.WritePostGamma(preset, colorSpace, color, table); });
  if (ok && callbacks.progress) callbacks.progress(1, 1);
  return ok;
}

// The entry points must keep the types callers resolve them as.
#define KALIO_CHECK_ENTRY(name) static_assert(std::is_same_v<decltype(&name), porthex::name##Fn>, #name)
KALIO_CHECK_ENTRY(GetAllHandles);
KALIO_CHECK_ENTRY(GetVCP);
KALIO_CHECK_ENTRY(SetVCP);
KALIO_CHECK_ENTRY(GetCapabilityString);
KALIO_CHECK_ENTRY(Initialize);
KALIO_CHECK_ENTRY(Destroy);
KALIO_CHECK_ENTRY(OpenCurrentDevice);
KALIO_CHECK_ENTRY(SetHandle);
KALIO_CHECK_ENTRY(Close);
KALIO_CHECK_ENTRY(IsConnect);
KALIO_CHECK_ENTRY(GetMonitorSn);
KALIO_CHECK_ENTRY(GetEdidByAddress);
KALIO_CHECK_ENTRY(GetHubVersionByI2C);
KALIO_CHECK_ENTRY(OpCalInitOrApply);
KALIO_CHECK_ENTRY(EnterCal);
KALIO_CHECK_ENTRY(SetBrightness);
KALIO_CHECK_ENTRY(GetBrightness);
KALIO_CHECK_ENTRY(SetOSDLock);
KALIO_CHECK_ENTRY(UniformityStart);
KALIO_CHECK_ENTRY(UniformitySendGridSize);
KALIO_CHECK_ENTRY(UniformitySave);
KALIO_CHECK_ENTRY(UniformityOnOff);
KALIO_CHECK_ENTRY(CalibrationStart);
KALIO_CHECK_ENTRY(CalibrationEnd);
KALIO_CHECK_ENTRY(GetCalibrationTime);
KALIO_CHECK_ENTRY(SetCalibrationTime);
KALIO_CHECK_ENTRY(SetCalibrationCurrentTime);
KALIO_CHECK_ENTRY(ShowScalarPattern);
KALIO_CHECK_ENTRY(GetPreGamma);
KALIO_CHECK_ENTRY(GetPostGamma);
KALIO_CHECK_ENTRY(SetScalarModel);
KALIO_CHECK_ENTRY(SetCurveCallbackFunctioner);
KALIO_CHECK_ENTRY(GetMatrix);
KALIO_CHECK_ENTRY(WriteMatrixToScalar);
KALIO_CHECK_ENTRY(WriteUniformityGainToScalar);
KALIO_CHECK_ENTRY(WritePreGammaToScalar);
KALIO_CHECK_ENTRY(WritePostGammaToScalar);
#undef KALIO_CHECK_ENTRY
