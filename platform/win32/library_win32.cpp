// Library loading on Windows: LoadLibraryW with the name as given, so the system's search order
// applies, and GetProcAddress by name.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "host_facilities.h"
#include "kalio/platform/text.h"

namespace kalio::platform {
namespace {

class Win32Library final : public Library {
 public:
  Module Load(const std::wstring& fileName, const void*) override {
    if (fileName.empty() || fileName.find(L'\0') != std::wstring::npos) {
      std::fprintf(stderr, "library: refusing to load an empty or malformed file name\n");
      return nullptr;
    }
    HMODULE module = ::LoadLibraryW(fileName.c_str());
    if (!module) {
      std::fprintf(stderr, "library: cannot load %s: error %lu\n", WideToUtf8(fileName).c_str(),
                   static_cast<unsigned long>(::GetLastError()));
    }
    return reinterpret_cast<Module>(module);
  }

  Procedure Resolve(Module module, const std::string& name) override {
    if (!module || name.empty()) return nullptr;
    FARPROC address = ::GetProcAddress(static_cast<HMODULE>(module), name.c_str());
    Procedure procedure = nullptr;
    static_assert(sizeof(procedure) == sizeof(address), "FARPROC and a function pointer differ in size");
    std::memcpy(&procedure, &address, sizeof procedure);
    return procedure;
  }

  bool Free(Module module) override { return module && ::FreeLibrary(static_cast<HMODULE>(module)) != 0; }
};

}  // namespace

std::wstring PlatformLibraryFileName(const std::wstring& windowsName) { return windowsName; }

std::shared_ptr<Library> MakeHostLibrary() { return std::make_shared<Win32Library>(); }

}  // namespace kalio::platform
