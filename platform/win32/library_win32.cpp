// Run-time loading with LoadLibraryW.
#include <windows.h>

#include <cstdio>
#include <filesystem>

#include "kalio/platform/library.h"
#include "kalio/platform/text.h"

namespace kalio::platform {
namespace {

std::wstring OwnFolder() {
  HMODULE self = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCWSTR>(&OwnFolder), &self)) {
    return {};
  }
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return std::filesystem::path(std::wstring(path, length)).parent_path().wstring();
}

class Win32Loader final : public LibraryLoader {
 public:
  Win32Loader(std::vector<std::wstring> folders, bool systemSearch)
      : folders_(std::move(folders)), systemSearch_(systemSearch) {}

  LibraryHandle Load(const std::wstring& fileName) override {
    if (fileName.empty()) return nullptr;
    const bool bare = fileName.find_first_of(L"/\\") == std::wstring::npos;
    DWORD error = ERROR_FILE_NOT_FOUND;
    if (bare) {
      for (const std::wstring& folder : folders_) {
        const std::wstring candidate = folder + L"\\" + fileName;
        if (GetFileAttributesW(candidate.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
        if (HMODULE module = LoadLibraryExW(candidate.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) {
          return reinterpret_cast<LibraryHandle>(module);
        }
        error = GetLastError();
      }
    }
    if (systemSearch_ || !bare) {
      if (HMODULE module = LoadLibraryW(fileName.c_str())) return reinterpret_cast<LibraryHandle>(module);
      error = GetLastError();
    }
    std::fprintf(stderr, "kalio: cannot load %s: error %lu\n", WideToUtf8(fileName).c_str(),
                 static_cast<unsigned long>(error));
    return nullptr;
  }

  void* Resolve(LibraryHandle module, const char* name) override {
    if (!module || !name) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
  }

  bool Free(LibraryHandle module) override { return module && FreeLibrary(static_cast<HMODULE>(module)) != 0; }

 private:
  std::vector<std::wstring> folders_;
  bool systemSearch_;
};

}  // namespace

std::shared_ptr<LibraryLoader> MakeSystemLibraryLoader() {
  std::vector<std::wstring> folders;
  const std::wstring own = OwnFolder();
  if (!own.empty()) folders.push_back(own);
  return std::make_shared<Win32Loader>(std::move(folders), true);
}

std::shared_ptr<LibraryLoader> MakeFolderLibraryLoader(std::vector<std::string> folders) {
  std::vector<std::wstring> wide;
  for (const std::string& folder : folders) wide.push_back(Utf8ToWide(folder));
  return std::make_shared<Win32Loader>(std::move(wide), false);
}

}  // namespace kalio::platform
