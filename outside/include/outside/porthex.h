#pragma once

// The entry points of the hub command library ("Porthex.dll"): DDC/CI and the scaler commands
// through the monitor's USB hub. Hubs are addressed by 32-bit handles, listed by the serial
// number of their monitor.

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "lumictl/ScalarTypes.h"

namespace porthex {

using Handle = uint32_t;

using GetAllHandlesFn = void (*)(std::map<std::string, Handle>* handles);
using GetVCPFn = bool (*)(int code, int* current, int* maximum);
using SetVCPFn = bool (*)(int code, int value);
using GetCapabilityStringFn = bool (*)(std::string* text);
using InitializeFn = bool (*)();
using DestroyFn = bool (*)();
using OpenCurrentDeviceFn = bool (*)();
using SetHandleFn = bool (*)(Handle handle);
using CloseFn = bool (*)();
using IsConnectFn = bool (*)();
using GetMonitorSnFn = bool (*)(std::string* serial);
using GetEdidByAddressFn = bool (*)(int address, std::vector<uint8_t>* edid);
using GetHubVersionByI2CFn = uint32_t (*)();
using OpCalInitOrApplyFn = bool (*)(ColorSpaceOP op, int colorSpace);
using EnterCalFn = bool (*)(int colorSpace, int enter);
using SetBrightnessFn = bool (*)(int value);
using GetBrightnessFn = bool (*)(int* value);
using SetOSDLockFn = bool (*)(bool locked, int mode);
using UniformityStartFn = bool (*)(int mode);
using UniformitySendGridSizeFn = bool (*)(int columns, int rows);
using UniformitySaveFn = bool (*)(int slot);
using UniformityOnOffFn = bool (*)(int slot, bool on, int mode);
using CalibrationStartFn = bool (*)(int mode);
using CalibrationEndFn = bool (*)();
using GetCalibrationTimeFn = bool (*)(int colorSpace, std::tm* time);
using SetCalibrationTimeFn = bool (*)(int colorSpace, std::tm time, int flag);
using SetCalibrationCurrentTimeFn = bool (*)(int colorSpace, int flag);
using ShowScalarPatternFn = bool (*)(int red, int green, int blue, QuillonPatternType kind);
using GetPreGammaFn = bool (*)(std::vector<uint8_t>* table, PreSetGamma preset);
using GetPostGammaFn = bool (*)(std::vector<uint8_t>* table, GammaColor color, PreSetGamma preset);
using SetScalarModelFn = void (*)(ScalarFormat format);
using SetCurveCallbackFunctionerFn = void (*)(CurveCallbackFunctioner callbacks);
using GetMatrixFn = bool (*)(std::vector<double>* matrix, ColorModeMatrix mode, ColorMatrixType kind);
using WriteMatrixToScalarFn = bool (*)(std::vector<std::vector<double>> matrix, int mode);
using WriteUniformityGainToScalarFn = bool (*)(const std::vector<double>& red, const std::vector<double>& green,
                                               const std::vector<double>& blue, int offset, int count);
using WritePreGammaToScalarFn = bool (*)(int preset, int colorSpace);
using WritePostGammaToScalarFn = bool (*)(int preset, int colorSpace, int color);

}  // namespace porthex
