// Named mutexes of a simulated machine. A machine with a world folder keeps each name as a
// locked file in the folder, so processes on the same world see each other (and the lock
// vanishes with a process that dies); a machine built in code keeps the names in memory.
#include <filesystem>
#include <mutex>
#include <set>

#include "file_lock.h"
#include "kalio/platform/text.h"
#include "sim_facilities.h"

namespace kalio::sim {
namespace {

// File names made of the mutex name's letters and digits only, whatever the name holds.
std::string FileNameFor(const std::wstring& name) {
  std::string safe;
  for (char c : platform::WideToUtf8(name)) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    safe.push_back(plain ? c : '_');
  }
  return "mutex-" + safe + ".lock";
}

class MemoryMutexes;

class MemoryMutex final : public platform::NamedMutex {
 public:
  MemoryMutex(std::shared_ptr<MemoryMutexes> owner, std::wstring name)
      : owner_(std::move(owner)), name_(std::move(name)) {}
  ~MemoryMutex() override;

 private:
  std::shared_ptr<MemoryMutexes> owner_;
  std::wstring name_;
};

class MemoryMutexes final : public platform::NamedMutexes, public std::enable_shared_from_this<MemoryMutexes> {
 public:
  std::unique_ptr<platform::NamedMutex> Create(const std::wstring& name, long& lastError) override {
    std::lock_guard<std::mutex> lock(mutex_);
    lastError = held_.count(name) ? platform::kErrorAlreadyExists : 0;
    held_.insert(name);
    return std::make_unique<MemoryMutex>(shared_from_this(), name);
  }

  void Release(const std::wstring& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = held_.find(name);
    if (it != held_.end()) held_.erase(it);
  }

 private:
  std::mutex mutex_;
  std::multiset<std::wstring> held_;
};

MemoryMutex::~MemoryMutex() { owner_->Release(name_); }

class FileMutex final : public platform::NamedMutex {
 public:
  explicit FileMutex(std::unique_ptr<FileLock> lock) : lock_(std::move(lock)) {}

 private:
  std::unique_ptr<FileLock> lock_;  // null for a handle that opened an existing mutex
};

class FolderMutexes final : public platform::NamedMutexes {
 public:
  explicit FolderMutexes(std::string dir) : dir_(std::move(dir)) {}

  std::unique_ptr<platform::NamedMutex> Create(const std::wstring& name, long& lastError) override {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    auto lock = std::make_unique<FileLock>((std::filesystem::path(dir_) / FileNameFor(name)).string(),
                                           FileLock::Mode::TryOnce);
    if (!lock->opened()) return nullptr;
    if (lock->locked()) {
      lastError = 0;
      return std::make_unique<FileMutex>(std::move(lock));
    }
    lastError = platform::kErrorAlreadyExists;
    return std::make_unique<FileMutex>(nullptr);
  }

 private:
  std::string dir_;
};

}  // namespace

std::shared_ptr<platform::NamedMutexes> MakeSimNamedMutexes(std::shared_ptr<Machine> machine) {
  if (machine->world().folder.empty()) return std::make_shared<MemoryMutexes>();
  return std::make_shared<FolderMutexes>((std::filesystem::path(machine->world().folder) / "state").string());
}

}  // namespace kalio::sim
