#pragma once

#include <QString>

#include "MonitorScan.h"
#include "PhysicalMonitorHolder.h"
#include "kalio/sim/ddc.h"
#include "kalio/testing/sim_world.h"

// A simulated machine for one settings-core test: installed with a manual clock, monitors that
// answer at once unless a fault says otherwise, and the process-wide monitor state started over.
class CoreTestWorld : public kalio::testing::SimWorld {
 public:
  explicit CoreTestWorld(const QString& monitors, const QString& extra = QString())
      : SimWorld(describe(monitors, extra)) {
    scanResults() = MonitorScanResults();
    PhysicalMonitorHolder::resetInstance();
  }

  // Monitors answer DDC/CI at once; their LED controllers stay out of the way unless a test
  // names one.
  static std::string describe(const QString& monitors, const QString& extra) {
    nlohmann::json world = nlohmann::json::parse(("{" + extra + "}").toStdString());
    world["ddc_reply_delay_ms"] = 0;
    world["monitors"] = nlohmann::json::parse(("[" + monitors + "]").toStdString());
    for (auto& monitor : world["monitors"]) {
      if (!monitor.contains("led")) monitor["led"] = false;
    }
    return world.dump();
  }

  kalio::sim::MonitorDdc ddc(size_t monitor) {
    return kalio::sim::MonitorDdc(kalio::sim::ActiveMachine(), monitor);
  }

  // The value the simulated monitor holds now.
  int valueOn(size_t monitor, quint8 code) {
    for (const kalio::sim::VcpValue& v : ddc(monitor).Values()) {
      if (v.feature.code == code) return v.current;
    }
    return -1;
  }

  void setFaults(size_t monitor, const kalio::sim::DdcFaults& faults) { ddc(monitor).SetFaults(faults); }

  int sleepsOf(int ms) {
    int n = 0;
    for (auto s : clock().Sleeps()) n += s.count() == ms;
    return n;
  }
};
