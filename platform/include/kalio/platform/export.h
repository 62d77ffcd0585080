#pragma once

// The platform layer is one shared library so that every module of a process (programs, Monidex,
// Lumictl, the stand-in libraries) sees the same active backend.
#if defined(_WIN32)
#  if defined(KALIO_PLATFORM_BUILD)
#    define KALIO_PLATFORM_API __declspec(dllexport)
#  else
#    define KALIO_PLATFORM_API __declspec(dllimport)
#  endif
#else
#  define KALIO_PLATFORM_API __attribute__((visibility("default")))
#endif
