#include "kalio/sim/registry_tree.h"

#include <cwctype>

#include "kalio/platform/errors.h"

namespace kalio::sim {

using platform::RegistryAccess;
using platform::RegistryRoot;
using platform::RegistryView;

namespace {

std::wstring Fold(const std::wstring& name) {
  std::wstring folded = name;
  for (wchar_t& c : folded) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return folded;
}

std::vector<std::wstring> SplitPath(const std::wstring& path) {
  std::vector<std::wstring> parts;
  std::wstring part;
  for (wchar_t c : path) {
    if (c == L'\\') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

enum class ValueType { String, Binary };

struct Value {
  std::wstring name;
  ValueType type = ValueType::Binary;
  std::wstring text;
  std::vector<uint8_t> bytes;
};

}  // namespace

struct RegistryTree::Node {
  std::wstring name;
  std::map<std::wstring, std::unique_ptr<Node>> children;  // by folded name
  std::map<std::wstring, Value> values;                    // by folded name
  bool deleted = false;
};

// A handle refers to its node; a deleted node answers like a key that was removed under an
// open handle on Windows.
class RegistryTree::Key final : public platform::RegistryKey {
 public:
  Key(std::shared_ptr<RegistryTree> tree, Node* node, bool writable)
      : owner_(std::move(tree)), tree_(*owner_), node_(node), writable_(writable) {}

  long EnumSubKey(uint32_t index, std::wstring& name) override {
    std::lock_guard<std::mutex> lock(tree_.mutex_);
    if (node_->deleted) return platform::kErrorInvalidHandle;
    if (index >= node_->children.size()) return platform::kErrorNoMoreItems;
    auto it = node_->children.begin();
    std::advance(it, index);
    name = it->second->name;
    return platform::kErrorSuccess;
  }

  long QueryString(const std::wstring& valueName, std::wstring& out) override {
    std::lock_guard<std::mutex> lock(tree_.mutex_);
    const Value* value = FindValue(valueName);
    if (!value) return platform::kErrorFileNotFound;
    if (value->type != ValueType::String) return platform::kErrorInvalidParameter;
    out = value->text;
    return platform::kErrorSuccess;
  }

  long QueryBinary(const std::wstring& valueName, std::vector<uint8_t>& out) override {
    std::lock_guard<std::mutex> lock(tree_.mutex_);
    const Value* value = FindValue(valueName);
    if (!value) return platform::kErrorFileNotFound;
    if (value->type == ValueType::Binary) {
      out = value->bytes;
    } else {
      // REG_SZ data as stored: UTF-16LE with its terminating zero.
      out.clear();
      for (wchar_t c : value->text) {
        out.push_back(static_cast<uint8_t>(c & 0xFF));
        out.push_back(static_cast<uint8_t>((c >> 8) & 0xFF));
      }
      out.push_back(0);
      out.push_back(0);
    }
    return platform::kErrorSuccess;
  }

  long SetString(const std::wstring& valueName, const std::wstring& text) override {
    std::lock_guard<std::mutex> lock(tree_.mutex_);
    if (node_->deleted) return platform::kErrorInvalidHandle;
    if (!writable_) return platform::kErrorAccessDenied;
    Value& v = node_->values[Fold(valueName)];
    v = Value{valueName, ValueType::String, text, {}};
    return platform::kErrorSuccess;
  }

  long SetBinary(const std::wstring& valueName, const std::vector<uint8_t>& bytes) override {
    std::lock_guard<std::mutex> lock(tree_.mutex_);
    if (node_->deleted) return platform::kErrorInvalidHandle;
    if (!writable_) return platform::kErrorAccessDenied;
    Value& v = node_->values[Fold(valueName)];
    v = Value{valueName, ValueType::Binary, {}, bytes};
    return platform::kErrorSuccess;
  }

  long DeleteValue(const std::wstring& valueName) override {
    std::lock_guard<std::mutex> lock(tree_.mutex_);
    if (node_->deleted) return platform::kErrorInvalidHandle;
    if (!writable_) return platform::kErrorAccessDenied;
    return node_->values.erase(Fold(valueName)) ? platform::kErrorSuccess : platform::kErrorFileNotFound;
  }

 private:
  const Value* FindValue(const std::wstring& valueName) const {
    if (node_->deleted) return nullptr;
    auto it = node_->values.find(Fold(valueName));
    return it == node_->values.end() ? nullptr : &it->second;
  }

  std::shared_ptr<RegistryTree> owner_;
  RegistryTree& tree_;
  Node* node_;
  bool writable_;
};

RegistryTree::RegistryTree() : localMachine_(new Node), currentUser_(new Node) {}

RegistryTree::~RegistryTree() = default;

RegistryTree::Node* RegistryTree::Find(RegistryRoot root, const std::wstring& path, bool create) {
  Node* node = root == RegistryRoot::LocalMachine ? localMachine_.get() : currentUser_.get();
  for (const std::wstring& part : SplitPath(path)) {
    auto& slot = node->children[Fold(part)];
    if (!slot) {
      if (!create) {
        node->children.erase(Fold(part));
        return nullptr;
      }
      slot.reset(new Node);
      slot->name = part;
    }
    node = slot.get();
  }
  return node;
}

long RegistryTree::OpenKey(RegistryRoot root, const std::wstring& path, RegistryView view,
                           RegistryAccess access, std::unique_ptr<platform::RegistryKey>& out) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (refused_.count(view)) return platform::kErrorAccessDenied;
  Node* node = Find(root, path, false);
  if (!node) return platform::kErrorFileNotFound;
  out.reset(new Key(shared_from_this(), node, access == RegistryAccess::ReadWrite));
  return platform::kErrorSuccess;
}

long RegistryTree::CreateKey(RegistryRoot root, const std::wstring& path, RegistryView view,
                             std::unique_ptr<platform::RegistryKey>& out) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (refused_.count(view)) return platform::kErrorAccessDenied;
  out.reset(new Key(shared_from_this(), Find(root, path, true), true));
  return platform::kErrorSuccess;
}

long RegistryTree::DeleteTree(RegistryRoot root, const std::wstring& path, RegistryView view) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (refused_.count(view)) return platform::kErrorAccessDenied;
  std::vector<std::wstring> parts = SplitPath(path);
  if (parts.empty()) return platform::kErrorAccessDenied;
  const std::wstring last = parts.back();
  parts.pop_back();
  std::wstring parentPath;
  for (const std::wstring& p : parts) parentPath += p + L"\\";
  Node* parent = Find(root, parentPath, false);
  if (!parent) return platform::kErrorFileNotFound;
  auto it = parent->children.find(Fold(last));
  if (it == parent->children.end()) return platform::kErrorFileNotFound;
  // Keys stay allocated while open handles may point at them; mark the subtree deleted.
  std::vector<Node*> pending{it->second.get()};
  while (!pending.empty()) {
    Node* n = pending.back();
    pending.pop_back();
    n->deleted = true;
    for (auto& child : n->children) pending.push_back(child.second.get());
  }
  graveyard_.push_back(std::move(it->second));
  parent->children.erase(it);
  return platform::kErrorSuccess;
}

void RegistryTree::RefuseView(RegistryView view, bool refused) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (refused) {
    refused_.insert(view);
  } else {
    refused_.erase(view);
  }
}

void RegistryTree::PutString(RegistryRoot root, const std::wstring& path, const std::wstring& name,
                             const std::wstring& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  Find(root, path, true)->values[Fold(name)] = Value{name, ValueType::String, value, {}};
}

void RegistryTree::PutBinary(RegistryRoot root, const std::wstring& path, const std::wstring& name,
                             const std::vector<uint8_t>& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  Find(root, path, true)->values[Fold(name)] = Value{name, ValueType::Binary, {}, value};
}

}  // namespace kalio::sim
