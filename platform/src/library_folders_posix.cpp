// A library facility bound to a few folders (see library_folders.h).
#include <dlfcn.h>

#include <cstring>
#include <filesystem>

#include "kalio/platform/library_folders.h"
#include "kalio/platform/text.h"

namespace kalio::platform {
namespace {

class FolderLibrary final : public Library {
 public:
  explicit FolderLibrary(std::vector<std::string> folders) : folders_(std::move(folders)) {}

  Module Load(const std::wstring& fileName, const void*) override {
    const std::string name = WideToUtf8(PlatformLibraryFileName(fileName));
    if (name.empty() || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos) return nullptr;
    for (const std::string& folder : folders_) {
      const std::filesystem::path candidate = std::filesystem::path(folder) / name;
      std::error_code ec;
      if (!std::filesystem::exists(candidate, ec)) continue;
      if (Module module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
    }
    return nullptr;
  }

  Procedure Resolve(Module module, const std::string& name) override {
    if (!module || name.empty()) return nullptr;
    void* symbol = dlsym(module, name.c_str());
    Procedure procedure = nullptr;
    std::memcpy(&procedure, &symbol, sizeof procedure);
    return procedure;
  }

  bool Free(Module module) override { return module && dlclose(module) == 0; }

 private:
  std::vector<std::string> folders_;
};

}  // namespace

std::shared_ptr<Library> MakeFolderLibrary(std::vector<std::string> folders) {
  return std::make_shared<FolderLibrary>(std::move(folders));
}

}  // namespace kalio::platform
