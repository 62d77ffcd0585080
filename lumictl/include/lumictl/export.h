#pragma once

#if defined(_WIN32)
#  if defined(LUMICTL_BUILD)
#    define LUMICTL_API __declspec(dllexport)
#  else
#    define LUMICTL_API __declspec(dllimport)
#  endif
#else
#  define LUMICTL_API __attribute__((visibility("default")))
#endif
