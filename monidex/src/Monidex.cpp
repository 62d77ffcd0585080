#include "monidex/Monidex.h"

#include <map>

#include "DisplayLayoutImp.h"
#include "RegistryEdid.h"
#include "kalio/platform/platform.h"

namespace kp = kalio::platform;

namespace {

constexpr uint32_t kMonitorPresent = kp::kDisplayDeviceActive | kp::kDisplayDeviceAttached;

// The decimal value of the (at most four) characters after the last backslash; parsing stops
// at the first character that is not a digit.
int InstanceOf(const std::wstring& deviceId) {
  const size_t slash = deviceId.rfind(L'\\');
  const std::wstring tail = deviceId.substr(slash == std::wstring::npos ? 0 : slash + 1, 4);
  int value = 0;
  for (wchar_t c : tail) {
    if (c < L'0' || c > L'9') break;
    value = value * 10 + (c - L'0');
  }
  return value;
}

std::wstring BiosSerialNumber() {
  std::wstring serial;
  if (!kp::Management().BiosSerialNumber(serial)) serial.clear();
  return serial;
}

}  // namespace

Monidex::Monidex() : layout_(new DisplayLayoutImpWin) {}

Monidex::~Monidex() = default;

bool Monidex::ObtainInfoByEnumDisplayDevices(std::vector<DisplayInfoWin>& infos) {
  kp::DisplayDevices& displays = kp::Displays();
  bool appended = false;
  kp::DisplayDevice adapter;
  for (uint32_t a = 0; displays.EnumDevice(L"", a, adapter); ++a) {
    const bool isPrimary = (adapter.stateFlags & kp::kDisplayDevicePrimaryDevice) != 0;
    kp::DisplaySettings settings;
    const int bitsPerPixel =
        displays.RegistrySettings(adapter.deviceName, settings) ? static_cast<int>(settings.bitsPerPel) : 0;

    kp::DisplayDevice monitor;
    for (uint32_t m = 0; displays.EnumDevice(adapter.deviceName, m, monitor); ++m) {
      if ((monitor.stateFlags & kMonitorPresent) == 0) continue;
      DisplayInfoWin info;
      info.isPrimary = isPrimary;
      info.bitsPerPixel = bitsPerPixel;
      info.instance = InstanceOf(monitor.deviceId);
      info.edid.SetRaw(ReadEdidFromRegistry(monitor.deviceId));
      info.serialNumber = info.edid.GetSN();
      if (info.serialNumber.empty()) info.serialNumber = BiosSerialNumber();
      info.modelName = info.edid.GetModelName();
      if (info.modelName.empty()) info.modelName = L"LCD Monitor";
      info.id = info.modelName + L"_" + info.serialNumber;
      info.stateFlags = static_cast<int>(monitor.stateFlags);
      info.deviceName = adapter.deviceName;
      infos.push_back(std::move(info));
      appended = true;
    }
  }
  return appended;
}

bool Monidex::ObtainDisplayInfo(std::vector<DisplayInfoWin>& infos) {
  if (!ObtainInfoByEnumDisplayDevices(infos)) return false;
  layout_->reset();
  layout_->attach(&infos);
  Layout layout;
  const bool ok = layout_->query(layout) == 0;
  layout_->attach(nullptr);
  return ok;
}

Topology Monidex::GetTopology() const { return layout_->topology(); }

std::wstring TopologyName(Topology topology) {
  static const std::map<uint32_t, std::wstring> names = {
      {0x1, L"DISPLAYCONFIG_TOPOLOGY_INTERNAL"},
      {0x2, L"DISPLAYCONFIG_TOPOLOGY_CLONE"},
      {0x4, L"DISPLAYCONFIG_TOPOLOGY_EXTEND"},
      {0x8, L"DISPLAYCONFIG_TOPOLOGY_EXTERNAL"},
      {0xFFFFFFFF, L"DISPLAYCONFIG_TOPOLOGY_FORCE_UINT32"},
  };
  auto it = names.find(static_cast<uint32_t>(topology));
  return it == names.end() ? std::wstring() : it->second;
}
