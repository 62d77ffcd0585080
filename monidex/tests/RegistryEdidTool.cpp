// monidex-test-registry-edid put FILE | remove
// Gives the machine's first monitor the EDID in FILE where the display code reads it from the
// registry, or removes it again. Lets a person or a test watch the tools pick an EDID up on a
// machine (a Wine prefix) whose monitor has none.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kalio/platform/platform.h"
#include "kalio/platform/text.h"
#include "kalio/testing/monitor_registry_edid.h"
#include "kalio/testing/real_machine.h"

namespace kp = kalio::platform;

namespace {

// The device id of the first monitor on the desktop; empty when there is none.
std::wstring FirstMonitorDeviceId() {
  kp::DisplayDevice adapter;
  for (uint32_t a = 0; kp::Displays().EnumDevice(L"", a, adapter); ++a) {
    kp::DisplayDevice monitor;
    for (uint32_t m = 0; kp::Displays().EnumDevice(adapter.deviceName, m, monitor); ++m) {
      if (monitor.stateFlags & (kp::kDisplayDeviceActive | kp::kDisplayDeviceAttached)) return monitor.deviceId;
    }
  }
  return {};
}

int Usage() {
  std::fprintf(stderr, "usage: monidex-test-registry-edid put FILE | remove\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (!((command == "put" && argc == 3) || (command == "remove" && argc == 2))) return Usage();

  kalio::testing::RealMachine machine;
  const std::wstring deviceId = FirstMonitorDeviceId();
  if (deviceId.empty()) {
    std::fprintf(stderr, "monidex-test-registry-edid: no monitor on the desktop\n");
    return 1;
  }
  kalio::testing::MonitorRegistryEdid entry(kp::SystemRegistry(), deviceId);
  if (!entry.usable()) {
    std::fprintf(stderr, "monidex-test-registry-edid: no registry place for %s\n", kp::WideToUtf8(deviceId).c_str());
    return 1;
  }
  // Removing leaves nothing behind (not even an instance made for the occasion).
  if (command == "remove") return entry.RemoveEdid() ? 0 : 1;

  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "monidex-test-registry-edid: cannot read %s\n", argv[2]);
    return 1;
  }
  const std::vector<uint8_t> edid((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The base block is 128 bytes and every extension another 128.
  if (edid.empty() || edid.size() % 128 != 0) {
    std::fprintf(stderr, "monidex-test-registry-edid: %s is not an EDID (%zu bytes)\n", argv[2], edid.size());
    return 1;
  }
  entry.KeepChanges();
  if (!entry.PutEdid(edid)) {
    std::fprintf(stderr, "monidex-test-registry-edid: cannot write %s\\Device Parameters\\EDID\n",
                 kp::WideToUtf8(entry.instanceKey()).c_str());
    return 1;
  }
  std::printf("%s\\Device Parameters\\EDID: %zu bytes\n", kp::WideToUtf8(entry.instanceKey()).c_str(), edid.size());
  return 0;
}
