#pragma once

// The entry points of the video-cable command library ("Vidrail.dll"): DDC/CI over the video
// cable, one handle per physical monitor.

#include <string>
#include <vector>

namespace vidrail {

// What a handle refers to: a record owned by the library, valid until Destroy, whose first
// member is the GDI device name of the monitor's adapter ("\\.\DISPLAY1").
using Handle = void*;

using GetAllHandlesFn = void (*)(std::vector<Handle>* handles);
using SetHandleFn = bool (*)(Handle handle);
using GetVCPFn = bool (*)(int code, int* current, int* maximum);
using SetVCPFn = bool (*)(int code, int value);
using GetCapabilityStringFn = bool (*)(std::string* text);
using InitializeFn = bool (*)();
using DestroyFn = bool (*)();

}  // namespace vidrail
