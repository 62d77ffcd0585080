#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kalio/platform/monitorconfig.h"
#include "kalio/sim/world.h"

namespace kalio::sim {

class Machine;

enum class VcpAccess { ReadOnly, ReadWrite, WriteOnly };

// One VCP feature a monitor model supports, with its factory value.
struct VcpFeature {
  uint8_t code = 0;
  const char* name = "";
  VcpAccess access = VcpAccess::ReadWrite;
  uint16_t current = 0;
  uint16_t maximum = 0;
  // Non-continuous features: the values the monitor accepts (listed in the capability string).
  // Empty: any value from 0 to `maximum`.
  std::vector<uint16_t> values;
};

// The features a monitor of this world entry supports, in code order: the MCCS features every
// monitor that speaks DDC/CI answers, plus the family's own codes of its model. Values come from
// the model, then from the entry ("firmware", "ddc": {"values": ...}). Empty when the monitor
// does not speak DDC/CI.
KALIO_PLATFORM_API std::vector<VcpFeature> VcpTableOf(const MonitorSpec& monitor);

// The MCCS capability string of such a monitor: its model and exactly the codes of its table.
KALIO_PLATFORM_API std::string CapabilityStringOf(const MonitorSpec& monitor);

// A feature's value as the monitor holds it now.
struct VcpValue {
  VcpFeature feature;
  uint16_t current = 0;
  bool written = false;  // differs from the factory value because somebody wrote it
};

// DDC/CI of one simulated monitor: the requests a host sends over the video cable or through
// the hub, answered after the monitor's reply delay (on the machine's clock) and subject to the
// faults switched on. Values written and faults live in the machine's state, so every process
// on the same world sees them. Cheap to create; holds no state of its own.
class KALIO_PLATFORM_API MonitorDdc {
 public:
  // `monitor` indexes world().monitors.
  MonitorDdc(std::shared_ptr<Machine> machine, size_t monitor);

  // Get VCP Feature: false when the monitor gives no reply or does not support the code.
  bool Get(uint8_t code, uint32_t& current, uint32_t& maximum, platform::VcpCodeType* type = nullptr);
  // Set VCP Feature: false only when the request goes unanswered. Like a real monitor it
  // acknowledges writes it then drops (read-only codes, values it does not offer, faults);
  // continuous values above the maximum are held at the maximum. Writing a non-zero value to
  // 0x04 restores the factory values.
  bool Set(uint8_t code, uint32_t value);
  // Capabilities Request.
  bool Capabilities(std::string& out);

  // What a person or a test observes: no delay, no fault consumed.
  std::vector<VcpValue> Values();
  DdcFaults Faults();
  void SetFaults(const DdcFaults& faults);
  std::chrono::milliseconds ReplyDelay() const;

 private:
  bool Answered();
  std::string StateKey() const;

  std::shared_ptr<Machine> machine_;
  size_t monitor_;
};

}  // namespace kalio::sim
