// Run-time loading with the dynamic linker.
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>

#include "kalio/platform/library.h"
#include "kalio/platform/text.h"

namespace kalio::platform {
namespace {

// The folder holding this library: the programs and the stand-in libraries sit beside it.
std::string OwnFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&OwnFolder), &info) == 0 || !info.dli_fname) return {};
  return std::filesystem::path(info.dli_fname).parent_path().string();
}

class DlLoader final : public LibraryLoader {
 public:
  DlLoader(std::vector<std::string> folders, bool systemSearch)
      : folders_(std::move(folders)), systemSearch_(systemSearch) {}

  LibraryHandle Load(const std::wstring& fileName) override {
    const std::string name = WideToUtf8(PlatformLibraryName(fileName));
    if (name.empty() || name.find('\0') != std::string::npos) return nullptr;
    const bool bare = name.find('/') == std::string::npos;
    std::string lastError;
    if (bare) {
      for (const std::string& folder : folders_) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec)) continue;
        if (void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
        if (const char* e = dlerror()) lastError = e;
      }
    }
    if (systemSearch_ || !bare) {
      if (void* module = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
      if (const char* e = dlerror()) lastError = e;
    }
    std::fprintf(stderr, "kalio: cannot load %s%s%s\n", name.c_str(), lastError.empty() ? "" : ": ",
                 lastError.c_str());
    return nullptr;
  }

  void* Resolve(LibraryHandle module, const char* name) override {
    if (!module || !name) return nullptr;
    return dlsym(module, name);
  }

  bool Free(LibraryHandle module) override { return module && dlclose(module) == 0; }

 private:
  std::vector<std::string> folders_;
  bool systemSearch_;
};

}  // namespace

std::shared_ptr<LibraryLoader> MakeSystemLibraryLoader() {
  std::vector<std::string> folders;
  const std::string own = OwnFolder();
  if (!own.empty()) folders.push_back(own);
  return std::make_shared<DlLoader>(std::move(folders), true);
}

std::shared_ptr<LibraryLoader> MakeFolderLibraryLoader(std::vector<std::string> folders) {
  return std::make_shared<DlLoader>(std::move(folders), false);
}

}  // namespace kalio::platform
