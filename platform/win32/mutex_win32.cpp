// Named mutexes through CreateMutexW: the name is held while any handle on it is open.
#include <windows.h>

#include "win32_facilities.h"

namespace kalio::win32 {
namespace {

class Win32NamedMutex final : public platform::NamedMutex {
 public:
  explicit Win32NamedMutex(HANDLE handle) : handle_(handle) {}
  ~Win32NamedMutex() override { ::CloseHandle(handle_); }
  Win32NamedMutex(const Win32NamedMutex&) = delete;
  Win32NamedMutex& operator=(const Win32NamedMutex&) = delete;

 private:
  HANDLE handle_;
};

class Win32NamedMutexes final : public platform::NamedMutexes {
 public:
  std::unique_ptr<platform::NamedMutex> Create(const std::wstring& name, long& lastError) override {
    HANDLE handle = ::CreateMutexW(nullptr, FALSE, name.c_str());
    // Read at once: the error code says whether the name was already held, even on success.
    const DWORD error = ::GetLastError();
    if (!handle) {
      lastError = static_cast<long>(error);
      return nullptr;
    }
    lastError = error == ERROR_ALREADY_EXISTS ? platform::kErrorAlreadyExists : 0;
    return std::make_unique<Win32NamedMutex>(handle);
  }
};

}  // namespace

std::shared_ptr<platform::NamedMutexes> MakeNamedMutexes() { return std::make_shared<Win32NamedMutexes>(); }

}  // namespace kalio::win32
