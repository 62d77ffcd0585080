#pragma once

#include <string>

#include "kalio/platform/export.h"

namespace kalio::platform {

// Loading libraries at run time and finding their entry points by name.
//
// Callers name a library by its Windows file name ("Vidrail.dll"). On Windows that name goes to
// LoadLibraryW unchanged, so the system's search order applies. Elsewhere it becomes the
// platform's name for the same library ("libVidrail.so"), looked for beside the module that asks
// first, then on the normal search path. A name with a folder in it is loaded from that folder
// only.
class KALIO_PLATFORM_API Library {
 public:
  using Module = void*;          // HMODULE; null: not loaded
  using Procedure = void (*)();  // FARPROC; cast to the entry point's real type before calling

  virtual ~Library();

  // LoadLibraryW. `anchor` is any address inside the module that asks (a static variable of
  // its own); where the platform searches beside the caller, it searches beside that module.
  // Null when the library cannot be loaded; the reason is logged.
  virtual Module Load(const std::wstring& fileName, const void* anchor) = 0;

  // GetProcAddress: null when the module has no entry point of that name.
  virtual Procedure Resolve(Module module, const std::string& name) = 0;

  // FreeLibrary: false for a null module or when the system refuses.
  virtual bool Free(Module module) = 0;
};

// The file name under which this platform keeps the library Windows calls `windowsName`:
// "Vidrail.dll" stays as it is on Windows and is "libVidrail.so" elsewhere. A folder in front is
// kept.
KALIO_PLATFORM_API std::wstring PlatformLibraryFileName(const std::wstring& windowsName);

}  // namespace kalio::platform
