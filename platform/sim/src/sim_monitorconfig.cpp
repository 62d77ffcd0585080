// The desktop's monitors and their DDC/CI as the monitor-configuration API shows them on a
// simulated machine.
#include <map>
#include <mutex>

#include "kalio/platform/text.h"
#include "kalio/sim/ddc.h"
#include "sim_facilities.h"

namespace kalio::sim {
namespace {

using namespace platform;

constexpr MonitorHandle kMonitorHandleBase = 0x00010000;
constexpr PhysicalMonitorHandle kFirstPhysicalHandle = 0x00000100;
constexpr int32_t kTaskbarHeight = 40;

class SimMonitorConfiguration final : public MonitorConfiguration {
 public:
  explicit SimMonitorConfiguration(std::shared_ptr<Machine> machine) : machine_(std::move(machine)) {}

  bool EnumMonitors(const std::function<bool(MonitorHandle)>& callback) override {
    for (const Machine::Output& o : machine_->outputs()) {
      if (!OnDesktop(o.monitor)) continue;
      if (!callback(kMonitorHandleBase + static_cast<MonitorHandle>(o.displayNumber))) break;
    }
    return true;
  }

  bool GetInfoA(MonitorHandle monitor, MonitorInfoA& out) override {
    MonitorInfoW wide;
    if (!GetInfoW(monitor, wide)) return false;
    out.monitor = wide.monitor;
    out.work = wide.work;
    out.flags = wide.flags;
    out.device = WideToUtf8(wide.device);
    return true;
  }

  bool GetInfoW(MonitorHandle monitor, MonitorInfoW& out) override {
    const Machine::Output* o = OutputOf(monitor);
    if (!o) return false;
    const MonitorSpec& m = machine_->world().monitors[o->monitor];
    const Machine::Mode mode = machine_->CurrentMode(o->monitor);
    out = MonitorInfoW{};
    out.monitor = {m.x, m.y, m.x + static_cast<int32_t>(mode.width), m.y + static_cast<int32_t>(mode.height)};
    out.work = out.monitor;
    if (m.primary) {
      out.work.bottom -= kTaskbarHeight;
      out.flags = kMonitorInfoPrimary;
    }
    out.device = o->adapterName;
    return true;
  }

  bool PhysicalMonitorCount(MonitorHandle monitor, uint32_t& count) override {
    if (!OutputOf(monitor)) return false;
    count = 1;
    return true;
  }

  bool PhysicalMonitors(MonitorHandle monitor, uint32_t count, std::vector<PhysicalMonitor>& out) override {
    const Machine::Output* o = OutputOf(monitor);
    if (!o || count < 1) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    out.clear();
    const PhysicalMonitorHandle handle = nextHandle_++;
    physical_[handle] = o->monitor;
    out.push_back({handle, L"Generic PnP Monitor"});
    return true;
  }

  bool DestroyPhysicalMonitors(const std::vector<PhysicalMonitor>& monitors) override {
    std::lock_guard<std::mutex> lock(mutex_);
    bool all = true;
    for (const PhysicalMonitor& p : monitors) all = physical_.erase(p.handle) > 0 && all;
    return all;
  }

  bool GetVcp(PhysicalMonitorHandle monitor, uint8_t code, VcpCodeType* type, uint32_t& current,
              uint32_t& maximum) override {
    size_t index = 0;
    if (!MonitorOf(monitor, index)) return false;
    return MonitorDdc(machine_, index).Get(code, current, maximum, type);
  }

  bool SetVcp(PhysicalMonitorHandle monitor, uint8_t code, uint32_t value) override {
    size_t index = 0;
    if (!MonitorOf(monitor, index)) return false;
    return MonitorDdc(machine_, index).Set(code, value);
  }

  bool CapabilitiesLength(PhysicalMonitorHandle monitor, uint32_t& length) override {
    size_t index = 0;
    std::string caps;
    if (!MonitorOf(monitor, index) || !MonitorDdc(machine_, index).Capabilities(caps)) return false;
    length = static_cast<uint32_t>(caps.size() + 1);
    return true;
  }

  bool Capabilities(PhysicalMonitorHandle monitor, uint32_t length, std::string& out) override {
    size_t index = 0;
    std::string caps;
    if (!MonitorOf(monitor, index) || !MonitorDdc(machine_, index).Capabilities(caps)) return false;
    if (caps.size() + 1 > length) return false;
    out = caps;
    return true;
  }

 private:
  bool OnDesktop(size_t monitor) const {
    const MonitorSpec& m = machine_->world().monitors[monitor];
    return m.active && m.attached;
  }

  const Machine::Output* OutputOf(MonitorHandle monitor) const {
    for (const Machine::Output& o : machine_->outputs()) {
      if (kMonitorHandleBase + static_cast<MonitorHandle>(o.displayNumber) == monitor && OnDesktop(o.monitor)) return &o;
    }
    return nullptr;
  }

  bool MonitorOf(PhysicalMonitorHandle handle, size_t& monitor) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = physical_.find(handle);
    if (it == physical_.end()) return false;
    monitor = it->second;
    return true;
  }

  std::shared_ptr<Machine> machine_;
  std::mutex mutex_;
  PhysicalMonitorHandle nextHandle_ = kFirstPhysicalHandle;
  std::map<PhysicalMonitorHandle, size_t> physical_;
};

}  // namespace

std::shared_ptr<MonitorConfiguration> MakeSimMonitorConfiguration(std::shared_ptr<Machine> machine) {
  return std::make_shared<SimMonitorConfiguration>(std::move(machine));
}

}  // namespace kalio::sim
