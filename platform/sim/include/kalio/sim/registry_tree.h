#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "kalio/platform/registry.h"

namespace kalio::sim {

// An in-memory registry with the behaviour the callers depend on: case-insensitive key and
// value names, sub-keys enumerated in name order, typed values. One tree serves every view;
// a view can be made to refuse opens, to exercise the callers' view fallbacks. Create it with
// std::make_shared: open keys keep the tree alive.
class KALIO_PLATFORM_API RegistryTree final : public platform::Registry,
                                             public std::enable_shared_from_this<RegistryTree> {
 public:
  RegistryTree();
  ~RegistryTree() override;

  long OpenKey(platform::RegistryRoot root, const std::wstring& path, platform::RegistryView view,
               platform::RegistryAccess access, std::unique_ptr<platform::RegistryKey>& out) override;
  long CreateKey(platform::RegistryRoot root, const std::wstring& path, platform::RegistryView view,
                 std::unique_ptr<platform::RegistryKey>& out) override;
  long DeleteTree(platform::RegistryRoot root, const std::wstring& path,
                  platform::RegistryView view) override;

  // Opens in `view` fail with access denied while refused.
  void RefuseView(platform::RegistryView view, bool refused);

  // Direct access for building a machine.
  void PutString(platform::RegistryRoot root, const std::wstring& path, const std::wstring& name,
                 const std::wstring& value);
  void PutBinary(platform::RegistryRoot root, const std::wstring& path, const std::wstring& name,
                 const std::vector<uint8_t>& value);

  struct Node;

 private:
  class Key;
  Node* Find(platform::RegistryRoot root, const std::wstring& path, bool create);

  std::mutex mutex_;
  std::unique_ptr<Node> localMachine_;
  std::unique_ptr<Node> currentUser_;
  std::set<platform::RegistryView> refused_;
  std::vector<std::unique_ptr<Node>> graveyard_;  // deleted keys that handles may still name
};

}  // namespace kalio::sim
