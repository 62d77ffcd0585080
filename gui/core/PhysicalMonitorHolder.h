#pragma once

#include <QList>
#include <vector>

#include "kalio/platform/monitorconfig.h"

// Keeps one physical monitor open for DDC/CI and sends single VCP requests to it. One per
// process; monitors are addressed by Windows display number (the N of "\\.\DISPLAYN"). Used
// from the GUI thread and from the settings worker, never at the same time.
class PhysicalMonitorHolder {
 public:
  // The process's holder, created on first use so that it opens a monitor of the backend the
  // process runs on.
  static PhysicalMonitorHolder& instance();
  // Starts over with a fresh holder (for a process that switched backends, as tests do).
  static void resetInstance();

  PhysicalMonitorHolder();
  ~PhysicalMonitorHolder();
  PhysicalMonitorHolder(const PhysicalMonitorHolder&) = delete;
  PhysicalMonitorHolder& operator=(const PhysicalMonitorHolder&) = delete;

  // The display number of each desktop monitor, in enumeration order.
  QList<int> enumerateDisplayNumbers();
  // Opens the first monitor whose device name ends in the digit of `displayNumber`; keeps the
  // current one when none does.
  void openDisplay(int displayNumber);
  // Non-zero on success. A failure prints "Set VCP <code> fail".
  int setVcp(quint8 code, quint32 value);
  // Non-zero on success; `value` is the current value, 0 when the request failed.
  int getVcp(quint8 code, quint32& value);

  const QList<int>& displayNumbers() const { return displayNumbers_; }
  kalio::platform::PhysicalMonitorHandle handle() const { return handle_; }

 private:
  // The index-th monitor of a fresh enumeration; 0 when there are fewer.
  kalio::platform::MonitorHandle monitorAt(int index);
  void releasePhysicalMonitors();

  kalio::platform::MonitorHandle monitor_ = 0;
  uint32_t physicalCount_ = 0;
  std::vector<kalio::platform::PhysicalMonitor> physicalMonitors_;
  kalio::platform::PhysicalMonitorHandle handle_ = 0;
  int lastResult_ = 0;
  QList<int> displayNumbers_;
};
