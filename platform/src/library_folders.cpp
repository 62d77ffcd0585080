// A library facility bound to a few folders (see library_folders.h), on top of the host's.
#include <filesystem>

#include "host_facilities.h"
#include "kalio/platform/library_folders.h"

namespace kalio::platform {
namespace {

class FolderLibrary final : public Library {
 public:
  explicit FolderLibrary(std::vector<std::string> folders)
      : host_(MakeHostLibrary()), folders_(std::move(folders)) {}

  Module Load(const std::wstring& fileName, const void* anchor) override {
    // Only a plain file name: a name with a folder of its own would escape the folders.
    if (fileName.empty() || fileName.find_first_of(std::wstring(L"/\\\0", 3)) != std::wstring::npos) return nullptr;
    const std::filesystem::path name(PlatformLibraryFileName(fileName));
    for (const std::string& folder : folders_) {
      const std::filesystem::path candidate = std::filesystem::path(folder) / name;
      std::error_code ec;
      if (!std::filesystem::exists(candidate, ec)) continue;
      if (Module module = host_->Load(candidate.wstring(), anchor)) return module;
    }
    return nullptr;
  }

  Procedure Resolve(Module module, const std::string& name) override { return host_->Resolve(module, name); }
  bool Free(Module module) override { return host_->Free(module); }

 private:
  std::shared_ptr<Library> host_;
  std::vector<std::string> folders_;
};

}  // namespace

std::shared_ptr<Library> MakeFolderLibrary(std::vector<std::string> folders) {
  return std::make_shared<FolderLibrary>(std::move(folders));
}

}  // namespace kalio::platform
