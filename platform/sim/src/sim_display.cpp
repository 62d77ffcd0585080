// The display adapters, monitors and display-configuration database of a simulated machine.
#include <algorithm>
#include <cmath>

#include "kalio/platform/errors.h"
#include "kalio/sim/models.h"
#include "sim_facilities.h"

namespace kalio::sim {
namespace {

using namespace platform;

constexpr AdapterId kAdapterLuid{0x0000A1B2, 0};
constexpr uint32_t kTargetIdBase = 0x1100;
constexpr uint32_t kPathActive = 0x1;

bool IsOnDesktop(const MonitorSpec& m) { return m.active && m.attached; }

class SimDisplayDevices final : public DisplayDevices {
 public:
  explicit SimDisplayDevices(std::shared_ptr<Machine> machine) : machine_(std::move(machine)) {}

  bool EnumDevice(const std::wstring& parent, uint32_t index, DisplayDevice& out) override {
    const auto& outputs = machine_->outputs();
    if (parent.empty()) {
      if (index < outputs.size()) {
        const Machine::Output& o = outputs[index];
        const MonitorSpec& m = machine_->world().monitors[o.monitor];
        out = DisplayDevice{};
        out.deviceName = o.adapterName;
        out.deviceString = L"Kalio Virtual Graphics";
        out.stateFlags = (IsOnDesktop(m) ? kDisplayDeviceAttachedToDesktop : 0) |
                         (m.primary && IsOnDesktop(m) ? kDisplayDevicePrimaryDevice : 0);
        out.deviceId = L"PCI\\VEN_1AF4&DEV_1050&SUBSYS_11001AF4&REV_01";
        return true;
      }
      // Like real graphics drivers, one more output that nothing is plugged into.
      if (index == outputs.size()) {
        int last = outputs.empty() ? 0 : outputs.back().displayNumber;
        out = DisplayDevice{};
        out.deviceName = L"\\\\.\\DISPLAY" + std::to_wstring(last + 1);
        out.deviceString = L"Kalio Virtual Graphics";
        out.deviceId = L"PCI\\VEN_1AF4&DEV_1050&SUBSYS_11001AF4&REV_01";
        return true;
      }
      return false;
    }
    const Machine::Output* o = machine_->OutputByAdapter(parent);
    if (!o || index != 0) return false;
    const MonitorSpec& m = machine_->world().monitors[o->monitor];
    if (!m.active && !m.attached) return false;
    out = DisplayDevice{};
    out.deviceName = o->monitorName;
    out.deviceString = L"Generic PnP Monitor";
    out.stateFlags = (m.active ? kDisplayDeviceActive : 0) | (m.attached ? kDisplayDeviceAttached : 0);
    out.deviceId = o->deviceId;
    out.deviceKey = L"\\Registry\\Machine\\System\\CurrentControlSet\\Control\\Class\\" + o->driverValue;
    return true;
  }

  bool RegistrySettings(const std::wstring& deviceName, DisplaySettings& out) override {
    const Machine::Output* o = machine_->OutputByAdapter(deviceName);
    if (!o) return false;
    const MonitorSpec& m = machine_->world().monitors[o->monitor];
    const Machine::Mode mode = machine_->CurrentMode(o->monitor);
    out = DisplaySettings{};
    out.fields = kDmBitsPerPel | kDmPelsWidth | kDmPelsHeight | kDmDisplayFrequency | kDmDisplayOrientation;
    out.bitsPerPel = m.bitsPerPixel;
    out.pelsWidth = mode.width;
    out.pelsHeight = mode.height;
    out.displayFrequency = static_cast<uint32_t>(mode.refresh);
    out.displayOrientation = mode.rotation - 1;
    out.positionX = m.x;
    out.positionY = m.y;
    return true;
  }

  long ChangeSettings(const std::wstring& deviceName, const DisplaySettings& settings, uint32_t) override {
    const Machine::Output* o = machine_->OutputByAdapter(deviceName);
    if (!o) return kDispChangeBadParam;
    const MonitorSpec& m = machine_->world().monitors[o->monitor];
    if (!IsOnDesktop(m)) return kDispChangeFailed;
    Machine::Mode mode = machine_->CurrentMode(o->monitor);
    if (settings.fields & kDmDisplayOrientation) {
      if (settings.displayOrientation > 3) return kDispChangeBadMode;
      mode.rotation = settings.displayOrientation + 1;
    }
    if (settings.fields & kDmPelsWidth) mode.width = settings.pelsWidth;
    if (settings.fields & kDmPelsHeight) mode.height = settings.pelsHeight;
    if (settings.fields & kDmDisplayFrequency) mode.refresh = settings.displayFrequency;

    // The panel offers every size up to its native one, turned with the rotation, and every
    // rate up to its fastest.
    const ModelInfo* model = FindModel(m.model);
    uint32_t nativeW = std::max(m.width, model ? model->nativeWidth : 0u);
    uint32_t nativeH = std::max(m.height, model ? model->nativeHeight : 0u);
    const double maxRefresh = std::max(m.refresh, model ? static_cast<double>(model->maxRefresh) : 0.0);
    const bool turned = (mode.rotation == 2 || mode.rotation == 4) != (m.rotation == 2 || m.rotation == 4);
    if (turned) std::swap(nativeW, nativeH);
    if (mode.width < 640 || mode.height < 480 || mode.width > std::max(nativeW, nativeH) ||
        mode.height > std::max(nativeW, nativeH) || mode.refresh < 24 || mode.refresh > std::ceil(maxRefresh)) {
      return kDispChangeBadMode;
    }
    ++mode.changes;
    machine_->SetMode(o->monitor, mode);
    return kDispChangeSuccessful;
  }

 private:
  std::shared_ptr<Machine> machine_;
};

class SimDisplayConfig final : public DisplayConfig {
 public:
  explicit SimDisplayConfig(std::shared_ptr<Machine> machine) : machine_(std::move(machine)) {}

  long GetBufferSizes(uint32_t flags, uint32_t& numPaths, uint32_t& numModes) override {
    if (machine_->displayConfigFault() == Machine::DisplayConfigFault::BufferSizes) return kErrorGenFailure;
    if (!ValidFlags(flags)) return kErrorInvalidParameter;
    const auto n = static_cast<uint32_t>(ActiveOutputs().size());
    numPaths = n;
    numModes = 2 * n;
    return kErrorSuccess;
  }

  long Query(uint32_t flags, std::vector<ConfigPath>& paths, std::vector<ConfigMode>& modes,
             uint32_t& topologyId) override {
    if (machine_->displayConfigFault() == Machine::DisplayConfigFault::Query) return kErrorGenFailure;
    if (!ValidFlags(flags)) return kErrorInvalidParameter;
    const auto active = ActiveOutputs();
    if (paths.size() < active.size() || modes.size() < 2 * active.size()) return kErrorInsufficientBuffer;
    paths.resize(active.size());
    modes.resize(2 * active.size());
    for (size_t i = 0; i < active.size(); ++i) {
      const Machine::Output& o = *active[i];
      const MonitorSpec& m = machine_->world().monitors[o.monitor];
      const Machine::Mode mode = machine_->CurrentMode(o.monitor);
      const uint32_t sourceId = static_cast<uint32_t>(o.displayNumber - 1);
      const uint32_t targetId = kTargetIdBase + static_cast<uint32_t>(o.displayNumber);

      ConfigPath& p = paths[i];
      p = ConfigPath{};
      p.flags = kPathActive;
      p.sourceInfo.adapterId = kAdapterLuid;
      p.sourceInfo.id = sourceId;
      p.sourceInfo.modeInfoIdx = static_cast<uint32_t>(2 * i);
      p.targetInfo.adapterId = kAdapterLuid;
      p.targetInfo.id = targetId;
      p.targetInfo.modeInfoIdx = static_cast<uint32_t>(2 * i + 1);
      p.targetInfo.outputTechnology = m.outputTechnology;
      p.targetInfo.rotation = mode.rotation;
      p.targetInfo.scaling = m.scaling;
      p.targetInfo.refreshNumerator = static_cast<uint32_t>(std::lround(mode.refresh * 1000.0));
      p.targetInfo.refreshDenominator = 1000;
      p.targetInfo.targetAvailable = true;

      ConfigMode& source = modes[2 * i];
      source = ConfigMode{};
      source.infoType = kModeInfoTypeSource;
      source.id = sourceId;
      source.adapterId = kAdapterLuid;
      source.width = mode.width;
      source.height = mode.height;
      source.positionX = m.x;
      source.positionY = m.y;

      ConfigMode& target = modes[2 * i + 1];
      target = ConfigMode{};
      target.infoType = kModeInfoTypeTarget;
      target.id = targetId;
      target.adapterId = kAdapterLuid;
      const bool turned = mode.rotation == 2 || mode.rotation == 4;
      target.width = turned ? mode.height : mode.width;
      target.height = turned ? mode.width : mode.height;
    }
    if (flags & kQdcDatabaseCurrent) topologyId = machine_->Topology();
    return kErrorSuccess;
  }

  long GetSourceName(const AdapterId& adapter, uint32_t sourceId, std::wstring& gdiName) override {
    if (machine_->displayConfigFault() == Machine::DisplayConfigFault::SourceName) return kErrorGenFailure;
    const Machine::Output* o = Find(adapter, sourceId);
    if (!o) return kErrorInvalidParameter;
    gdiName = o->adapterName;
    return kErrorSuccess;
  }

  long GetDpiScale(const AdapterId& adapter, uint32_t sourceId, DpiScaleInfo& out) override {
    if (machine_->displayConfigFault() == Machine::DisplayConfigFault::DpiScale) return kErrorNotSupported;
    const Machine::Output* o = Find(adapter, sourceId);
    if (!o) return kErrorInvalidParameter;
    // Steps are relative to the recommended scale; a panel can always go down to 100 %.
    const MonitorSpec& m = machine_->world().monitors[o->monitor];
    out.minScaleRel = m.height >= 2160 ? -4 : (m.height >= 1440 ? -1 : 0);
    out.maxScaleRel = 4;
    out.curScaleRel = std::clamp(m.dpiStep, out.minScaleRel, out.maxScaleRel);
    return kErrorSuccess;
  }

 private:
  static bool ValidFlags(uint32_t flags) {
    const uint32_t kind = flags & (kQdcAllPaths | kQdcOnlyActivePaths | kQdcDatabaseCurrent);
    return kind == kQdcAllPaths || kind == kQdcOnlyActivePaths || kind == kQdcDatabaseCurrent;
  }

  std::vector<const Machine::Output*> ActiveOutputs() const {
    std::vector<const Machine::Output*> active;
    for (const Machine::Output& o : machine_->outputs()) {
      if (IsOnDesktop(machine_->world().monitors[o.monitor])) active.push_back(&o);
    }
    return active;
  }

  const Machine::Output* Find(const AdapterId& adapter, uint32_t sourceId) const {
    if (!(adapter == kAdapterLuid)) return nullptr;
    for (const Machine::Output* o : ActiveOutputs()) {
      if (static_cast<uint32_t>(o->displayNumber - 1) == sourceId) return o;
    }
    return nullptr;
  }

  std::shared_ptr<Machine> machine_;
};

}  // namespace

std::shared_ptr<DisplayDevices> MakeSimDisplayDevices(std::shared_ptr<Machine> machine) {
  return std::make_shared<SimDisplayDevices>(std::move(machine));
}

std::shared_ptr<DisplayConfig> MakeSimDisplayConfig(std::shared_ptr<Machine> machine) {
  return std::make_shared<SimDisplayConfig>(std::move(machine));
}

}  // namespace kalio::sim
