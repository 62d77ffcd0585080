#pragma once

#include <string>

namespace kalio::sim {

// An exclusive lock on a file, shared between processes and released by the system when the
// holder dies, so a crashed program never blocks the next one.
class FileLock {
 public:
  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool locked() const { return locked_; }

 private:
  void* handle_ = nullptr;
  int fd_ = -1;
  bool locked_ = false;
};

}  // namespace kalio::sim
