// The world as a whole: writing a world folder from a preset, and showing the machine.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "commands.h"
#include "kalio/sim/world.h"

namespace kaliosim {
namespace {

namespace fs = std::filesystem;

int Init(const std::vector<std::string>& operands, const Options&) {
  std::string folder, preset = "default";
  for (size_t i = 0; i < operands.size(); ++i) {
    if (operands[i] == "--preset") {
      if (i + 1 >= operands.size()) return UsageError("--preset needs a name");
      preset = operands[++i];
    } else if (folder.empty()) {
      folder = operands[i];
    } else {
      return UsageError("init takes one folder");
    }
  }
  if (folder.empty()) return UsageError("init needs a folder");
  const nlohmann::json description = kalio::sim::Preset(preset);
  if (description.is_null()) {
    std::string names;
    for (const std::string& name : kalio::sim::PresetNames()) names += (names.empty() ? "" : ", ") + name;
    return UsageError("no preset \"" + preset + "\" (there are " + names + ")");
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return Fail("cannot create " + folder + ": " + ec.message());
  const fs::path file = fs::path(folder) / "world.json";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << description.dump(2) << '\n';
    if (!out) return Fail("cannot write " + file.string());
  }
  // A fresh world starts without what programs changed on an earlier one.
  size_t cleared = 0;
  const fs::path state = fs::path(folder) / "state";
  if (fs::is_directory(state, ec)) {
    for (const auto& entry : fs::directory_iterator(state, ec)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) {
        cleared += fs::remove(entry.path(), ec) ? 1 : 0;
      }
    }
  }
  std::printf("wrote %s (preset %s)%s\n", file.string().c_str(), preset.c_str(),
              cleared ? ", cleared the earlier state" : "");
  std::printf("run programs on it with KALIO_SIM_WORLD=%s\n", folder.c_str());
  return 0;
}

Json MonitorJson(const std::shared_ptr<kalio::sim::Machine>& machine, size_t i) {
  const kalio::sim::MonitorSpec& m = machine->world().monitors[i];
  const kalio::sim::Machine::Mode mode = machine->CurrentMode(i);
  Json j{{"index", i},
         {"display", m.displayNumber},
         {"model", m.model},
         {"name", m.name},
         {"serial", m.serial},
         {"position", {m.x, m.y}},
         {"mode", {mode.width, mode.height, mode.refresh}},
         {"rotation", mode.rotation},
         {"active", m.active},
         {"attached", m.attached}};
  for (const Area& area : Areas()) {
    for (const MonitorSection& section : area.sections) j[section.name] = section.json(machine, i);
  }
  return j;
}

int Show(const std::vector<std::string>& operands, const Options& options) {
  if (!operands.empty()) return UsageError("show takes no operands");
  auto machine = OpenMachine(options);
  if (!machine) return kFailed;
  const kalio::sim::World& world = machine->world();
  if (options.json) {
    Json monitors = Json::array();
    for (size_t i = 0; i < world.monitors.size(); ++i) monitors.push_back(MonitorJson(machine, i));
    PrintJson(Json{{"folder", world.folder},
                   {"bios_serial", world.biosSerial},
                   {"topology", machine->Topology()},
                   {"monitors", monitors}});
    return 0;
  }
  std::printf("world: %s\n", world.folder.empty() ? "(built in, not kept)" : world.folder.c_str());
  std::printf("BIOS serial: %s, topology %u\n", world.biosSerial.empty() ? "(none)" : world.biosSerial.c_str(),
              machine->Topology());
  for (size_t i = 0; i < world.monitors.size(); ++i) {
    const kalio::sim::MonitorSpec& m = world.monitors[i];
    const kalio::sim::Machine::Mode mode = machine->CurrentMode(i);
    std::printf("\nmonitor %zu: %s \"%s\", serial %s, \\\\.\\DISPLAY%d at %d,%d, %ux%u@%g%s%s\n", i,
                m.model.empty() ? "(not of the family)" : m.model.c_str(), m.name.c_str(),
                m.serial.empty() ? "(none)" : m.serial.c_str(), m.displayNumber, m.x, m.y, mode.width, mode.height,
                mode.refresh, m.primary ? ", primary" : "",
                !m.attached ? ", unplugged" : !m.active ? ", off the desktop" : "");
    for (const Area& area : Areas()) {
      for (const MonitorSection& section : area.sections) {
        for (const std::string& line : section.text(machine, i)) std::printf("  %s\n", line.c_str());
      }
    }
  }
  if (world.monitors.empty()) std::printf("no monitors\n");
  return 0;
}

}  // namespace

Area WorldArea() {
  return Area{{
                  {"init", "DIR [--preset NAME]  write a world folder from a preset (default: default)", Init},
                  {"show", "                     the machine: monitors, their DDC/CI, hubs and faults", Show},
              },
              {}};
}

}  // namespace kaliosim
