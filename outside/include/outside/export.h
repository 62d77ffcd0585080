#pragma once

// Entry points of the command libraries: plain exported functions, resolved by name at run
// time, with C linkage so the names are not decorated. Their arguments are C++ types (strings,
// vectors, maps): every module of the process uses the same C++ runtime.
#if defined(_WIN32)
#  define KALIO_OUTSIDE_EXPORT extern "C" __declspec(dllexport)
#else
#  define KALIO_OUTSIDE_EXPORT extern "C" __attribute__((visibility("default")))
#endif
