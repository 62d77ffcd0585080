// Library loading with LoadLibraryW; the system's own search order applies.
#include <windows.h>

#include <cstdio>

#include "../src/host_facilities.h"
#include "kalio/platform/text.h"

namespace kalio::platform {
namespace {

class Win32Library final : public Library {
 public:
  Module Load(const std::wstring& fileName, const void*) override {
    if (fileName.empty() || fileName.find(L'\0') != std::wstring::npos) return nullptr;
    HMODULE module = LoadLibraryW(fileName.c_str());
    if (!module) {
      std::fprintf(stderr, "library: cannot load %s: error %lu\n", WideToUtf8(fileName).c_str(),
                   static_cast<unsigned long>(GetLastError()));
    }
    return reinterpret_cast<Module>(module);
  }

  Procedure Resolve(Module module, const std::string& name) override {
    if (!module || name.empty()) return nullptr;
    return reinterpret_cast<Procedure>(GetProcAddress(static_cast<HMODULE>(module), name.c_str()));
  }

  bool Free(Module module) override { return module && FreeLibrary(static_cast<HMODULE>(module)) != 0; }
};

}  // namespace

std::wstring PlatformLibraryFileName(const std::wstring& windowsName) { return windowsName; }

std::shared_ptr<Library> MakeHostLibrary() { return std::make_shared<Win32Library>(); }

}  // namespace kalio::platform
