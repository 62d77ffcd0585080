#include <windows.h>

#include "../sim/src/file_lock.h"
#include "kalio/platform/text.h"

namespace kalio::sim {

FileLock::FileLock(const std::string& path, Mode mode) {
  HANDLE file = ::CreateFileW(platform::Utf8ToWide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  handle_ = file;
  opened_ = true;
  OVERLAPPED whole = {};
  const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (mode == Mode::TryOnce ? LOCKFILE_FAIL_IMMEDIATELY : 0);
  locked_ = ::LockFileEx(file, flags, 0, MAXDWORD, MAXDWORD, &whole) != 0;
}

FileLock::~FileLock() {
  if (handle_) ::CloseHandle(static_cast<HANDLE>(handle_));  // closing releases the lock
}

}  // namespace kalio::sim
