#pragma once

#include <string>

namespace kalio::sim {

// An exclusive lock on a file, shared between processes and released by the system when the
// holder dies, so a crashed program never blocks the next one.
class FileLock {
 public:
  enum class Mode { Wait, TryOnce };

  explicit FileLock(const std::string& path, Mode mode = Mode::Wait);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool opened() const { return opened_; }
  bool locked() const { return locked_; }

 private:
  void* handle_ = nullptr;
  int fd_ = -1;
  bool opened_ = false;
  bool locked_ = false;
};

}  // namespace kalio::sim
