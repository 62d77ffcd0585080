// DDC/CI transactions of a simulated monitor: reply delay, faults, and the values kept in the
// machine's state ("ddc" section, one entry per display number).
#include "kalio/sim/ddc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kalio/sim/machine.h"

namespace kalio::sim {
namespace {

using nlohmann::json;

const VcpFeature* Find(const std::vector<VcpFeature>& table, uint8_t code) {
  for (const VcpFeature& f : table) {
    if (f.code == code) return &f;
  }
  return nullptr;
}

json CodesToJson(const std::set<uint8_t>& codes) {
  json list = json::array();
  for (uint8_t c : codes) list.push_back(c);
  return list;
}

std::set<uint8_t> CodesFromJson(const json& list) {
  std::set<uint8_t> codes;
  if (!list.is_array()) return codes;
  for (const json& c : list) {
    if (c.is_number_unsigned() && c.get<uint64_t>() <= 0xFF) codes.insert(static_cast<uint8_t>(c.get<uint64_t>()));
  }
  return codes;
}

json FaultsToJson(const DdcFaults& f) {
  return json{{"drop_replies", f.dropReplies},
              {"ignore_writes", CodesToJson(f.ignoreWrites)},
              {"wrong_once", CodesToJson(f.wrongOnce)},
              {"fail_all", f.failAll}};
}

// The faults in force: the state's once anything switched them, else the world's.
DdcFaults FaultsOf(const json& entry, const MonitorSpec& spec) {
  auto it = entry.find("faults");
  if (it == entry.end() || !it->is_object()) return spec.ddc.faults;
  DdcFaults f;
  const json& j = *it;
  if (j.contains("drop_replies") && j["drop_replies"].is_number_unsigned()) {
    f.dropReplies = static_cast<uint32_t>(std::min<uint64_t>(j["drop_replies"].get<uint64_t>(), 1000000));
  }
  if (j.contains("ignore_writes")) f.ignoreWrites = CodesFromJson(j["ignore_writes"]);
  if (j.contains("wrong_once")) f.wrongOnce = CodesFromJson(j["wrong_once"]);
  if (j.contains("fail_all") && j["fail_all"].is_boolean()) f.failAll = j["fail_all"].get<bool>();
  return f;
}

// The value the monitor holds for `f`: written, or derived from its current mode, or factory.
uint32_t CurrentValue(const VcpFeature& f, const json& entry, Machine& machine, size_t monitor, uint32_t& maximum) {
  maximum = f.maximum;
  const Machine::Mode mode = machine.CurrentMode(monitor);
  switch (f.code) {
    case 0xAA:
      return mode.rotation;
    case 0xAC: {
      // Reduced-blanking timing: about 460 microseconds of vertical blanking per frame.
      const double lines = mode.height / std::max(0.1, 1.0 - 0.00046 * mode.refresh);
      const auto hertz = static_cast<uint32_t>(std::lround(lines * mode.refresh));
      maximum = hertz >> 16;  // MH:ML carry the upper bytes of frequencies beyond 16 bits
      return hertz & 0xFFFF;
    }
    case 0xAE:
      return static_cast<uint32_t>(std::lround(mode.refresh * 100)) & 0xFFFF;
    default:
      break;
  }
  auto values = entry.find("values");
  if (values != entry.end() && values->is_object()) {
    auto v = values->find(std::to_string(f.code));
    if (v != values->end() && v->is_number_unsigned() && v->get<uint64_t>() <= 0xFFFF) {
      return static_cast<uint32_t>(v->get<uint64_t>());
    }
  }
  return f.current;
}

uint32_t WrongValue(uint32_t value, uint32_t maximum) {
  if (value < maximum || maximum == 0) return value + 1;
  return value == 0 ? 1 : value - 1;
}

}  // namespace

MonitorDdc::MonitorDdc(std::shared_ptr<Machine> machine, size_t monitor)
    : machine_(std::move(machine)), monitor_(monitor) {}

std::string MonitorDdc::StateKey() const {
  return std::to_string(machine_->world().monitors.at(monitor_).displayNumber);
}

std::chrono::milliseconds MonitorDdc::ReplyDelay() const { return machine_->DdcReplyDelay(monitor_); }

// Every request costs the reply time, answered or not: a host only learns that no reply came by
// waiting for it. Consumes a dropped reply.
bool MonitorDdc::Answered() {
  const std::chrono::milliseconds delay = ReplyDelay();
  if (delay.count() > 0) machine_->clock()->SleepFor(delay);
  const MonitorSpec& spec = machine_->world().monitors.at(monitor_);
  if (!spec.ddc.enabled || !spec.attached) return false;
  const std::string key = StateKey();
  DdcFaults faults = FaultsOf(machine_->state().Read("ddc").value(key, json::object()), spec);
  if (faults.failAll) return false;
  if (faults.dropReplies == 0) return true;
  bool dropped = false;
  machine_->state().Update("ddc", [&](json& ddc) {
    json& entry = ddc[key];
    if (!entry.is_object()) entry = json::object();
    DdcFaults now = FaultsOf(entry, spec);
    if (now.dropReplies > 0) {
      --now.dropReplies;
      dropped = true;
      entry["faults"] = FaultsToJson(now);
    }
  });
  return !dropped;
}

bool MonitorDdc::Get(uint8_t code, uint32_t& current, uint32_t& maximum, platform::VcpCodeType* type) {
  if (!Answered()) return false;
  const MonitorSpec& spec = machine_->world().monitors.at(monitor_);
  const std::vector<VcpFeature> table = VcpTableOf(spec);
  const VcpFeature* f = Find(table, code);
  if (!f || f->access == VcpAccess::WriteOnly) return false;  // "unsupported VCP code" reply
  const std::string key = StateKey();
  json entry = machine_->state().Read("ddc").value(key, json::object());
  uint32_t max = 0;
  uint32_t value = CurrentValue(*f, entry, *machine_, monitor_, max);
  if (FaultsOf(entry, spec).wrongOnce.count(code)) {
    bool wrong = false;
    machine_->state().Update("ddc", [&](json& ddc) {
      json& e = ddc[key];
      if (!e.is_object()) e = json::object();
      DdcFaults now = FaultsOf(e, spec);
      if (now.wrongOnce.erase(code)) {
        wrong = true;
        e["faults"] = FaultsToJson(now);
      }
    });
    if (wrong) value = WrongValue(value, max);
  }
  current = value;
  maximum = max;
  if (type) *type = platform::VcpCodeType::SetParameter;
  return true;
}

bool MonitorDdc::Set(uint8_t code, uint32_t value) {
  if (!Answered()) return false;
  const MonitorSpec& spec = machine_->world().monitors.at(monitor_);
  const std::vector<VcpFeature> table = VcpTableOf(spec);
  const VcpFeature* f = Find(table, code);
  if (!f || f->access == VcpAccess::ReadOnly) return true;
  const std::string key = StateKey();
  machine_->state().Update("ddc", [&](json& ddc) {
    json& entry = ddc[key];
    if (!entry.is_object()) entry = json::object();
    if (FaultsOf(entry, spec).ignoreWrites.count(code)) return;
    if (code == 0x04) {
      if (value != 0) entry.erase("values");
      return;
    }
    uint32_t stored = value & 0xFFFF;
    if (!f->values.empty()) {
      if (std::find(f->values.begin(), f->values.end(), stored) == f->values.end()) return;
    } else {
      stored = std::min<uint32_t>(stored, f->maximum);
    }
    if (!entry["values"].is_object()) entry["values"] = json::object();
    entry["values"][std::to_string(code)] = stored;
  });
  return true;
}

bool MonitorDdc::Capabilities(std::string& out) {
  if (!Answered()) return false;
  out = CapabilityStringOf(machine_->world().monitors.at(monitor_));
  return !out.empty();
}

std::vector<VcpValue> MonitorDdc::Values() {
  const MonitorSpec& spec = machine_->world().monitors.at(monitor_);
  const json entry = machine_->state().Read("ddc").value(StateKey(), json::object());
  std::vector<VcpValue> values;
  for (const VcpFeature& f : VcpTableOf(spec)) {
    if (f.access == VcpAccess::WriteOnly) continue;
    VcpValue v;
    v.feature = f;
    uint32_t max = 0;
    v.current = static_cast<uint16_t>(CurrentValue(f, entry, *machine_, monitor_, max));
    v.feature.maximum = static_cast<uint16_t>(max);
    v.written = v.current != f.current && f.code != 0xAA && f.code != 0xAC && f.code != 0xAE;
    values.push_back(v);
  }
  return values;
}

DdcFaults MonitorDdc::Faults() {
  return FaultsOf(machine_->state().Read("ddc").value(StateKey(), json::object()),
                  machine_->world().monitors.at(monitor_));
}

void MonitorDdc::SetFaults(const DdcFaults& faults) {
  machine_->state().Update("ddc", [&](json& ddc) {
    json& entry = ddc[StateKey()];
    if (!entry.is_object()) entry = json::object();
    entry["faults"] = FaultsToJson(faults);
  });
}

}  // namespace kalio::sim
