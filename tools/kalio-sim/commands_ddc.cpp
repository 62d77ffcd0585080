// DDC/CI and the hub: switching faults, and what `show` tells of each monitor's VCP values,
// capability string, faults and scaler.
#include <cstdio>

#include "commands.h"
#include "kalio/sim/ddc.h"
#include "kalio/sim/hub.h"

namespace kaliosim {
namespace {

using kalio::sim::DdcFaults;
using kalio::sim::Machine;
using kalio::sim::MonitorDdc;
using kalio::sim::MonitorHub;

constexpr uint8_t kHorizontalFrequency = 0xAC;

std::string CodeList(const std::set<uint8_t>& codes) {
  std::string text;
  for (uint8_t c : codes) text += (text.empty() ? "" : " ") + Hex(c);
  return text;
}

Json FaultsJson(const DdcFaults& f) {
  Json ignore = Json::array(), wrong = Json::array();
  for (uint8_t c : f.ignoreWrites) ignore.push_back(Hex(c));
  for (uint8_t c : f.wrongOnce) wrong.push_back(Hex(c));
  return Json{{"drop_replies", f.dropReplies}, {"ignore_writes", ignore}, {"wrong_once", wrong}, {"fail_all", f.failAll}};
}

std::string FaultsText(const DdcFaults& f) {
  if (!f.any()) return "none";
  std::string text;
  auto add = [&](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
  if (f.failAll) add("fails everything");
  if (f.dropReplies) add("drops the next " + std::to_string(f.dropReplies) + " replies");
  if (!f.ignoreWrites.empty()) add("ignores writes to " + CodeList(f.ignoreWrites));
  if (!f.wrongOnce.empty()) add("answers a wrong value once for " + CodeList(f.wrongOnce));
  return text;
}

const char* const kFaultUsage =
    "N drop COUNT | N ignore CODE [off] | N wrong-once CODE [off] | N fail-all on|off | N clear\n"
    "           switch a DDC/CI fault of monitor N: drop the next COUNT replies, acknowledge and drop\n"
    "           writes to CODE, answer a wrong value at the next read of CODE, answer nothing at all";

int Fault(const std::vector<std::string>& operands, const Options& options) {
  if (operands.size() < 2) return UsageError("fault needs a monitor and a fault");
  auto machine = OpenMachine(options);
  if (!machine) return kFailed;
  size_t monitor = 0;
  if (!ParseMonitor(*machine, operands[0], monitor)) return kFailed;
  MonitorDdc ddc(machine, monitor);
  DdcFaults faults = ddc.Faults();
  const std::string& kind = operands[1];
  const size_t extra = operands.size() - 2;
  long n = 0;
  if (kind == "drop") {
    if (extra != 1 || !ParseNumber(operands[2], 0, 1000000, n)) return UsageError("drop takes a count");
    faults.dropReplies = static_cast<uint32_t>(n);
  } else if (kind == "ignore" || kind == "wrong-once") {
    if (extra < 1 || extra > 2 || !ParseNumber(operands[2], 0, 0xFF, n)) return UsageError(kind + " takes a VCP code");
    if (extra == 2 && operands[3] != "off") return UsageError(kind + " CODE takes only \"off\" after it");
    std::set<uint8_t>& codes = kind == "ignore" ? faults.ignoreWrites : faults.wrongOnce;
    if (extra == 2) {
      codes.erase(static_cast<uint8_t>(n));
    } else {
      codes.insert(static_cast<uint8_t>(n));
    }
  } else if (kind == "fail-all") {
    if (extra != 1 || (operands[2] != "on" && operands[2] != "off")) return UsageError("fail-all takes on or off");
    faults.failAll = operands[2] == "on";
  } else if (kind == "clear") {
    if (extra != 0) return UsageError("clear takes nothing after it");
    faults = DdcFaults{};
  } else {
    return UsageError("no fault \"" + kind + "\"");
  }
  ddc.SetFaults(faults);
  if (options.json) {
    PrintJson(Json{{"monitor", monitor}, {"faults", FaultsJson(faults)}});
  } else {
    std::printf("monitor %zu: %s\n", monitor, FaultsText(faults).c_str());
  }
  return 0;
}

Json DdcJson(const std::shared_ptr<Machine>& machine, size_t monitor) {
  const kalio::sim::MonitorSpec& m = machine->world().monitors[monitor];
  MonitorDdc ddc(machine, monitor);
  Json values = Json::array();
  for (const kalio::sim::VcpValue& v : ddc.Values()) {
    values.push_back(Json{{"code", Hex(v.feature.code)},
                          {"name", v.feature.name},
                          {"current", v.current},
                          {"maximum", v.feature.maximum},
                          {"read_only", v.feature.access == kalio::sim::VcpAccess::ReadOnly},
                          {"written", v.written}});
  }
  return Json{{"enabled", m.ddc.enabled},
              {"reply_delay_ms", ddc.ReplyDelay().count()},
              {"firmware", m.ddc.firmware},
              {"capabilities", kalio::sim::CapabilityStringOf(m)},
              {"faults", FaultsJson(ddc.Faults())},
              {"values", values}};
}

std::vector<std::string> DdcText(const std::shared_ptr<Machine>& machine, size_t monitor) {
  const kalio::sim::MonitorSpec& m = machine->world().monitors[monitor];
  if (!m.ddc.enabled) return {"DDC/CI: does not speak it"};
  MonitorDdc ddc(machine, monitor);
  std::vector<std::string> lines = {
      "DDC/CI: replies after " + std::to_string(ddc.ReplyDelay().count()) + " ms; faults: " + FaultsText(ddc.Faults()),
      "capabilities: " + kalio::sim::CapabilityStringOf(m)};
  for (const kalio::sim::VcpValue& v : ddc.Values()) {
    char line[160];
    if (v.feature.code == kHorizontalFrequency) {
      // Frequencies beyond 16 bits carry their upper bytes in the maximum.
      std::snprintf(line, sizeof line, "  %s %-28s %u Hz  read-only", Hex(v.feature.code).c_str(), v.feature.name,
                    (static_cast<unsigned>(v.feature.maximum) << 16) | v.current);
      lines.emplace_back(line);
      continue;
    }
    std::snprintf(line, sizeof line, "  %s %-28s %5u of %-5u%s%s", Hex(v.feature.code).c_str(), v.feature.name,
                  v.current, v.feature.maximum, v.feature.access == kalio::sim::VcpAccess::ReadOnly ? "  read-only" : "",
                  v.written ? "  (written)" : "");
    lines.emplace_back(line);
  }
  return lines;
}

// The scaler's state without the bulk of its tables.
Json HubJson(const std::shared_ptr<Machine>& machine, size_t monitor) {
  const kalio::sim::MonitorSpec& m = machine->world().monitors[monitor];
  if (!m.hub.present) return Json{{"present", false}};
  Json scaler = MonitorHub(machine, monitor).Snapshot();
  for (const char* tables : {"pre_gamma", "post_gamma"}) {
    if (!scaler.contains(tables) || !scaler[tables].is_object()) continue;
    for (auto& [key, table] : scaler[tables].items()) {
      if (table.is_object() && table.contains("table") && table["table"].is_array()) {
        table["table"] = std::to_string(table["table"].size()) + " bytes";
      }
    }
  }
  scaler["version"] = Hex(m.hub.version);
  return scaler;
}

std::vector<std::string> HubText(const std::shared_ptr<Machine>& machine, size_t monitor) {
  const kalio::sim::MonitorSpec& m = machine->world().monitors[monitor];
  if (!m.hub.present) return {"hub: none"};
  Json scaler = HubJson(machine, monitor);
  scaler.erase("present");
  scaler.erase("version");
  std::string state = scaler.empty() ? "untouched" : scaler.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return {"hub: version " + Hex(m.hub.version) + "; scaler: " + state};
}

}  // namespace

Area DdcArea() {
  return Area{{{"fault", kFaultUsage, Fault}}, {{"ddc", DdcJson, DdcText}, {"hub", HubJson, HubText}}};
}

}  // namespace kaliosim
