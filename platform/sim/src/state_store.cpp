#include "kalio/sim/state_store.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "file_lock.h"

namespace kalio::sim {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

class MemoryStateStore final : public StateStore {
 public:
  json Read(const std::string& section) override {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = sections_.find(section);
    return it == sections_.end() ? json::object() : it->second;
  }

  void Update(const std::string& section, const std::function<void(json&)>& change) override {
    std::lock_guard<std::mutex> lock(mutex_);
    json& value = sections_[section];
    if (!value.is_object()) value = json::object();
    change(value);
  }

 private:
  std::mutex mutex_;
  std::map<std::string, json> sections_;
};

class FolderStateStore final : public StateStore {
 public:
  explicit FolderStateStore(const std::string& worldFolder) : dir_(fs::path(worldFolder) / "state") {}

  json Read(const std::string& section) override {
    std::lock_guard<std::mutex> threads(mutex_);
    // Reading never creates anything: a world folder nobody changed stays as it was written.
    std::error_code ec;
    if (!fs::exists(dir_, ec)) return json::object();
    FileLock lock((dir_ / ".lock").string());
    return Load(section);
  }

  void Update(const std::string& section, const std::function<void(json&)>& change) override {
    std::lock_guard<std::mutex> threads(mutex_);
    if (!EnsureDir()) return;
    FileLock lock((dir_ / ".lock").string());
    if (!lock.locked()) {
      std::fprintf(stderr, "kalio-sim: cannot lock %s; state not written\n", (dir_ / ".lock").string().c_str());
      return;
    }
    json value = Load(section);
    change(value);
    Save(section, value);
  }

 private:
  bool EnsureDir() {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) {
      std::fprintf(stderr, "kalio-sim: cannot create %s: %s\n", dir_.string().c_str(), ec.message().c_str());
      return false;
    }
    return true;
  }

  json Load(const std::string& section) {
    const fs::path file = dir_ / (section + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) return json::object();
    std::stringstream text;
    text << in.rdbuf();
    in.close();  // Windows cannot rename a file that is still open
    json value = json::parse(text.str(), nullptr, false);
    if (value.is_discarded() || !value.is_object()) {
      // Keep the damaged file for a person to look at rather than silently overwriting it.
      std::fprintf(stderr, "kalio-sim: %s is not a JSON object; starting that state afresh\n",
                   file.string().c_str());
      std::error_code ec;
      fs::rename(file, fs::path(file.string() + ".broken"), ec);
      return json::object();
    }
    return value;
  }

  void Save(const std::string& section, const json& value) {
    const fs::path file = dir_ / (section + ".json");
    const fs::path temp = dir_ / (section + ".json.tmp");
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out << value.dump(2) << '\n';
      if (!out) {
        std::fprintf(stderr, "kalio-sim: cannot write %s\n", temp.string().c_str());
        return;
      }
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    if (ec) {
      // Windows refuses to rename onto an existing file; the lock keeps readers out meanwhile.
      fs::remove(file, ec);
      fs::rename(temp, file, ec);
      if (ec) std::fprintf(stderr, "kalio-sim: cannot replace %s: %s\n", file.string().c_str(), ec.message().c_str());
    }
  }

  std::mutex mutex_;
  fs::path dir_;
};

}  // namespace

StateStore::~StateStore() = default;

std::unique_ptr<StateStore> MakeMemoryStateStore() { return std::make_unique<MemoryStateStore>(); }

std::unique_ptr<StateStore> MakeFolderStateStore(const std::string& worldFolder) {
  return std::make_unique<FolderStateStore>(worldFolder);
}

}  // namespace kalio::sim
