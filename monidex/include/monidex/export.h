#pragma once

#if defined(_WIN32)
#  if defined(MONIDEX_BUILD)
#    define MONIDEX_API __declspec(dllexport)
#  else
#    define MONIDEX_API __declspec(dllimport)
#  endif
#else
#  define MONIDEX_API __attribute__((visibility("default")))
#endif
