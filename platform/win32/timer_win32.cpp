// The system timer resolution through ntdll's native calls, which no import library declares;
// ntdll is loaded by name and the calls looked up once per process.
#include <windows.h>

#include "win32_facilities.h"

namespace kalio::win32 {
namespace {

constexpr long kStatusProcedureNotFound = static_cast<long>(0xC000007AL);

using NtQueryTimerResolutionFn = LONG(NTAPI*)(PULONG coarsest, PULONG finest, PULONG current);
using NtSetTimerResolutionFn = LONG(NTAPI*)(ULONG desired, BOOLEAN set, PULONG current);
using NtDelayExecutionFn = LONG(NTAPI*)(BOOLEAN alertable, PLARGE_INTEGER interval);
using NtQueryPerformanceCounterFn = LONG(NTAPI*)(PLARGE_INTEGER counter, PLARGE_INTEGER frequency);

// GetProcAddress hands back a generic pointer; going through void(*)() tells the compiler the
// cast to the real signature is meant.
template <class Fn>
Fn Lookup(HMODULE module, const char* name) {
  return module ? reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name))) : nullptr;
}

// The precise-wait pair is looked up with the resolution calls, so whoever raises the
// resolution finds them resolved in the same place.
struct NtTimerCalls {
  NtQueryTimerResolutionFn queryResolution = nullptr;
  NtSetTimerResolutionFn setResolution = nullptr;
  NtDelayExecutionFn delayExecution = nullptr;
  NtQueryPerformanceCounterFn queryPerformanceCounter = nullptr;
};

const NtTimerCalls& Calls() {
  static const NtTimerCalls calls = [] {
    NtTimerCalls c;
    const HMODULE ntdll = ::LoadLibraryW(L"ntdll.dll");  // kept loaded for the process
    c.queryResolution = Lookup<NtQueryTimerResolutionFn>(ntdll, "NtQueryTimerResolution");
    c.setResolution = Lookup<NtSetTimerResolutionFn>(ntdll, "NtSetTimerResolution");
    c.delayExecution = Lookup<NtDelayExecutionFn>(ntdll, "NtDelayExecution");
    c.queryPerformanceCounter = Lookup<NtQueryPerformanceCounterFn>(ntdll, "NtQueryPerformanceCounter");
    return c;
  }();
  return calls;
}

class Win32TimerResolution final : public platform::TimerResolution {
 public:
  long Query(uint32_t& minimum, uint32_t& maximum, uint32_t& current) override {
    if (!Calls().queryResolution) return kStatusProcedureNotFound;
    ULONG coarsest = 0, finest = 0, now = 0;
    const LONG status = Calls().queryResolution(&coarsest, &finest, &now);
    if (status >= 0) {
      minimum = coarsest;
      maximum = finest;
      current = now;
    }
    return status;
  }

  long Set(uint32_t desired, bool set, uint32_t& current) override {
    if (!Calls().setResolution) return kStatusProcedureNotFound;
    ULONG now = 0;
    const LONG status = Calls().setResolution(desired, set ? TRUE : FALSE, &now);
    if (status >= 0) current = now;
    return status;
  }
};

}  // namespace

std::shared_ptr<platform::TimerResolution> MakeTimerResolution() {
  return std::make_shared<Win32TimerResolution>();
}

}  // namespace kalio::win32
