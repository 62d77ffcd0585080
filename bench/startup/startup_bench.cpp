// Start-up time of KalioCenter, from process start until its main page has loaded, on simulated
// machines whose monitors take the realistic 40 ms to answer a DDC/CI request. The floor is what
// the DDC/CI replies alone cost: the number of requests made times the reply delay.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kReplyDelayMs = 40;
constexpr int kRuns = 5;

struct Run {
  double seconds = 0;
  long peakKiB = 0;
  int requests = 0;
};

std::string Today() {
  char text[16];
  const std::time_t now = std::time(nullptr);
  std::strftime(text, sizeof text, "%Y-%m-%d", std::localtime(&now));
  return text;
}

// Every settings read at start-up leaves one line "<feature>" <code> <value> in the day's log.
int CountRequests(const fs::path& log) {
  std::ifstream in(log);
  const std::regex read(R"(^\[[^\]]+\]  D: "[^"]+" \d+ \d+\r?$)");
  int count = 0;
  for (std::string line; std::getline(in, line);) count += std::regex_match(line, read);
  return count;
}

Run StartOnce(const std::string& program, const fs::path& world, const fs::path& temp) {
  fs::remove_all(temp);
  fs::create_directories(temp);
  int out[2];
  if (pipe(out) != 0) std::exit(1);
  std::fflush(stdout);  // the child must not print our buffered lines again
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    setenv("KALIO_SIM_WORLD", world.c_str(), 1);
    setenv("TMPDIR", temp.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", temp.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_QUICK_BACKEND", "software", 1);
    setenv("KALIO_ANALYTICS_URL", "off", 1);
    setenv("KALIO_QUIT_AFTER_LOAD", "1", 1);
    std::freopen("/dev/null", "w", stderr);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  // The program says when its page had loaded, on the monotonic clock both processes share.
  std::string said;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  Run run;
  std::smatch loaded;
  if (!std::regex_search(said, loaded, std::regex(R"(page loaded at (\d+) ns)"))) {
    std::fprintf(stderr, "KalioCenter did not say when its page had loaded\n");
    std::exit(1);
  }
  const std::chrono::nanoseconds at(std::stoll(loaded[1]));
  run.seconds = std::chrono::duration<double>(at - start.time_since_epoch()).count();
  run.peakKiB = usage.ru_maxrss;
  run.requests = CountRequests(temp / "KalioCenter" / (Today() + "KDCLog.txt"));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "KalioCenter did not end cleanly (status %d)\n", status);
    std::exit(1);
  }
  return run;
}

void Measure(const std::string& program, const std::string& name, const std::string& monitors, const fs::path& base) {
  const fs::path world = base / name;
  fs::create_directories(world);
  std::ofstream(world / "world.json") << "{\"ddc_reply_delay_ms\": " << kReplyDelayMs << ", \"monitors\": [" << monitors
                                      << "]}\n";
  StartOnce(program, world, base / "tmp");  // warm the file cache
  Run best;
  best.seconds = 1e9;
  for (int i = 0; i < kRuns; ++i) {
    const Run run = StartOnce(program, world, base / "tmp");
    if (run.seconds < best.seconds) best = run;
  }
  const double floor = best.requests * kReplyDelayMs / 1000.0;
  std::printf("%-13s start-up %.3f s   floor %.3f s (%d DDC/CI requests x %d ms)   ratio %.2f (goal <= 1.3)   "
              "peak RSS %.1f MiB\n",
              name.c_str(), best.seconds, floor, best.requests, kReplyDelayMs, best.seconds / floor, best.peakKiB / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = argc > 1 ? argv[1] : (fs::path(argv[0]).parent_path() / "KalioCenter").string();
  const fs::path base = fs::temp_directory_path() / ("kalio-startup-bench-" + std::to_string(getpid()));
  std::printf("KalioCenter start-up, best of %d runs, DDC/CI reply delay %d ms\n", kRuns, kReplyDelayMs);
  Measure(program, "one monitor", R"({"model": "QA520", "serial": "KAL52000001", "primary": true})", base);
  Measure(program, "two monitors",
          R"({"model": "QA520", "serial": "KAL52000001", "primary": true},
             {"model": "QA530U", "serial": "KAL530U0002", "position": [2560, 0]})",
          base);
  fs::remove_all(base);
  return 0;
}
