#include <windows.h>

#include "../sim/src/file_lock.h"
#include "kalio/platform/text.h"

namespace kalio::sim {

FileLock::FileLock(const std::string& path) {
  HANDLE file = ::CreateFileW(platform::Utf8ToWide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  handle_ = file;
  OVERLAPPED whole = {};
  locked_ = ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole) != 0;
}

FileLock::~FileLock() {
  if (handle_) ::CloseHandle(static_cast<HANDLE>(handle_));  // closing releases the lock
}

}  // namespace kalio::sim
