#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kalio/platform/export.h"

namespace kalio::platform {

// A loaded module; null when none.
using LibraryHandle = void*;

// Loading libraries at run time by file name (LoadLibraryW / GetProcAddress / FreeLibrary).
// Names are the Windows file names ("Porthex.dll"); elsewhere "X.dll" is looked up as "libX.so".
class KALIO_PLATFORM_API LibraryLoader {
 public:
  virtual ~LibraryLoader();

  // Null when the file cannot be found or loaded; the reason goes to the error stream.
  virtual LibraryHandle Load(const std::wstring& fileName) = 0;
  // Null when the module has no such export.
  virtual void* Resolve(LibraryHandle module, const char* name) = 0;
  virtual bool Free(LibraryHandle module) = 0;
};

// "X.dll" -> "libX.so" on systems whose shared libraries are named that way; any other name as it is.
KALIO_PLATFORM_API std::wstring PlatformLibraryName(const std::wstring& fileName);

// The loader programs use: the folder of the module that loads (the platform library, which sits
// beside the programs) first, then the system's own search.
KALIO_PLATFORM_API std::shared_ptr<LibraryLoader> MakeSystemLibraryLoader();

// A loader that looks only in `folders`, in order (tests point it at stand-ins that misbehave,
// or at an empty folder).
KALIO_PLATFORM_API std::shared_ptr<LibraryLoader> MakeFolderLibraryLoader(std::vector<std::string> folders);

}  // namespace kalio::platform
