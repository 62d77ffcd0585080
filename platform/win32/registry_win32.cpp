// The registry through the advapi32 calls, in the caller's own view or the 64-/32-bit one.
#include <windows.h>

#include <cstring>
#include <vector>

#include "kalio/platform/errors.h"
#include "win32_facilities.h"

namespace kalio::win32 {
namespace {

using namespace platform;

// Registry key names are at most 255 characters.
constexpr DWORD kMaxKeyNameLength = 256;

HKEY RootKey(RegistryRoot root) { return root == RegistryRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

REGSAM ViewFlag(RegistryView view) {
  switch (view) {
    case RegistryView::Force64:
      return KEY_WOW64_64KEY;
    case RegistryView::Force32:
      return KEY_WOW64_32KEY;
    case RegistryView::Default:
      break;
  }
  return 0;
}

class Win32RegistryKey final : public RegistryKey {
 public:
  explicit Win32RegistryKey(HKEY key) : key_(key) {}
  ~Win32RegistryKey() override { ::RegCloseKey(key_); }
  Win32RegistryKey(const Win32RegistryKey&) = delete;
  Win32RegistryKey& operator=(const Win32RegistryKey&) = delete;

  long EnumSubKey(uint32_t index, std::wstring& name) override {
    wchar_t buffer[kMaxKeyNameLength];
    DWORD length = kMaxKeyNameLength;
    const LONG result = ::RegEnumKeyExW(key_, index, buffer, &length, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_SUCCESS) name.assign(buffer, length);
    return result;
  }

  long QueryString(const std::wstring& valueName, std::wstring& out) override {
    DWORD type = 0;
    std::vector<uint8_t> bytes;
    const LONG result = Read(valueName, type, bytes);
    if (result != ERROR_SUCCESS) return result;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return kErrorInvalidParameter;
    // Stored strings need not be terminated, and may carry more than one terminator.
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    if (!text.empty()) std::memcpy(&text[0], bytes.data(), text.size() * sizeof(wchar_t));
    const size_t end = text.find(L'\0');
    if (end != std::wstring::npos) text.resize(end);
    out = std::move(text);
    return ERROR_SUCCESS;
  }

  long QueryBinary(const std::wstring& valueName, std::vector<uint8_t>& out) override {
    DWORD type = 0;
    std::vector<uint8_t> bytes;
    const LONG result = Read(valueName, type, bytes);
    if (result == ERROR_SUCCESS) out = std::move(bytes);
    return result;
  }

  long SetString(const std::wstring& valueName, const std::wstring& value) override {
    const DWORD size = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    return ::RegSetValueExW(key_, valueName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), size);
  }

  long SetBinary(const std::wstring& valueName, const std::vector<uint8_t>& value) override {
    return ::RegSetValueExW(key_, valueName.c_str(), 0, REG_BINARY, value.data(), static_cast<DWORD>(value.size()));
  }

  long DeleteValue(const std::wstring& valueName) override { return ::RegDeleteValueW(key_, valueName.c_str()); }

 private:
  // The value's bytes whatever its size; a value that grows between the size query and the
  // read is read again.
  LONG Read(const std::wstring& valueName, DWORD& type, std::vector<uint8_t>& bytes) {
    for (;;) {
      DWORD size = 0;
      LONG result = ::RegQueryValueExW(key_, valueName.c_str(), nullptr, &type, nullptr, &size);
      if (result != ERROR_SUCCESS) return result;
      bytes.resize(size);
      result = ::RegQueryValueExW(key_, valueName.c_str(), nullptr, &type, bytes.data(), &size);
      if (result == ERROR_MORE_DATA) continue;
      if (result == ERROR_SUCCESS) bytes.resize(size);
      return result;
    }
  }

  HKEY key_;
};

class Win32Registry final : public Registry {
 public:
  long OpenKey(RegistryRoot root, const std::wstring& path, RegistryView view, RegistryAccess access,
               std::unique_ptr<RegistryKey>& out) override {
    const REGSAM rights = access == RegistryAccess::ReadWrite ? KEY_READ | KEY_WRITE : KEY_READ;
    HKEY key = nullptr;
    const LONG result = ::RegOpenKeyExW(RootKey(root), path.c_str(), 0, rights | ViewFlag(view), &key);
    if (result == ERROR_SUCCESS) out = std::make_unique<Win32RegistryKey>(key);
    return result;
  }

  long CreateKey(RegistryRoot root, const std::wstring& path, RegistryView view,
                 std::unique_ptr<RegistryKey>& out) override {
    HKEY key = nullptr;
    const LONG result = ::RegCreateKeyExW(RootKey(root), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                          KEY_READ | KEY_WRITE | ViewFlag(view), nullptr, &key, nullptr);
    if (result == ERROR_SUCCESS) out = std::make_unique<Win32RegistryKey>(key);
    return result;
  }

  long DeleteTree(RegistryRoot root, const std::wstring& path, RegistryView view) override {
    // Refuse to empty a whole hive: an empty path would name the root itself.
    if (path.empty()) return ERROR_ACCESS_DENIED;
    // RegDeleteTreeW takes no view, so the key is opened in the view first; it leaves the key
    // itself, which RegDeleteKeyExW then removes from the same view.
    HKEY key = nullptr;
    LONG result = ::RegOpenKeyExW(RootKey(root), path.c_str(), 0,
                                  DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | KEY_SET_VALUE | ViewFlag(view),
                                  &key);
    if (result != ERROR_SUCCESS) return result;
    result = ::RegDeleteTreeW(key, nullptr);
    ::RegCloseKey(key);
    if (result != ERROR_SUCCESS) return result;
    return ::RegDeleteKeyExW(RootKey(root), path.c_str(), ViewFlag(view), 0);
  }
};

}  // namespace

std::shared_ptr<Registry> MakeRegistry() { return std::make_shared<Win32Registry>(); }

}  // namespace kalio::win32
