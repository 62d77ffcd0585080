#include "PhysicalMonitorHolder.h"

#include <cstdio>
#include <memory>

#include "kalio/platform/platform.h"

namespace kp = kalio::platform;

namespace {

std::unique_ptr<PhysicalMonitorHolder>& holder() {
  static std::unique_ptr<PhysicalMonitorHolder> instance;
  return instance;
}

}  // namespace

PhysicalMonitorHolder& PhysicalMonitorHolder::instance() {
  if (!holder()) holder().reset(new PhysicalMonitorHolder);
  return *holder();
}

void PhysicalMonitorHolder::resetInstance() {
  holder().reset();
  holder().reset(new PhysicalMonitorHolder);
}

PhysicalMonitorHolder::PhysicalMonitorHolder() {
  displayNumbers_ = enumerateDisplayNumbers();
  if (!displayNumbers_.isEmpty()) openDisplay(displayNumbers_.first());
}

PhysicalMonitorHolder::~PhysicalMonitorHolder() { releasePhysicalMonitors(); }

void PhysicalMonitorHolder::releasePhysicalMonitors() {
  if (!physicalMonitors_.empty()) kp::MonitorConfig().DestroyPhysicalMonitors(physicalMonitors_);
  physicalMonitors_.clear();
}

kp::MonitorHandle PhysicalMonitorHolder::monitorAt(int index) {
  kp::MonitorHandle found = 0;
  int countdown = index;
  kp::MonitorConfig().EnumMonitors([&](kp::MonitorHandle monitor) {
    if (countdown-- == 0) {
      found = monitor;
      return false;
    }
    return true;
  });
  return found;
}

QList<int> PhysicalMonitorHolder::enumerateDisplayNumbers() {
  kp::MonitorConfiguration& config = kp::MonitorConfig();
  int count = 0;
  if (!config.EnumMonitors([&](kp::MonitorHandle) {
        ++count;
        return true;
      })) {
    count = -1;
  }
  QList<int> numbers;
  for (int i = 0; i < count; ++i) {
    monitor_ = monitorAt(i);
    uint32_t physical = 0;
    lastResult_ = config.PhysicalMonitorCount(monitor_, physical) ? 1 : 0;
    kp::MonitorInfoA info;
    config.GetInfoA(monitor_, info);
    // Only the last character names the display, so numbers above 9 cannot be told apart.
    numbers.append(info.device.empty() ? -1 : info.device.back() - '0');
  }
  return numbers;
}

void PhysicalMonitorHolder::openDisplay(int displayNumber) {
  kp::MonitorConfiguration& config = kp::MonitorConfig();
  const char wanted = static_cast<char>('0' + displayNumber);
  kp::MonitorHandle match = 0;
  config.EnumMonitors([&](kp::MonitorHandle monitor) {
    kp::MonitorInfoA info;
    if (config.GetInfoA(monitor, info) && !info.device.empty() && info.device.back() == wanted) {
      match = monitor;
      return false;
    }
    return true;
  });
  if (!match) return;

  monitor_ = match;
  lastResult_ = config.PhysicalMonitorCount(monitor_, physicalCount_) ? 1 : 0;
  if (!lastResult_ || physicalCount_ == 0) return;
  // The handles of the monitor opened before are released, so switching never leaks them.
  releasePhysicalMonitors();
  lastResult_ = config.PhysicalMonitors(monitor_, physicalCount_, physicalMonitors_) ? 1 : 0;
  handle_ = lastResult_ && !physicalMonitors_.empty() ? physicalMonitors_.front().handle : 0;
}

int PhysicalMonitorHolder::setVcp(quint8 code, quint32 value) {
  lastResult_ = kp::MonitorConfig().SetVcp(handle_, code, value) ? 1 : 0;
  if (!lastResult_) {
    std::printf("Set VCP %X fail\n", code);
    std::fflush(stdout);
  }
  return lastResult_;
}

int PhysicalMonitorHolder::getVcp(quint8 code, quint32& value) {
  uint32_t current = 0, maximum = 0;
  lastResult_ = kp::MonitorConfig().GetVcp(handle_, code, nullptr, current, maximum) ? 1 : 0;
  value = lastResult_ ? current : 0;
  return lastResult_;
}
