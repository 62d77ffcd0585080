#include "kalio/sim/world.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "kalio/sim/edid_builder.h"
#include "kalio/sim/lighting.h"
#include "kalio/sim/models.h"
#include "world_ddc.h"

namespace kalio::sim {
namespace {

using nlohmann::json;

// Built-in worlds. The default one shows two family monitors side by side.
const char* const kPresets[][2] = {
    {"default", R"({
      "bios_serial": "KPC-7Q2M9X",
      "monitors": [
        {"model": "QA520", "serial": "KAL52000001", "position": [0, 0], "mode": [2560, 1440, 165],
         "primary": true},
        {"model": "QA530U", "serial": "KAL530U0002", "position": [2560, 0], "mode": [3840, 2160, 144]}
      ]})"},
    {"one-monitor", R"({
      "bios_serial": "KPC-7Q2M9X",
      "monitors": [
        {"model": "QA520", "serial": "KAL52000001", "position": [0, 0], "mode": [2560, 1440, 165],
         "primary": true}
      ]})"},
    {"two-monitors", R"({
      "bios_serial": "KPC-7Q2M9X",
      "monitors": [
        {"model": "QA520", "serial": "KAL52000001", "position": [0, 0], "mode": [2560, 1440, 165],
         "primary": true},
        {"model": "QA520", "serial": "KAL52000002", "position": [2560, 0], "mode": [2560, 1440, 165]}
      ]})"},
    {"office-and-family", R"({
      "bios_serial": "KPC-7Q2M9X",
      "monitors": [
        {"name": "OFFICE 24", "serial": "OF24A0001", "manufacturer": "OFC", "product_code": 4660,
         "size_cm": [53, 30], "position": [0, 0], "mode": [1920, 1080, 60], "primary": true,
         "connection": "hdmi"},
        {"model": "QA520Q", "serial": "KAL520Q0003", "position": [1920, 0], "mode": [2560, 1440, 165]}
      ]})"},
    {"lighting-only", R"({
      "bios_serial": "KPC-7Q2M9X",
      "monitors": [
        {"model": "QA520QG", "serial": "KAL520QG004", "position": [0, 0], "mode": [2560, 1440, 165],
         "primary": true}
      ]})"},
};

class Reader {
 public:
  explicit Reader(std::string& error) : error_(error) {}

  bool Fail(const std::string& where, const std::string& what) {
    error_ = where + ": " + what;
    return false;
  }

  bool String(const json& object, const char* key, const std::string& where, std::string& out) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) return Fail(where + "." + key, "expected a text");
    out = it->get<std::string>();
    return true;
  }

  bool Bool(const json& object, const char* key, const std::string& where, bool& out) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_boolean()) return Fail(where + "." + key, "expected true or false");
    out = it->get<bool>();
    return true;
  }

  template <class T>
  bool Integer(const json& object, const char* key, const std::string& where, T& out, int64_t lo,
               int64_t hi) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_number_integer()) return Fail(where + "." + key, "expected a whole number");
    const int64_t v = it->get<int64_t>();
    if (v < lo || v > hi) {
      return Fail(where + "." + key, "must lie between " + std::to_string(lo) + " and " + std::to_string(hi));
    }
    out = static_cast<T>(v);
    return true;
  }

  // A fixed-length array of numbers.
  bool Numbers(const json& object, const char* key, const std::string& where, size_t count,
               const char* shape, std::vector<double>& out) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    bool ok = it->is_array() && it->size() == count;
    for (size_t i = 0; ok && i < count; ++i) ok = (*it)[i].is_number();
    if (!ok) return Fail(where + "." + key, std::string("expected ") + shape);
    out.clear();
    for (const json& v : *it) out.push_back(v.get<double>());
    return true;
  }

 private:
  std::string& error_;
};

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

uint32_t OutputTechnologyOf(const std::string& connection) {
  if (connection == "hdmi") return 5;
  if (connection == "dvi") return 4;
  if (connection == "internal") return 0x80000000;
  return 10;  // "dp"
}

bool ParseMonitor(const json& entry, size_t index, const std::string& folder, MonitorSpec& m,
                  std::string& error) {
  Reader r(error);
  const std::string where = "monitors[" + std::to_string(index) + "]";
  if (!entry.is_object()) return r.Fail(where, "expected an object");
  m.entry = entry;

  if (!r.String(entry, "model", where, m.model)) return false;
  const ModelInfo* model = m.model.empty() ? nullptr : FindModel(m.model);
  if (!m.model.empty() && !model) return r.Fail(where + ".model", "unknown model \"" + m.model + "\"");
  m.name = m.model;
  if (!r.String(entry, "name", where, m.name)) return false;
  if (!r.String(entry, "serial", where, m.serial)) return false;

  if (model) {
    m.width = model->nativeWidth;
    m.height = model->nativeHeight;
    m.refresh = model->maxRefresh;
  } else {
    m.width = 1920;
    m.height = 1080;
  }
  std::vector<double> numbers;
  if (!r.Numbers(entry, "position", where, 2, "[x, y]", numbers)) return false;
  if (!numbers.empty()) {
    m.x = static_cast<int32_t>(numbers[0]);
    m.y = static_cast<int32_t>(numbers[1]);
  }
  numbers.clear();
  if (!r.Numbers(entry, "mode", where, 3, "[width, height, refresh]", numbers)) return false;
  if (!numbers.empty()) {
    if (numbers[0] < 1 || numbers[1] < 1 || numbers[0] > 16384 || numbers[1] > 16384 ||
        numbers[2] <= 0 || numbers[2] > 1000) {
      return r.Fail(where + ".mode", "width, height or refresh out of range");
    }
    m.width = static_cast<uint32_t>(numbers[0]);
    m.height = static_cast<uint32_t>(numbers[1]);
    m.refresh = numbers[2];
  }
  if (!r.Integer(entry, "rotation", where, m.rotation, 1, 4)) return false;
  if (!r.Bool(entry, "primary", where, m.primary)) return false;
  if (!r.Integer(entry, "dpi_step", where, m.dpiStep, -10, 10)) return false;
  if (!r.Integer(entry, "bits_per_pixel", where, m.bitsPerPixel, 1, 64)) return false;
  if (!r.Bool(entry, "active", where, m.active)) return false;
  if (!r.Bool(entry, "attached", where, m.attached)) return false;
  if (!r.Integer(entry, "display", where, m.displayNumber, 1, 99)) return false;
  std::string connection;
  if (!r.String(entry, "connection", where, connection)) return false;
  if (!connection.empty()) {
    if (connection != "dp" && connection != "hdmi" && connection != "dvi" && connection != "internal") {
      return r.Fail(where + ".connection", "expected \"dp\", \"hdmi\", \"dvi\" or \"internal\"");
    }
    m.outputTechnology = OutputTechnologyOf(connection);
  }
  if (!r.String(entry, "hardware_id", where, m.hardwareId)) return false;
  if (!r.String(entry, "device_id", where, m.deviceId)) return false;
  if (!r.String(entry, "driver_value", where, m.driverValue)) return false;
  if (!ParseMonitorDdcAndHub(entry, where, m, error)) return false;

  std::string edidFile;
  if (!r.String(entry, "edid", where, edidFile)) return false;
  if (edidFile == "none") {
    m.edidInRegistry = false;
  } else if (!edidFile.empty()) {
    std::string path = edidFile;
    const bool absolute = path.front() == '/' || path.front() == '\\' ||
                          (path.size() > 1 && path[1] == ':');
    if (!absolute && !folder.empty()) path = folder + "/" + path;
    if (!ReadFile(path, m.edid)) return r.Fail(where + ".edid", "cannot read \"" + path + "\"");
    if (m.edid.empty()) return r.Fail(where + ".edid", "\"" + path + "\" is empty");
  } else {
    if (!model && m.name.empty()) {
      return r.Fail(where, "needs a \"model\", a \"name\" or an \"edid\" file");
    }
    EdidSpec spec;
    if (!r.String(entry, "manufacturer", where, spec.manufacturer)) return false;
    if (spec.manufacturer.size() != 3) return r.Fail(where + ".manufacturer", "expected three letters");
    for (char c : spec.manufacturer) {
      if (c < 'A' || c > 'Z') return r.Fail(where + ".manufacturer", "expected three upper-case letters");
    }
    spec.productCode = model ? model->productCode : 0x0001;
    if (!r.Integer(entry, "product_code", where, spec.productCode, 0, 0xFFFF)) return false;
    spec.serialNumber = static_cast<uint32_t>(0x1000 + index);
    if (!r.Integer(entry, "serial_number", where, spec.serialNumber, 0, 0xFFFFFFFFll)) return false;
    spec.name = m.name;
    spec.serialText = m.serial;
    spec.widthCm = model ? model->widthCm : 53;
    spec.heightCm = model ? model->heightCm : 30;
    numbers.clear();
    if (!r.Numbers(entry, "size_cm", where, 2, "[width, height] in cm", numbers)) return false;
    if (!numbers.empty()) {
      spec.widthCm = static_cast<uint8_t>(std::clamp(numbers[0], 0.0, 255.0));
      spec.heightCm = static_cast<uint8_t>(std::clamp(numbers[1], 0.0, 255.0));
    }
    spec.width = model ? model->nativeWidth : m.width;
    spec.height = model ? model->nativeHeight : m.height;
    spec.refresh = model ? model->maxRefresh : m.refresh;
    m.edid = BuildEdid(spec);
  }
  return true;
}

}  // namespace

bool ParseWorld(const json& description, const std::string& folder, World& out, std::string& error) {
  Reader r(error);
  World world;
  world.folder = folder;
  world.description = description;
  if (!description.is_object()) return r.Fail("world", "expected an object");
  if (!r.String(description, "bios_serial", "world", world.biosSerial)) return false;
  if (!ParseWorldDdc(description, world, error)) return false;
  auto topology = description.find("topology");
  if (topology != description.end()) {
    if (!topology->is_number_unsigned()) return r.Fail("world.topology", "expected a topology id");
    world.topology = topology->get<uint32_t>();
  }
  auto monitors = description.find("monitors");
  if (monitors != description.end()) {
    if (!monitors->is_array()) return r.Fail("monitors", "expected a list");
    for (size_t i = 0; i < monitors->size(); ++i) {
      MonitorSpec monitor;
      if (!ParseMonitor((*monitors)[i], i, folder, monitor, error)) return false;
      world.monitors.push_back(std::move(monitor));
    }
  }
  // Display numbers must name one output each, as Windows' "\\.\DISPLAYn" do.
  for (size_t i = 0; i < world.monitors.size(); ++i) {
    if (world.monitors[i].displayNumber == 0) world.monitors[i].displayNumber = static_cast<int>(i + 1);
  }
  for (size_t i = 0; i < world.monitors.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (world.monitors[i].displayNumber == world.monitors[j].displayNumber) {
        return r.Fail("monitors[" + std::to_string(i) + "].display",
                      "display number " + std::to_string(world.monitors[i].displayNumber) +
                          " is used twice");
      }
    }
  }
  LightingWorld lighting;
  if (!ParseLightingWorld(world, lighting, error)) return false;
  out = std::move(world);
  return true;
}

bool LoadWorldFolder(const std::string& folder, World& out, std::string& error) {
  const std::string file = folder + "/world.json";
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  json description;
  try {
    description = json::parse(text.str());
  } catch (const json::parse_error& e) {
    error = file + ": not valid JSON (byte " + std::to_string(e.byte) + ")";
    return false;
  }
  if (!ParseWorld(description, folder, out, error)) {
    error = file + ": " + error;
    return false;
  }
  return true;
}

std::vector<std::string> PresetNames() {
  std::vector<std::string> names;
  for (const auto& preset : kPresets) names.emplace_back(preset[0]);
  return names;
}

json Preset(const std::string& name) {
  for (const auto& preset : kPresets) {
    if (name == preset[0]) return json::parse(preset[1]);
  }
  return nullptr;
}

World DefaultWorld() {
  World world;
  std::string error;
  ParseWorld(Preset("default"), "", world, error);
  return world;
}

}  // namespace kalio::sim
