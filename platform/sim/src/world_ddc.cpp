#include "world_ddc.h"

#include <cstdlib>

namespace kalio::sim {
namespace {

using nlohmann::json;

bool Fail(std::string& error, const std::string& where, const std::string& what) {
  error = where + ": " + what;
  return false;
}

bool WholeNumber(const json& value, int64_t lo, int64_t hi, int64_t& out) {
  if (!value.is_number_integer()) return false;
  out = value.get<int64_t>();
  return out >= lo && out <= hi;
}

bool CodeList(const json& value, const std::string& where, std::set<uint8_t>& out, std::string& error) {
  if (!value.is_array()) return Fail(error, where, "expected a list of VCP codes");
  for (size_t i = 0; i < value.size(); ++i) {
    uint8_t code = 0;
    if (!ParseVcpCode(value[i], code)) {
      return Fail(error, where + "[" + std::to_string(i) + "]", "expected a VCP code from 0 to 0xFF");
    }
    out.insert(code);
  }
  return true;
}

bool ParseFaults(const json& faults, const std::string& where, DdcFaults& out, std::string& error) {
  if (!faults.is_object()) return Fail(error, where, "expected an object");
  for (auto it = faults.begin(); it != faults.end(); ++it) {
    const std::string field = where + "." + it.key();
    int64_t n = 0;
    if (it.key() == "drop_replies") {
      if (!WholeNumber(*it, 0, 1000000, n)) return Fail(error, field, "expected a count from 0 to 1000000");
      out.dropReplies = static_cast<uint32_t>(n);
    } else if (it.key() == "ignore_writes") {
      if (!CodeList(*it, field, out.ignoreWrites, error)) return false;
    } else if (it.key() == "wrong_once") {
      if (!CodeList(*it, field, out.wrongOnce, error)) return false;
    } else if (it.key() == "fail_all") {
      if (!it->is_boolean()) return Fail(error, field, "expected true or false");
      out.failAll = it->get<bool>();
    } else {
      return Fail(error, field, "unknown fault (drop_replies, ignore_writes, wrong_once, fail_all)");
    }
  }
  return true;
}

}  // namespace

bool ParseVcpCode(const json& value, uint8_t& code) {
  int64_t n = -1;
  if (value.is_number_integer()) {
    n = value.get<int64_t>();
  } else if (value.is_string()) {
    const std::string text = value.get<std::string>();
    if (text.empty() || text.size() > 6) return false;
    char* end = nullptr;
    n = std::strtol(text.c_str(), &end, 0);
    if (end == nullptr || *end != '\0') return false;
  } else {
    return false;
  }
  if (n < 0 || n > 0xFF) return false;
  code = static_cast<uint8_t>(n);
  return true;
}

bool ParseMonitorDdcAndHub(const json& entry, const std::string& where, MonitorSpec& m, std::string& error) {
  // A family monitor carries the maker's USB hub; other monitors have none unless the world says so.
  m.hub.present = !m.model.empty();
  int64_t n = 0;
  if (auto it = entry.find("firmware"); it != entry.end()) {
    if (!WholeNumber(*it, 0, 0xFFFF, n)) return Fail(error, where + ".firmware", "must lie between 0 and 65535");
    m.ddc.firmware = static_cast<uint16_t>(n);
  }
  if (auto it = entry.find("hub"); it != entry.end()) {
    if (!it->is_boolean()) return Fail(error, where + ".hub", "expected true or false");
    m.hub.present = it->get<bool>();
  }
  if (auto it = entry.find("hub_version"); it != entry.end()) {
    if (!WholeNumber(*it, 0, 0xFFFFFFFFll, n)) {
      return Fail(error, where + ".hub_version", "must lie between 0 and 4294967295");
    }
    m.hub.version = static_cast<uint32_t>(n);
  }
  auto ddc = entry.find("ddc");
  if (ddc == entry.end()) return true;
  const std::string at = where + ".ddc";
  if (ddc->is_boolean()) {
    m.ddc.enabled = ddc->get<bool>();
    return true;
  }
  if (!ddc->is_object()) return Fail(error, at, "expected true, false or an object");
  for (auto it = ddc->begin(); it != ddc->end(); ++it) {
    const std::string field = at + "." + it.key();
    if (it.key() == "enabled") {
      if (!it->is_boolean()) return Fail(error, field, "expected true or false");
      m.ddc.enabled = it->get<bool>();
    } else if (it.key() == "reply_delay_ms") {
      if (!WholeNumber(*it, 0, 10000, n)) return Fail(error, field, "must lie between 0 and 10000");
      m.ddc.replyDelayMs = static_cast<uint32_t>(n);
    } else if (it.key() == "values") {
      if (!it->is_object()) return Fail(error, field, "expected an object of VCP code: value");
      for (auto v = it->begin(); v != it->end(); ++v) {
        uint8_t code = 0;
        if (!ParseVcpCode(json(v.key()), code)) return Fail(error, field, "\"" + v.key() + "\" is no VCP code");
        if (!WholeNumber(*v, 0, 0xFFFF, n)) return Fail(error, field + "." + v.key(), "must lie between 0 and 65535");
        m.ddc.values[code] = static_cast<uint16_t>(n);
      }
    } else if (it.key() == "faults") {
      if (!ParseFaults(*it, field, m.ddc.faults, error)) return false;
    } else {
      return Fail(error, field, "unknown field (enabled, reply_delay_ms, values, faults)");
    }
  }
  return true;
}

bool ParseWorldDdc(const json& description, World& world, std::string& error) {
  auto it = description.find("ddc_reply_delay_ms");
  if (it == description.end()) return true;
  int64_t n = 0;
  if (!WholeNumber(*it, 0, 10000, n)) return Fail(error, "world.ddc_reply_delay_ms", "must lie between 0 and 10000");
  world.ddcReplyDelayMs = static_cast<uint32_t>(n);
  return true;
}

}  // namespace kalio::sim
