// kalio-sim: make, inspect and break the simulated machine.
//
//   kalio-sim [--world DIR] [--json] COMMAND [OPERANDS]
//
// Without --world the tool acts on the world KALIO_SIM_WORLD names, else on the built-in default
// world, exactly as the programs do. Exit status: 0 done, 1 failed, 2 bad usage.
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "commands.h"
#include "kalio/platform/platform.h"

namespace kaliosim {

const std::vector<Area>& Areas() {
  // One line per area; a new area adds its own.
  static const std::vector<Area> areas = {
      WorldArea(),
      DdcArea(),
      LightingArea(),
  };
  return areas;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "kalio-sim: %s\n", message.c_str());
  return kFailed;
}

void PrintUsage(std::FILE* to) {
  std::fprintf(to, "usage: kalio-sim [--world DIR] [--json] COMMAND [OPERANDS]\n");
  for (const Area& area : Areas()) {
    for (const Command& c : area.commands) std::fprintf(to, "  %-8s %s\n", c.name, c.usage);
  }
  std::fprintf(to, "N is a monitor's index in the world's \"monitors\" list.\n");
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "kalio-sim: %s\n", message.c_str());
  PrintUsage(stderr);
  return kUsage;
}

std::shared_ptr<kalio::sim::Machine> OpenMachine(const Options& options) {
  if (!options.world.empty()) {
    std::string error;
    auto machine = kalio::sim::Machine::Open(options.world, error);
    if (!machine) Fail(error);
    return machine;
  }
  const std::string error = kalio::platform::DefaultBackendError();
  if (!error.empty()) {
    Fail(error);
    return nullptr;
  }
  return kalio::sim::ActiveMachine();
}

bool ParseMonitor(const kalio::sim::Machine& machine, const std::string& text, size_t& monitor) {
  const size_t count = machine.world().monitors.size();
  long n = 0;
  if (!ParseNumber(text, 0, 1000, n) || static_cast<size_t>(n) >= count) {
    Fail("there is no monitor \"" + text + "\" (the world has " + std::to_string(count) + ")");
    return false;
  }
  monitor = static_cast<size_t>(n);
  return true;
}

std::string Hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

void PrintJson(const Json& json) {
  std::cout << json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

}  // namespace kaliosim

int main(int argc, char** argv) {
  using namespace kaliosim;
  Options options;
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--json") {
      options.json = true;
    } else if (arg == "--world") {
      if (i + 1 >= argc) return UsageError("--world needs a folder");
      options.world = argv[++i];
    } else if (arg == "-h" || arg == "--help") {
      PrintUsage(stdout);
      return 0;
    } else {
      words.push_back(arg);
    }
  }
  if (words.empty()) return UsageError("no command");
  const std::vector<std::string> operands(words.begin() + 1, words.end());
  for (const Area& area : Areas()) {
    for (const Command& c : area.commands) {
      if (words[0] == c.name) return c.run(operands, options);
    }
  }
  return UsageError("unknown command \"" + words[0] + "\"");
}
