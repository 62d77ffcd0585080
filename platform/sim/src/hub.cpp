// The scaler behind a simulated monitor's USB hub. Its state lives in the machine's "hubs"
// section so every process on the world, and `kalio-sim show`, sees what a client wrote.
#include "kalio/sim/hub.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kalio/sim/ddc.h"
#include "kalio/sim/machine.h"

namespace kalio::sim {
namespace {

using nlohmann::json;

constexpr int kMatrixModes = 5;
constexpr int kMaxGridSide = 64;
constexpr int kMaxLevel = 1023;
constexpr int kPatternKinds = 5;
constexpr double kMaxGain = 4.0;
constexpr size_t kEdidBlock = 128;

bool InRange(int value, int lo, int hi) { return value >= lo && value <= hi; }

// Factory matrices: how the wide-gamut panel is mapped onto each colour space.
const double kFactoryMatrices[kMatrixModes][9] = {
    {0.8225, 0.1774, 0.0001, 0.0332, 0.9669, 0.0000, 0.0171, 0.0724, 0.9108},  // sRGB
    {0.9476, 0.0524, 0.0000, 0.0331, 0.9669, 0.0000, 0.0170, 0.0723, 0.9107},  // AdobeRGB
    {0.9700, 0.0300, 0.0000, 0.0100, 0.9900, 0.0000, 0.0000, 0.0100, 0.9900},  // DCI-P3
    {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0},                             // BT.2020
    {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0},                             // native
};

json TimeToJson(const std::tm& t) {
  return json::array({t.tm_sec, t.tm_min, t.tm_hour, t.tm_mday, t.tm_mon, t.tm_year, t.tm_wday, t.tm_yday, t.tm_isdst});
}

bool TimeFromJson(const json& j, std::tm& t) {
  if (!j.is_array() || j.size() != 9) return false;
  for (const json& v : j) {
    if (!v.is_number_integer()) return false;
  }
  t = std::tm{};
  t.tm_sec = j[0].get<int>();
  t.tm_min = j[1].get<int>();
  t.tm_hour = j[2].get<int>();
  t.tm_mday = j[3].get<int>();
  t.tm_mon = j[4].get<int>();
  t.tm_year = j[5].get<int>();
  t.tm_wday = j[6].get<int>();
  t.tm_yday = j[7].get<int>();
  t.tm_isdst = j[8].get<int>();
  return true;
}

bool Bytes(const json& j, std::vector<uint8_t>& out) {
  if (!j.is_array()) return false;
  std::vector<uint8_t> bytes;
  bytes.reserve(j.size());
  for (const json& v : j) {
    if (!v.is_number_unsigned() || v.get<uint64_t>() > 0xFF) return false;
    bytes.push_back(static_cast<uint8_t>(v.get<uint64_t>()));
  }
  out = std::move(bytes);
  return true;
}

json& Object(json& parent, const std::string& key) {
  json& child = parent[key];
  if (!child.is_object()) child = json::object();
  return child;
}

// State files may be edited by hand: read only what is well formed.
bool BoolAt(const json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_boolean() && it->get<bool>();
}

int IntAt(const json& object, const char* key, int otherwise) {
  auto it = object.find(key);
  return it != object.end() && it->is_number_integer() ? it->get<int>() : otherwise;
}

// The points of a grid given as [columns, rows]; 0 when it is not one.
size_t GridPoints(const json& grid) {
  if (!grid.is_array() || grid.size() != 2 || !grid[0].is_number_integer() || !grid[1].is_number_integer()) return 0;
  const int64_t columns = grid[0].get<int64_t>(), rows = grid[1].get<int64_t>();
  if (columns < 1 || rows < 1 || columns > 64 || rows > 64) return 0;
  return static_cast<size_t>(columns * rows);
}

bool Refuse(const char* what, const std::string& why) {
  std::fprintf(stderr, "kalio-sim hub: %s refused: %s\n", what, why.c_str());
  return false;
}

}  // namespace

std::vector<uint8_t> FactoryGammaTable(bool post, int color, int preset, int format) {
  const size_t entries = format == 1 ? 1024 : 256;
  const double gamma = 1.8 + 0.2 * std::clamp(preset, 0, MonitorHub::kGammaPresets - 1);
  // A post table only trims the white point; red and blue a touch below green.
  const double trim[3] = {0.985, 1.0, 0.97};
  std::vector<uint8_t> table;
  table.reserve(entries * 2);
  for (size_t i = 0; i < entries; ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(entries - 1);
    const double y = post ? x * trim[std::clamp(color, 0, 2)] : std::pow(x, gamma);
    const auto value = static_cast<uint16_t>(std::lround(y * 4095.0));
    table.push_back(static_cast<uint8_t>(value >> 8));
    table.push_back(static_cast<uint8_t>(value & 0xFF));
  }
  return table;
}

MonitorHub::MonitorHub(std::shared_ptr<Machine> machine, size_t monitor)
    : machine_(std::move(machine)), monitor_(monitor) {}

std::string MonitorHub::StateKey() const {
  return std::to_string(machine_->world().monitors.at(monitor_).displayNumber);
}

bool MonitorHub::Present() const {
  const MonitorSpec& m = machine_->world().monitors.at(monitor_);
  return m.hub.present && m.attached;
}

std::string MonitorHub::SerialNumber() const { return machine_->world().monitors.at(monitor_).serial; }

json MonitorHub::Scaler() {
  json scaler = machine_->state().Read("hubs").value(StateKey(), json::object());
  return scaler.is_object() ? scaler : json::object();
}

// One request over the hub: it takes the reply time and gets no answer while the monitor fails
// everything.
bool MonitorHub::Request(const char* what) {
  if (!Present()) return false;
  const std::chrono::milliseconds delay = machine_->DdcReplyDelay(monitor_);
  if (delay.count() > 0) machine_->clock()->SleepFor(delay);
  if (MonitorDdc(machine_, monitor_).Faults().failAll) {
    std::fprintf(stderr, "kalio-sim hub: %s: no answer from the scaler\n", what);
    return false;
  }
  return true;
}

// A request that changes the scaler; needs the device open. `change` returns false to refuse
// (and then leaves the state as it was).
bool MonitorHub::Change(const char* what, const std::function<bool(json&)>& change) {
  if (!Request(what)) return false;
  bool done = false;
  machine_->state().Update("hubs", [&](json& hubs) {
    json scaler = hubs.value(StateKey(), json::object());
    if (!scaler.is_object()) scaler = json::object();
    if (!BoolAt(scaler, "open")) {
      Refuse(what, "the device is not open");
      return;
    }
    done = change(scaler);
    if (done) hubs[StateKey()] = scaler;
  });
  return done;
}

bool MonitorHub::Open() {
  if (!Request("open")) return false;
  machine_->state().Update("hubs", [&](json& hubs) { Object(hubs, StateKey())["open"] = true; });
  return true;
}

bool MonitorHub::Close() {
  return Change("close", [](json& s) {
    s["open"] = false;
    return true;
  });
}

bool MonitorHub::IsOpen() { return Present() && BoolAt(Scaler(), "open"); }

bool MonitorHub::IsConnected() { return Request("connection check"); }

uint32_t MonitorHub::Version() {
  if (!Request("version")) return 0;
  return machine_->world().monitors.at(monitor_).hub.version;
}

bool MonitorHub::ReadSerialNumber(std::string& out) {
  if (!Request("serial number") || !IsOpen()) return false;
  out = SerialNumber();
  return true;
}

bool MonitorHub::ReadEdid(int offset, std::vector<uint8_t>& out) {
  if (!Request("EDID") || !IsOpen()) return false;
  const std::vector<uint8_t>& edid = machine_->world().monitors.at(monitor_).edid;
  if (offset < 0 || static_cast<size_t>(offset) >= edid.size()) {
    return Refuse("EDID", "offset " + std::to_string(offset) + " lies outside the " + std::to_string(edid.size()) +
                              " EDID bytes");
  }
  const size_t end = std::min(edid.size(), static_cast<size_t>(offset) + kEdidBlock);
  out.assign(edid.begin() + offset, edid.begin() + static_cast<std::ptrdiff_t>(end));
  return true;
}

bool MonitorHub::StartCalibration(int mode) {
  return Change("calibration start", [&](json& s) {
    s["calibration"] = {{"active", true}, {"mode", mode}};
    return true;
  });
}

bool MonitorHub::EndCalibration() {
  return Change("calibration end", [&](json& s) {
    json& c = Object(s, "calibration");
    if (!BoolAt(c, "active")) return Refuse("calibration end", "no calibration is running");
    c["active"] = false;
    return true;
  });
}

bool MonitorHub::EnterCalibration(int colorSpace, int enter) {
  if (!InRange(colorSpace, 0, kColorSpaces - 1)) return Refuse("enter calibration", "no colour space " + std::to_string(colorSpace));
  return Change("enter calibration", [&](json& s) {
    s["entered"] = {{"color_space", colorSpace}, {"on", enter != 0}};
    return true;
  });
}

bool MonitorHub::InitOrApplyColorSpace(int op, int colorSpace) {
  if (!InRange(colorSpace, 0, kColorSpaces - 1)) return Refuse("colour space", "no colour space " + std::to_string(colorSpace));
  if (op != 0 && op != 1) return Refuse("colour space", "no operation " + std::to_string(op));
  return Change("colour space", [&](json& s) {
    const std::string key = std::to_string(colorSpace);
    if (op == 0) {
      Object(s, "color_spaces").erase(key);
      for (const char* tables : {"pre_gamma", "post_gamma"}) {
        json& written = Object(s, tables);
        for (auto it = written.begin(); it != written.end();) {
          it = it->is_object() && IntAt(*it, "color_space", -1) == colorSpace ? written.erase(it) : std::next(it);
        }
      }
    } else {
      s["active_color_space"] = colorSpace;
    }
    return true;
  });
}

bool MonitorHub::CalibrationTime(int colorSpace, std::tm& out) {
  if (!Request("calibration time") || !IsOpen()) return false;
  const json scaler = Scaler();
  const json spaces = scaler.value("color_spaces", json::object());
  const json space = spaces.is_object() ? spaces.value(std::to_string(colorSpace), json::object()) : json::object();
  if (!space.is_object() || !TimeFromJson(space.value("time", json()), out)) {
    return Refuse("calibration time", "colour space " + std::to_string(colorSpace) + " holds no time stamp");
  }
  return true;
}

bool MonitorHub::SetCalibrationTime(int colorSpace, const std::tm& time, int flag) {
  if (!InRange(colorSpace, 0, kColorSpaces - 1)) return Refuse("calibration time", "no colour space " + std::to_string(colorSpace));
  return Change("calibration time", [&](json& s) {
    json& space = Object(Object(s, "color_spaces"), std::to_string(colorSpace));
    space["time"] = TimeToJson(time);
    space["flag"] = flag;
    return true;
  });
}

bool MonitorHub::PreGamma(int preset, int format, std::vector<uint8_t>& out) {
  if (!InRange(preset, 0, kGammaPresets - 1)) return Refuse("pre-gamma", "no gamma preset " + std::to_string(preset));
  if (!Request("pre-gamma") || !IsOpen()) return false;
  const json written = Scaler().value("pre_gamma", json::object());
  const json table = written.is_object() ? written.value(std::to_string(preset), json()) : json();
  if (!table.is_object() || !Bytes(table.value("table", json()), out)) out = FactoryGammaTable(false, 0, preset, format);
  return true;
}

bool MonitorHub::WritePreGamma(int preset, int colorSpace, const std::vector<uint8_t>& table) {
  if (!InRange(preset, 0, kGammaPresets - 1)) return Refuse("pre-gamma write", "no gamma preset " + std::to_string(preset));
  if (!InRange(colorSpace, 0, kColorSpaces - 1)) return Refuse("pre-gamma write", "no colour space " + std::to_string(colorSpace));
  if (table.empty() || table.size() % 2 != 0) return Refuse("pre-gamma write", "a table needs two bytes per entry");
  return Change("pre-gamma write", [&](json& s) {
    Object(s, "pre_gamma")[std::to_string(preset)] = {{"color_space", colorSpace}, {"table", table}};
    return true;
  });
}

bool MonitorHub::PostGamma(int color, int preset, int format, std::vector<uint8_t>& out) {
  if (!InRange(color, 0, 2)) return Refuse("post-gamma", "no colour " + std::to_string(color));
  if (!InRange(preset, 0, kGammaPresets - 1)) return Refuse("post-gamma", "no gamma preset " + std::to_string(preset));
  if (!Request("post-gamma") || !IsOpen()) return false;
  const json written = Scaler().value("post_gamma", json::object());
  const std::string key = std::to_string(preset) + "/" + std::to_string(color);
  const json table = written.is_object() ? written.value(key, json()) : json();
  if (!table.is_object() || !Bytes(table.value("table", json()), out)) out = FactoryGammaTable(true, color, preset, format);
  return true;
}

bool MonitorHub::WritePostGamma(int preset, int colorSpace, int color, const std::vector<uint8_t>& table) {
  if (!InRange(color, 0, 2)) return Refuse("post-gamma write", "no colour " + std::to_string(color));
  if (!InRange(preset, 0, kGammaPresets - 1)) return Refuse("post-gamma write", "no gamma preset " + std::to_string(preset));
  if (!InRange(colorSpace, 0, kColorSpaces - 1)) return Refuse("post-gamma write", "no colour space " + std::to_string(colorSpace));
  if (table.empty() || table.size() % 2 != 0) return Refuse("post-gamma write", "a table needs two bytes per entry");
  return Change("post-gamma write", [&](json& s) {
    Object(s, "post_gamma")[std::to_string(preset) + "/" + std::to_string(color)] = {{"color_space", colorSpace},
                                                                                     {"table", table}};
    return true;
  });
}

bool MonitorHub::Matrix(int mode, int kind, std::vector<double>& out) {
  if (!InRange(mode, 0, kMatrixModes - 1)) return Refuse("matrix", "no colour mode " + std::to_string(mode));
  if (kind != 0 && kind != 1) return Refuse("matrix", "no matrix kind " + std::to_string(kind));
  if (!Request("matrix") || !IsOpen()) return false;
  out.assign(std::begin(kFactoryMatrices[mode]), std::end(kFactoryMatrices[mode]));
  if (kind == 1) {
    const json user = Scaler().value("user_matrices", json::object());
    const json written = user.is_object() ? user.value(std::to_string(mode), json()) : json();
    if (written.is_array() && written.size() == 9 &&
        std::all_of(written.begin(), written.end(), [](const json& v) { return v.is_number(); })) {
      out = written.get<std::vector<double>>();
    }
  }
  return true;
}

bool MonitorHub::WriteMatrix(int mode, const std::vector<std::vector<double>>& rows) {
  if (!InRange(mode, 0, kMatrixModes - 1)) return Refuse("matrix write", "no colour mode " + std::to_string(mode));
  std::vector<double> flat;
  bool ok = rows.size() == 3;
  for (const auto& row : rows) {
    ok = ok && row.size() == 3;
    for (double v : row) {
      ok = ok && std::isfinite(v);
      flat.push_back(v);
    }
  }
  if (!ok) return Refuse("matrix write", "a matrix needs 3 rows of 3 finite numbers");
  return Change("matrix write", [&](json& s) {
    Object(s, "user_matrices")[std::to_string(mode)] = flat;
    return true;
  });
}

bool MonitorHub::UniformityStart(int mode) {
  return Change("uniformity start", [&](json& s) {
    json& u = Object(s, "uniformity");
    u["active"] = true;
    u["mode"] = mode;
    return true;
  });
}

bool MonitorHub::UniformityGrid(int columns, int rows) {
  if (!InRange(columns, 2, kMaxGridSide) || !InRange(rows, 2, kMaxGridSide)) {
    return Refuse("uniformity grid", "a grid has 2 to 64 points on each side");
  }
  return Change("uniformity grid", [&](json& s) {
    json& u = Object(s, "uniformity");
    u["grid"] = {columns, rows};
    const std::vector<double> unity(static_cast<size_t>(columns * rows), 1.0);
    u["gains"] = {{"red", unity}, {"green", unity}, {"blue", unity}};
    return true;
  });
}

bool MonitorHub::WriteUniformityGains(const std::vector<double>& red, const std::vector<double>& green,
                                      const std::vector<double>& blue, int offset, int count) {
  if (offset < 0 || count < 1) return Refuse("uniformity gains", "offset and count must be positive");
  const size_t n = static_cast<size_t>(count);
  if (red.size() < n || green.size() < n || blue.size() < n) {
    return Refuse("uniformity gains", "each colour needs " + std::to_string(count) + " gains");
  }
  for (const auto* gains : {&red, &green, &blue}) {
    for (size_t i = 0; i < n; ++i) {
      if (!std::isfinite((*gains)[i]) || (*gains)[i] < 0 || (*gains)[i] > kMaxGain) {
        return Refuse("uniformity gains", "gains lie between 0 and 4");
      }
    }
  }
  return Change("uniformity gains", [&](json& s) {
    json& u = Object(s, "uniformity");
    const size_t points = GridPoints(u.value("grid", json()));
    if (points == 0) return Refuse("uniformity gains", "no grid size was sent");
    if (static_cast<size_t>(offset) + n > points) {
      return Refuse("uniformity gains", "points " + std::to_string(offset) + ".." + std::to_string(offset + count - 1) +
                                            " lie outside the grid of " + std::to_string(points));
    }
    json& gains = Object(u, "gains");
    const char* names[3] = {"red", "green", "blue"};
    const std::vector<double>* sources[3] = {&red, &green, &blue};
    for (int c = 0; c < 3; ++c) {
      json& list = gains[names[c]];
      if (!list.is_array() || list.size() != points) list = std::vector<double>(points, 1.0);
      for (size_t i = 0; i < n; ++i) list[static_cast<size_t>(offset) + i] = (*sources[c])[i];
    }
    return true;
  });
}

bool MonitorHub::UniformitySave(int slot) {
  if (!InRange(slot, 0, kColorSpaces - 1)) return Refuse("uniformity save", "no slot " + std::to_string(slot));
  return Change("uniformity save", [&](json& s) {
    json& u = Object(s, "uniformity");
    if (GridPoints(u.value("grid", json())) == 0) return Refuse("uniformity save", "no grid to save");
    Object(u, "saved")[std::to_string(slot)] = {{"grid", u["grid"]}, {"gains", u.value("gains", json::object())}};
    return true;
  });
}

bool MonitorHub::UniformityOnOff(int slot, bool on, int mode) {
  if (!InRange(slot, 0, kColorSpaces - 1)) return Refuse("uniformity switch", "no slot " + std::to_string(slot));
  return Change("uniformity switch", [&](json& s) {
    Object(Object(s, "uniformity"), "enabled")[std::to_string(slot)] = {{"on", on}, {"mode", mode}};
    return true;
  });
}

bool MonitorHub::ShowPattern(int red, int green, int blue, int kind) {
  if (!InRange(red, 0, kMaxLevel) || !InRange(green, 0, kMaxLevel) || !InRange(blue, 0, kMaxLevel)) {
    return Refuse("test pattern", "colour levels lie between 0 and 1023");
  }
  if (!InRange(kind, 0, kPatternKinds - 1)) return Refuse("test pattern", "no pattern kind " + std::to_string(kind));
  return Change("test pattern", [&](json& s) {
    s["pattern"] = {{"kind", kind}, {"red", red}, {"green", green}, {"blue", blue}};
    return true;
  });
}

bool MonitorHub::SetOsdLock(bool locked, int mode) {
  return Change("OSD lock", [&](json& s) {
    s["osd_lock"] = {{"locked", locked}, {"mode", mode}};
    return true;
  });
}

json MonitorHub::Snapshot() {
  json snapshot = Scaler();
  snapshot["present"] = Present();
  return snapshot;
}

}  // namespace kalio::sim
