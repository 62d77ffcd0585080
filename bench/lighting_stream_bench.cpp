// Streams audio levels to two simulated LED controllers on the real clock, as the program does for
// two monitors with lighting, and prints how many level reports each controller took per second
// against what it can take, and the processor time the whole process used. Then the same with both
// controllers unplugged, where every cycle fails at once.
//   lighting_stream_bench [seconds per run] [report interval ms]   (default 10 s, the controllers' 4 ms)
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "KRGBControl.h"
#include "kalio/sim/machine.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

double ProcessCpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

struct Run {
  std::vector<double> reportsPerSecond;
  std::vector<double> acceptedPerSecond;
  double cpuShare = 0;  // of one core
};

Run Stream(const std::string& fault, double seconds, const std::string& interval) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("kalio-bench-" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(folder);
  {
    std::ofstream world(folder / "world.json");
    world << R"({"monitors": [
      {"model": "QA520", "serial": "B1", "position": [0, 0], "led": {"fault": ")" << fault << '"' << interval << R"(}},
      {"model": "QA530U", "serial": "B2", "position": [2560, 0], "led": {"fault": ")" << fault << '"' << interval << R"(}}],
      "audio": {"peak": 0.6, "channels": [0.6, 0.5]}})";
  }
  std::string error;
  auto machine = kalio::sim::Machine::Open(folder.string(), error);
  if (!machine) {
    std::fprintf(stderr, "lighting_stream_bench: %s\n", error.c_str());
    std::exit(1);
  }
  machine->Install();
  kalio::sim::Lighting& lighting = machine->lighting();

  Run run;
  {
    LedDeviceIndex = 0;
    std::vector<std::unique_ptr<KRGBControl>> controls;
    controls.push_back(std::make_unique<KRGBControl>("QA520"));
    controls.push_back(std::make_unique<KRGBControl>("QA530U"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // settle

    std::vector<uint64_t> before;
    for (size_t c = 0; c < lighting.ControllerCount(); ++c) before.push_back(lighting.Received(c).levelReports);
    const double cpuBefore = ProcessCpuSeconds();
    const auto start = SteadyClock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double elapsed = std::chrono::duration<double>(SteadyClock::now() - start).count();
    run.cpuShare = (ProcessCpuSeconds() - cpuBefore) / elapsed;
    for (size_t c = 0; c < lighting.ControllerCount(); ++c) {
      run.reportsPerSecond.push_back(static_cast<double>(lighting.Received(c).levelReports - before[c]) / elapsed);
      run.acceptedPerSecond.push_back(1000.0 / lighting.ReportInterval(c));
    }
  }
  kalio::platform::Install(nullptr);
  machine.reset();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  const int intervalMs = argc > 2 ? std::atoi(argv[2]) : -1;
  if (!(seconds > 0) || (argc > 2 && (intervalMs < 1 || intervalMs > 1000))) {
    std::fprintf(stderr, "usage: lighting_stream_bench [seconds per run] [report interval ms]\n");
    return 2;
  }
  const std::string interval = intervalMs > 0 ? ", \"report_interval_ms\": " + std::to_string(intervalMs) : "";
  std::printf("two monitors with lighting, %.0f s of streaming per run\n", seconds);

  std::fflush(stdout);
  const Run plugged = Stream("none", seconds, interval);
  std::printf("\ncontrollers plugged in\n");
  const char* names[] = {"QA520", "QA530U"};
  for (size_t c = 0; c < plugged.reportsPerSecond.size(); ++c) {
    const double ratio = plugged.reportsPerSecond[c] / plugged.acceptedPerSecond[c];
    std::printf("  %-7s level reports %.1f/s of %.1f/s accepted: ratio %.3f (goal >= 0.9: %s)\n", names[c],
                plugged.reportsPerSecond[c], plugged.acceptedPerSecond[c], ratio, ratio >= 0.9 ? "met" : "MISSED");
  }
  std::printf("  processor time %.2f %% of one core (goal <= 2 %%: %s)\n", plugged.cpuShare * 100,
              plugged.cpuShare <= 0.02 ? "met" : "MISSED");

  std::fflush(stdout);
  const Run unplugged = Stream("unplugged", seconds, interval);
  std::printf("\ncontrollers unplugged\n");
  std::printf("  processor time %.2f %% of one core (goal <= 0.5 %%: %s)\n", unplugged.cpuShare * 100,
              unplugged.cpuShare <= 0.005 ? "met" : "MISSED");
  return 0;
}
