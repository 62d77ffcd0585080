#include "RegistryEdid.h"

#include <memory>
#include <vector>

#include "kalio/platform/platform.h"
#include "kalio/platform/text.h"

namespace kp = kalio::platform;

namespace {

constexpr const wchar_t* kDisplayEnumKey = L"SYSTEM\\CurrentControlSet\\Enum\\DISPLAY\\";

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (c == separator) {
      parts.push_back(part);
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  parts.push_back(part);
  return parts;
}

}  // namespace

std::string ReadEdidFromRegistry(const std::wstring& deviceId) {
  const std::vector<std::string> parts = Split(kp::WideToUtf8(deviceId), '\\');
  if (parts.size() < 4) return {};
  const std::wstring hardwareKey = kDisplayEnumKey + kp::Utf8ToWide(parts[1]);
  const std::wstring wantedDriver = kp::Utf8ToWide(parts[2] + "\\" + parts[3]);

  kp::Registry& registry = kp::SystemRegistry();
  std::unique_ptr<kp::RegistryKey> hardware;
  if (kp::OpenKeyWithViewFallback(registry, kp::RegistryRoot::LocalMachine, hardwareKey, hardware) !=
      kp::kErrorSuccess) {
    return {};
  }
  std::wstring instance;
  for (uint32_t index = 0; hardware->EnumSubKey(index, instance) == kp::kErrorSuccess; ++index) {
    std::unique_ptr<kp::RegistryKey> instanceKey;
    if (kp::OpenKeyWithViewFallback(registry, kp::RegistryRoot::LocalMachine, hardwareKey + L"\\" + instance,
                                    instanceKey) != kp::kErrorSuccess) {
      continue;
    }
    std::wstring driver;
    if (instanceKey->QueryString(L"driver", driver) != kp::kErrorSuccess || driver != wantedDriver) continue;

    std::unique_ptr<kp::RegistryKey> parameters;
    std::vector<uint8_t> edid;
    if (kp::OpenKeyWithViewFallback(registry, kp::RegistryRoot::LocalMachine,
                                    hardwareKey + L"\\" + instance + L"\\Device Parameters",
                                    parameters) == kp::kErrorSuccess) {
      parameters->QueryBinary(L"EDID", edid);
    }
    return std::string(edid.begin(), edid.end());
  }
  return {};
}
