// A library facility bound to a few folders (see library_folders.h).
#include <windows.h>

#include "kalio/platform/library_folders.h"
#include "kalio/platform/text.h"

namespace kalio::platform {
namespace {

class FolderLibrary final : public Library {
 public:
  explicit FolderLibrary(std::vector<std::string> folders) : folders_(std::move(folders)) {}

  Module Load(const std::wstring& fileName, const void*) override {
    if (fileName.empty() || fileName.find_first_of(std::wstring(L"/\\\0", 3)) != std::wstring::npos) return nullptr;
    for (const std::string& folder : folders_) {
      const std::wstring candidate = Utf8ToWide(folder) + L"\\" + fileName;
      if (GetFileAttributesW(candidate.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
      if (HMODULE module = LoadLibraryExW(candidate.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) {
        return reinterpret_cast<Module>(module);
      }
    }
    return nullptr;
  }

  Procedure Resolve(Module module, const std::string& name) override {
    if (!module || name.empty()) return nullptr;
    return reinterpret_cast<Procedure>(GetProcAddress(static_cast<HMODULE>(module), name.c_str()));
  }

  bool Free(Module module) override { return module && FreeLibrary(static_cast<HMODULE>(module)) != 0; }

 private:
  std::vector<std::string> folders_;
};

}  // namespace

std::shared_ptr<Library> MakeFolderLibrary(std::vector<std::string> folders) {
  return std::make_shared<FolderLibrary>(std::move(folders));
}

}  // namespace kalio::platform
