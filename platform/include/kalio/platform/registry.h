#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kalio/platform/export.h"

namespace kalio::platform {

enum class RegistryRoot { LocalMachine, CurrentUser };

// Which registry view a key is opened in: the caller's own, or the 64-/32-bit view
// (KEY_WOW64_64KEY / KEY_WOW64_32KEY).
enum class RegistryView { Default, Force64, Force32 };

enum class RegistryAccess { Read, ReadWrite };

// An open registry key. Closed when destroyed.
class KALIO_PLATFORM_API RegistryKey {
 public:
  virtual ~RegistryKey();

  // RegEnumKeyExW: the name of sub-key `index`; kErrorNoMoreItems past the end.
  virtual long EnumSubKey(uint32_t index, std::wstring& name) = 0;
  // RegQueryValueExW of a REG_SZ / REG_EXPAND_SZ value (without the terminating zero).
  virtual long QueryString(const std::wstring& valueName, std::wstring& out) = 0;
  // RegQueryValueExW of any value, as raw bytes (REG_BINARY for EDID).
  virtual long QueryBinary(const std::wstring& valueName, std::vector<uint8_t>& out) = 0;
  virtual long SetString(const std::wstring& valueName, const std::wstring& value) = 0;
  virtual long SetBinary(const std::wstring& valueName, const std::vector<uint8_t>& value) = 0;
  // RegDeleteValueW; kErrorFileNotFound when there is no such value.
  virtual long DeleteValue(const std::wstring& valueName) = 0;
};

// The registry. Names of keys and values compare case-insensitively, as on Windows.
class KALIO_PLATFORM_API Registry {
 public:
  virtual ~Registry();

  // RegOpenKeyExW of `path` (backslash separated) under `root`.
  virtual long OpenKey(RegistryRoot root, const std::wstring& path, RegistryView view,
                       RegistryAccess access, std::unique_ptr<RegistryKey>& out) = 0;
  // RegCreateKeyExW: opens or creates `path` and every missing parent, for writing.
  virtual long CreateKey(RegistryRoot root, const std::wstring& path, RegistryView view,
                         std::unique_ptr<RegistryKey>& out) = 0;
  // RegDeleteTreeW of `path` and the key itself.
  virtual long DeleteTree(RegistryRoot root, const std::wstring& path, RegistryView view) = 0;
};

// Opens a key for reading the way the display code does on every system: plain access first,
// then the 64-bit view, then the 32-bit view. Returns the last error when all three fail.
KALIO_PLATFORM_API long OpenKeyWithViewFallback(Registry& registry, RegistryRoot root,
                                                const std::wstring& path,
                                                std::unique_ptr<RegistryKey>& out);

}  // namespace kalio::platform
