#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kalio/platform/errors.h"
#include "kalio/platform/registry.h"

namespace kalio::testing {

// Gives a monitor an EDID in the registry where the system keeps it: under
// HKLM\SYSTEM\CurrentControlSet\Enum\DISPLAY\<hardware id>, in the instance whose "Driver" value
// names the driver of the monitor's device id ("MONITOR\<hardware id>\<class GUID>\<instance>").
// When no instance names it, one is made. Every change is undone when the object goes, unless
// KeepChanges() was called.
class MonitorRegistryEdid {
 public:
  MonitorRegistryEdid(platform::Registry& registry, const std::wstring& deviceId) : registry_(registry) {
    std::vector<std::wstring> parts;
    size_t start = 0;
    for (size_t slash; (slash = deviceId.find(L'\\', start)) != std::wstring::npos; start = slash + 1) {
      parts.push_back(deviceId.substr(start, slash - start));
    }
    parts.push_back(deviceId.substr(start));
    if (parts.size() < 4) return;
    const std::wstring hardwareKey = std::wstring(kDisplayEnumKey) + parts[1];
    driver_ = parts[2] + L"\\" + parts[3];
    instanceKey_ = FindInstance(hardwareKey);
    if (instanceKey_.empty()) {
      instanceKey_ = hardwareKey + L"\\KalioTest&0";
      std::unique_ptr<platform::RegistryKey> created;
      if (registry_.CreateKey(kRoot, instanceKey_, platform::RegistryView::Default, created) != platform::kErrorSuccess ||
          created->SetString(L"Driver", driver_) != platform::kErrorSuccess) {
        instanceKey_.clear();
        return;
      }
      createdInstance_ = true;
    }
  }

  ~MonitorRegistryEdid() {
    if (!keep_) Undo();
  }
  MonitorRegistryEdid(const MonitorRegistryEdid&) = delete;
  MonitorRegistryEdid& operator=(const MonitorRegistryEdid&) = delete;

  // False when the device id does not name an instance and none could be made.
  bool usable() const { return !instanceKey_.empty(); }
  const std::wstring& instanceKey() const { return instanceKey_; }
  // The "Driver" value that points the monitor at its instance.
  const std::wstring& driver() const { return driver_; }

  bool PutEdid(const std::vector<uint8_t>& edid) {
    auto parameters = Open(instanceKey_ + L"\\Device Parameters", true);
    if (!parameters) return false;
    if (!touchedEdid_) {
      std::vector<uint8_t> old;
      const bool had = parameters->QueryBinary(L"EDID", old) == platform::kErrorSuccess;
      savedEdid_ = had ? std::optional<std::vector<uint8_t>>(old) : std::nullopt;
      touchedEdid_ = true;
    }
    return parameters->SetBinary(L"EDID", edid) == platform::kErrorSuccess;
  }

  // Removes the EDID value, as a monitor without one has it.
  bool RemoveEdid() {
    auto parameters = Open(instanceKey_ + L"\\Device Parameters", false);
    if (!parameters) return true;
    const long result = parameters->DeleteValue(L"EDID");
    return result == platform::kErrorSuccess || result == platform::kErrorFileNotFound;
  }

  // Points the instance at another driver, as a stale entry of an unplugged monitor would.
  bool SetDriver(const std::wstring& driver) {
    auto instance = Open(instanceKey_, false);
    if (!instance) return false;
    if (!savedDriver_) {
      std::wstring old;
      instance->QueryString(L"Driver", old);
      savedDriver_ = old;
    }
    return instance->SetString(L"Driver", driver) == platform::kErrorSuccess;
  }

  void KeepChanges() { keep_ = true; }

  void Undo() {
    if (instanceKey_.empty()) return;
    if (createdInstance_) {
      registry_.DeleteTree(kRoot, instanceKey_, platform::RegistryView::Default);
      return;
    }
    if (savedDriver_) {
      if (auto instance = Open(instanceKey_, false)) instance->SetString(L"Driver", *savedDriver_);
      savedDriver_.reset();
    }
    if (touchedEdid_) {
      if (!savedEdid_) {
        RemoveEdid();
      } else if (auto parameters = Open(instanceKey_ + L"\\Device Parameters", false)) {
        parameters->SetBinary(L"EDID", *savedEdid_);
      }
      touchedEdid_ = false;
      savedEdid_.reset();
    }
  }

  static constexpr const wchar_t* kDisplayEnumKey = L"SYSTEM\\CurrentControlSet\\Enum\\DISPLAY\\";

 private:
  static constexpr platform::RegistryRoot kRoot = platform::RegistryRoot::LocalMachine;

  std::unique_ptr<platform::RegistryKey> Open(const std::wstring& path, bool create) {
    std::unique_ptr<platform::RegistryKey> key;
    const long result = create ? registry_.CreateKey(kRoot, path, platform::RegistryView::Default, key)
                               : registry_.OpenKey(kRoot, path, platform::RegistryView::Default,
                                                   platform::RegistryAccess::ReadWrite, key);
    return result == platform::kErrorSuccess ? std::move(key) : nullptr;
  }

  // The first instance whose "Driver" value names the driver, as the display code looks it up.
  std::wstring FindInstance(const std::wstring& hardwareKey) {
    std::unique_ptr<platform::RegistryKey> hardware;
    if (registry_.OpenKey(kRoot, hardwareKey, platform::RegistryView::Default, platform::RegistryAccess::Read,
                          hardware) != platform::kErrorSuccess) {
      return {};
    }
    std::wstring name;
    for (uint32_t i = 0; hardware->EnumSubKey(i, name) == platform::kErrorSuccess; ++i) {
      std::unique_ptr<platform::RegistryKey> instance;
      std::wstring driver;
      if (registry_.OpenKey(kRoot, hardwareKey + L"\\" + name, platform::RegistryView::Default,
                            platform::RegistryAccess::Read, instance) == platform::kErrorSuccess &&
          instance->QueryString(L"Driver", driver) == platform::kErrorSuccess && driver == driver_) {
        return hardwareKey + L"\\" + name;
      }
    }
    return {};
  }

  platform::Registry& registry_;
  std::wstring driver_;
  std::wstring instanceKey_;
  bool createdInstance_ = false;
  bool keep_ = false;
  std::optional<std::wstring> savedDriver_;
  bool touchedEdid_ = false;
  std::optional<std::vector<uint8_t>> savedEdid_;  // none: there was no EDID value
};

}  // namespace kalio::testing
