// What each monitor answers over DDC/CI: the standard MCCS features, the family's own codes by
// model, and the capability string that lists them.
#include <algorithm>
#include <cstdio>

#include "kalio/sim/ddc.h"

namespace kalio::sim {
namespace {


constexpr VcpAccess kRO = VcpAccess::ReadOnly;
constexpr VcpAccess kRW = VcpAccess::ReadWrite;
constexpr VcpAccess kWO = VcpAccess::WriteOnly;

std::vector<uint16_t> Range(uint16_t from, uint16_t to) {
  std::vector<uint16_t> values;
  for (uint16_t v = from; v <= to; ++v) values.push_back(v);
  return values;
}

// Features every monitor that speaks DDC/CI answers. Values that follow the desktop mode
// (orientation, frequencies) and the firmware are filled in when read.
std::vector<VcpFeature> StandardFeatures() {
  return {
      {0x04, "Restore Factory Defaults", kWO, 0, 1, {}},
      {0x0B, "Color Temperature Increment", kRO, 50, 0, {}},
      {0x0C, "Color Temperature Request", kRW, 70, 160, {}},
      {0x10, "Brightness", kRW, 80, 100, {}},
      {0x12, "Contrast", kRW, 50, 100, {}},
      {0x14, "Color Temperature", kRW, 5, 11, {1, 4, 5, 6, 8, 11}},
      {0x2B, "Power Indicator", kRW, 2, 2, {1, 2}},
      {0x31, "DDC/CI", kRO, 2, 2, {}},
      {0x33, "Auto Detect", kRW, 2, 2, {1, 2}},
      {0x60, "Input Selection", kRW, 0x0F, 0x12, {0x0F, 0x10, 0x11, 0x12}},
      {0x62, "Speaker Volume", kRW, 50, 100, {}},
      {0x72, "Gamma", kRW, 120, 180, {80, 100, 120, 140, 160, 180}},
      {0x87, "Sharpness", kRW, 50, 100, {}},
      {0x8D, "Audio Mute", kRW, 2, 2, {1, 2}},
      {0x96, "PiP Position", kRW, 0, 0xFFFF, {}},
      {0x97, "PiP Size", kRW, 1, 3, {}},
      {0x9B, "Hue Red", kRW, 50, 100, {}},
      {0x9C, "Hue Yellow", kRW, 50, 100, {}},
      {0x9D, "Hue Green", kRW, 50, 100, {}},
      {0x9E, "Hue Cyan", kRW, 50, 100, {}},
      {0x9F, "Hue Blue", kRW, 50, 100, {}},
      {0xA0, "Hue Magenta", kRW, 50, 100, {}},
      {0xA5, "Window Select", kRW, 0, 2, {0, 1, 2}},
      {0xAA, "Screen Orientation", kRO, 1, 0xFF, {}},
      {0xAC, "Horizontal Frequency", kRO, 0, 0, {}},
      {0xAE, "Vertical Frequency", kRO, 0, 0xFFFF, {}},
      {0xB2, "Flat Panel Sub-Pixel Layout", kRO, 1, 8, {}},
      {0xB6, "Display Technology Type", kRO, 3, 9, {}},
      {0xC0, "Display Usage Time", kRO, 1523, 0xFFFF, {}},
      {0xC6, "Application Enable Key", kRO, 0x5A17, 0xFFFF, {}},
      {0xC8, "Display Controller ID", kRO, 0x2109, 0x0056, {}},
      {0xC9, "Firmware Version", kRO, 0x0100, 0xFFFF, {}},
      {0xCA, "OSD", kRW, 2, 2, {1, 2}},
      {0xCC, "OSD Language", kRW, 2, 0x0A, Range(1, 0x0A)},
      {0xD6, "Power Mode", kRW, 1, 5, {1, 2, 3, 4, 5}},
      {0xDC, "Mode", kRW, 0, 8, Range(0, 8)},
      {0xDF, "VCP Version", kRO, 0x0202, 0xFFFF, {}},
  };
}

enum class FamilyMap { None, A, B, C };

struct ModelDdc {
  const char* model;
  FamilyMap map;
  uint16_t hertzLimiterMax;  // the highest "Hertz Limiter" option
};

const ModelDdc kModels[] = {
    {"QA510", FamilyMap::A, 5},   {"QA520", FamilyMap::B, 5},   {"QA520Q", FamilyMap::B, 4},
    {"QA520QC", FamilyMap::C, 4}, {"QA530Q", FamilyMap::B, 4},  {"QA530U", FamilyMap::C, 3},
};

// The family's own codes on the models whose settings the control centre offers.
void AddFamilyFeatures(const ModelDdc& model, std::vector<VcpFeature>& table) {
  table.push_back({0xE0, "Black Stabilization", kRW, 10, 20, {}});
  if (model.map != FamilyMap::A) table.push_back({0xE1, "Advanced DCR", kRW, 0, 1, {0, 1}});
  table.push_back({0xE2, "Blue Light Filter", kRW, 0, 100, {}});
  table.push_back({0xE3, "Response Time", kRW, 2, 4, Range(0, 4)});
  table.push_back({0xE5, "Hertz Limiter", kRW, 0, model.hertzLimiterMax, Range(0, model.hertzLimiterMax)});
  table.push_back({0xE7, "HDR", kRW, 0, 2, {0, 1, 2}});
  if (model.map == FamilyMap::A) {
    table.push_back({0xE8, "DerarAvar", kRW, 0, 3, Range(0, 3)});
    table.push_back({0xE9, "DudevIdez", kRW, 0, 1, {0, 1}});
    table.push_back({0xEA, "RuvovUder", kRW, 0, 1, {0, 1}});
  } else {
    table.push_back({0xE8, "RedaZI", kRW, 0, 3, Range(0, 3)});
  }
  table.push_back({0xED, model.map == FamilyMap::C ? "FreeSync Premium Pro" : "Adaptive Sync", kRW, 1, 1, {0, 1}});
}

std::string Hex2(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X", value & 0xFF);
  return text;
}

}  // namespace

std::vector<VcpFeature> VcpTableOf(const MonitorSpec& monitor) {
  if (!monitor.ddc.enabled) return {};
  std::vector<VcpFeature> table = StandardFeatures();
  for (const ModelDdc& model : kModels) {
    if (monitor.model == model.model) AddFamilyFeatures(model, table);
  }
  std::sort(table.begin(), table.end(), [](const VcpFeature& a, const VcpFeature& b) { return a.code < b.code; });
  for (VcpFeature& f : table) {
    if (f.code == 0xC9) f.current = monitor.ddc.firmware;
    auto given = monitor.ddc.values.find(f.code);
    if (given != monitor.ddc.values.end()) f.current = given->second;
  }
  return table;
}

std::string CapabilityStringOf(const MonitorSpec& monitor) {
  const std::vector<VcpFeature> table = VcpTableOf(monitor);
  if (table.empty()) return {};
  std::string model = monitor.name.empty() ? monitor.model : monitor.name;
  // The model text sits inside parentheses of its own; keep it from closing them.
  model.erase(std::remove_if(model.begin(), model.end(), [](char c) { return c == '(' || c == ')'; }), model.end());
  std::string vcp;
  for (const VcpFeature& f : table) {
    if (!vcp.empty()) vcp += ' ';
    vcp += Hex2(f.code);
    if (!f.values.empty()) {
      vcp += '(';
      for (size_t i = 0; i < f.values.size(); ++i) vcp += (i ? " " : "") + Hex2(f.values[i]);
      vcp += ')';
    }
  }
  return "(prot(monitor)type(LCD)model(" + model + ")cmds(01 02 03 07 0C E3 F3)vcp(" + vcp + ")mccs_ver(2.2))";
}

}  // namespace kalio::sim
