// Out-of-line destructors anchor the vtables of the device facilities in the platform library.
#include "kalio/platform/audio.h"
#include "kalio/platform/hid.h"
#include "kalio/platform/library.h"

namespace kalio::platform {

Hid::~Hid() = default;
AudioMeter::~AudioMeter() = default;
Audio::~Audio() = default;
LibraryLoader::~LibraryLoader() = default;

std::wstring PlatformLibraryName(const std::wstring& fileName) {
#if defined(_WIN32)
  return fileName;
#else
  const std::wstring suffix = L".dll";
  if (fileName.size() > suffix.size()) {
    std::wstring tail = fileName.substr(fileName.size() - suffix.size());
    for (wchar_t& c : tail) c = (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
    const size_t slash = fileName.find_last_of(L"/\\");
    if (tail == suffix && slash == std::wstring::npos) {
      return L"lib" + fileName.substr(0, fileName.size() - suffix.size()) + L".so";
    }
  }
  return fileName;
#endif
}

}  // namespace kalio::platform
