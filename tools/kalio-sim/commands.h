#pragma once

// kalio-sim is a set of command areas (the world, DDC/CI, ...), each in a file of its own. An
// area lists its commands and what it adds to every monitor in `kalio-sim show`; main.cpp holds
// the list of areas.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kalio/sim/machine.h"

#include "common/number_arg.h"

namespace kaliosim {

using Json = nlohmann::ordered_json;

struct Options {
  std::string world;  // --world DIR; empty: KALIO_SIM_WORLD, else the default world
  bool json = false;  // --json
};

struct Command {
  const char* name;
  const char* usage;  // the operands and what the command does, for the usage text
  int (*run)(const std::vector<std::string>& operands, const Options& options);
};

// What an area shows of one monitor (world index `monitor`): a JSON section, and the same as
// indented text lines.
struct MonitorSection {
  const char* name;
  Json (*json)(const std::shared_ptr<kalio::sim::Machine>& machine, size_t monitor);
  std::vector<std::string> (*text)(const std::shared_ptr<kalio::sim::Machine>& machine, size_t monitor);
};

struct Area {
  std::vector<Command> commands;
  std::vector<MonitorSection> sections;
};

// Every area of the tool (main.cpp).
const std::vector<Area>& Areas();

// The areas, one function per file.
Area WorldArea();  // commands_world.cpp: init, show
Area DdcArea();    // commands_ddc.cpp: fault, and the DDC/CI and hub sections of show
Area LightingArea();  // commands_lighting.cpp: led, audio, chroma, and the LED section of show

// Shared by the areas.
constexpr int kFailed = 1;
constexpr int kUsage = 2;
int Fail(const std::string& message);
int UsageError(const std::string& message);
// The machine the options name; null (after a message) when its world cannot be read.
std::shared_ptr<kalio::sim::Machine> OpenMachine(const Options& options);
// A monitor index of the machine's world; false (after a message) when there is none.
bool ParseMonitor(const kalio::sim::Machine& machine, const std::string& text, size_t& monitor);
std::string Hex(unsigned value);
void PrintJson(const Json& json);

}  // namespace kaliosim
