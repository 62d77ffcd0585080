// Library loading on systems with dlopen: the Windows file name of a library is mapped to the
// shared object of the same library, which is looked for beside the module that asks first.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "host_facilities.h"
#include "kalio/platform/text.h"

namespace kalio::platform {
namespace {

bool EndsWithDll(const std::wstring& name) {
  if (name.size() < 4) return false;
  std::wstring tail = name.substr(name.size() - 4);
  for (wchar_t& c : tail) c = static_cast<wchar_t>(c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c);
  return tail == L".dll";
}

size_t FolderEnd(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"/\\");
  return slash == std::wstring::npos ? 0 : slash + 1;
}

// The folder (with its trailing slash) of the loaded module that holds `address`; empty when
// it cannot be told.
std::string FolderOfModule(const void* address) {
  Dl_info info{};
  if (!address || dladdr(address, &info) == 0 || !info.dli_fname) return {};
  const std::string file = info.dli_fname;
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

class PosixLibrary final : public Library {
 public:
  Module Load(const std::wstring& fileName, const void* anchor) override {
    if (fileName.empty() || fileName.find(L'\0') != std::wstring::npos) {
      std::fprintf(stderr, "library: refusing to load an empty or malformed file name\n");
      return nullptr;
    }
    std::wstring mapped = PlatformLibraryFileName(fileName);
    for (wchar_t& c : mapped) {
      if (c == L'\\') c = L'/';
    }
    const std::string name = WideToUtf8(mapped);
    if (FolderEnd(mapped) != 0) return Open(name);
    const std::string beside = FolderOfModule(anchor);
    if (!beside.empty()) {
      if (Module module = Open(beside + name, /*quiet=*/true)) return module;
    }
    return Open(name);
  }

  Procedure Resolve(Module module, const std::string& name) override {
    if (!module || name.empty()) return nullptr;
    void* symbol = dlsym(module, name.c_str());
    // POSIX guarantees that an object pointer from dlsym converts to a function pointer.
    Procedure procedure = nullptr;
    static_assert(sizeof(procedure) == sizeof(symbol), "function and object pointers differ in size");
    std::memcpy(&procedure, &symbol, sizeof procedure);
    return procedure;
  }

  bool Free(Module module) override { return module && dlclose(module) == 0; }

 private:
  static Module Open(const std::string& path, bool quiet = false) {
    Module module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module && !quiet) {
      const char* why = dlerror();
      std::fprintf(stderr, "library: cannot load %s: %s\n", path.c_str(), why ? why : "unknown reason");
    }
    return module;
  }
};

}  // namespace

std::wstring PlatformLibraryFileName(const std::wstring& windowsName) {
  if (!EndsWithDll(windowsName)) return windowsName;
  const size_t folderEnd = FolderEnd(windowsName);
  const std::wstring stem = windowsName.substr(folderEnd, windowsName.size() - folderEnd - 4);
  return windowsName.substr(0, folderEnd) + L"lib" + stem + L".so";
}

std::shared_ptr<Library> MakeHostLibrary() { return std::make_shared<PosixLibrary>(); }

}  // namespace kalio::platform
