// Broadcast libraries that misbehave, one per build variant:
//   DOUBLE_NO_INIT      exports no "Init"
//   DOUBLE_INIT_FAILS   "Init" refuses
//   DOUBLE_INIT_ONLY    "Init" works, there is no event registration and no shutdown entry
#include <cstdint>

#if defined(_WIN32)
#  define DOUBLE_EXPORT extern "C" __declspec(dllexport)
#else
#  define DOUBLE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

using EventCallback = long (*)(int, void*);

#if !defined(DOUBLE_NO_INIT)
DOUBLE_EXPORT long Init(uint32_t, uint32_t, uint32_t, uint32_t) {
#  if defined(DOUBLE_INIT_FAILS)
  return 6;
#  else
  return 0;
#  endif
}
#endif

#if !defined(DOUBLE_INIT_ONLY)
DOUBLE_EXPORT long RegisterEventNotification(EventCallback) { return 0; }
DOUBLE_EXPORT long UnRegisterEventNotification() { return 0; }
DOUBLE_EXPORT long UnInit() { return 0; }
#endif
