// Monidex on the machine's own displays, through the real Windows calls (under Wine in CI).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "kalio/platform/platform.h"
#include "kalio/platform/text.h"
#include "kalio/testing/monitor_registry_edid.h"
#include "kalio/testing/real_machine.h"
#include "monidex/Monidex.h"

namespace kp = kalio::platform;
using kalio::testing::MonitorRegistryEdid;

namespace {

// A real monitor's EDID from the corpus, with a name and a serial-number text.
constexpr const char* kEdidFile = KALIO_EDID_CORPUS "/blobs/c73bdbdfabeb.bin";

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::wstring SwapCase(std::wstring text) {
  for (wchar_t& c : text) {
    if (c >= L'A' && c <= L'Z') {
      c = static_cast<wchar_t>(c - L'A' + L'a');
    } else if (c >= L'a' && c <= L'z') {
      c = static_cast<wchar_t>(c - L'a' + L'A');
    }
  }
  return text;
}

struct ActiveMonitor {
  std::wstring adapterName;
  std::wstring deviceId;
};

std::vector<ActiveMonitor> ActiveMonitors() {
  std::vector<ActiveMonitor> found;
  kp::DisplayDevice adapter;
  for (uint32_t a = 0; kp::Displays().EnumDevice(L"", a, adapter); ++a) {
    kp::DisplayDevice monitor;
    for (uint32_t m = 0; kp::Displays().EnumDevice(adapter.deviceName, m, monitor); ++m) {
      if (monitor.stateFlags & (kp::kDisplayDeviceActive | kp::kDisplayDeviceAttached)) {
        found.push_back({adapter.deviceName, monitor.deviceId});
      }
    }
  }
  return found;
}

class MonidexOnWindows : public ::testing::Test {
 protected:
  kalio::testing::RealMachine machine;

  std::vector<DisplayInfoWin> Obtain(Monidex& monidex) {
    std::vector<DisplayInfoWin> infos;
    EXPECT_TRUE(monidex.ObtainDisplayInfo(infos));
    return infos;
  }

  std::wstring BiosSerial() {
    std::wstring serial;
    if (!kp::Management().BiosSerialNumber(serial)) serial.clear();
    return serial;
  }
};

TEST_F(MonidexOnWindows, ListsTheMachinesMonitorsWithTheirPlaceAndTheTopology) {
  const auto monitors = ActiveMonitors();
  ASSERT_FALSE(monitors.empty());
  Monidex monidex;
  const auto infos = Obtain(monidex);
  ASSERT_EQ(infos.size(), monitors.size());

  uint32_t numPaths = 0, numModes = 0;
  ASSERT_EQ(kp::DisplayConfiguration().GetBufferSizes(kp::kQdcDatabaseCurrent, numPaths, numModes), 0);
  std::vector<kp::ConfigPath> paths(numPaths);
  std::vector<kp::ConfigMode> modes(numModes);
  uint32_t topology = 0;
  ASSERT_EQ(kp::DisplayConfiguration().Query(kp::kQdcDatabaseCurrent, paths, modes, topology), 0);
  EXPECT_EQ(monidex.GetTopology(), static_cast<Topology>(topology));
  EXPECT_FALSE(TopologyName(monidex.GetTopology()).empty());

  for (size_t i = 0; i < infos.size(); ++i) {
    const DisplayInfoWin& info = infos[i];
    SCOPED_TRACE(kp::WideToUtf8(info.deviceName));
    EXPECT_EQ(info.deviceName, monitors[i].adapterName);
    kp::DisplaySettings settings;
    ASSERT_TRUE(kp::Displays().RegistrySettings(info.deviceName, settings));
    EXPECT_EQ(info.width, static_cast<int>(settings.pelsWidth));
    EXPECT_EQ(info.height, static_cast<int>(settings.pelsHeight));
    EXPECT_EQ(info.bitsPerPixel, static_cast<int>(settings.bitsPerPel));
    EXPECT_GT(info.refreshRate, 0.0);
    EXPECT_EQ(info.rotation, 1);
    EXPECT_EQ(info.id, info.modelName + L"_" + info.serialNumber);
  }
  EXPECT_EQ(std::count_if(infos.begin(), infos.end(), [](const DisplayInfoWin& d) { return d.isPrimary; }), 1);
}

TEST_F(MonidexOnWindows, ReadsTheEdidWhereTheMonitorsDeviceIdPointsInTheRegistry) {
  const auto monitors = ActiveMonitors();
  ASSERT_FALSE(monitors.empty());
  const std::vector<uint8_t> edid = ReadFile(kEdidFile);
  ASSERT_EQ(edid.size(), 256u);
  const std::wstring biosSerial = BiosSerial();
  {
    MonitorRegistryEdid entry(kp::SystemRegistry(), monitors[0].deviceId);
    ASSERT_TRUE(entry.usable()) << kp::WideToUtf8(monitors[0].deviceId);
    ASSERT_TRUE(entry.PutEdid(edid));

    Monidex monidex;
    auto infos = Obtain(monidex);
    ASSERT_FALSE(infos.empty());
    EXPECT_EQ(infos[0].modelName, L"M550NV");
    EXPECT_EQ(infos[0].serialNumber, L"SPGSAL0100001");
    EXPECT_EQ(infos[0].id, L"M550NV_SPGSAL0100001");
    EXPECT_EQ(infos[0].edid.GetRaw(), std::string(edid.begin(), edid.end()));
    EXPECT_EQ(infos[0].edid.GetVenderCode(), L"VIZ");

    // An instance naming another driver is not the monitor's, even when only the case differs.
    const std::wstring other = SwapCase(entry.driver());
    ASSERT_NE(other, entry.driver());
    ASSERT_TRUE(entry.SetDriver(other));
    infos = Obtain(monidex);
    ASSERT_FALSE(infos.empty());
    EXPECT_EQ(infos[0].edid.GetRaw(), "");
    EXPECT_EQ(infos[0].modelName, L"LCD Monitor");
    EXPECT_EQ(infos[0].serialNumber, biosSerial);
  }
  // Every change is gone again.
  Monidex monidex;
  const auto infos = Obtain(monidex);
  ASSERT_FALSE(infos.empty());
  EXPECT_EQ(infos[0].edid.GetRaw(), "");
  EXPECT_EQ(infos[0].id, L"LCD Monitor_" + biosSerial);
}

TEST_F(MonidexOnWindows, ModeChangeRoundTrip) {
  Monidex monidex;
  auto infos = Obtain(monidex);
  ASSERT_FALSE(infos.empty());
  DisplayInfoWin display = infos[0];
  const int width = display.width, height = display.height;
  ASSERT_GT(width, 0);

  EXPECT_TRUE(display.ApplyResolution_Rotation(width, height, DisplayRotationIdentity, 0)) << "nothing to change";
  const int newWidth = width == 800 ? 640 : 800;
  const int newHeight = width == 800 ? 480 : 600;
  if (!display.ApplyResolution_Rotation(newWidth, newHeight, DisplayRotationIdentity, 0)) {
    GTEST_SKIP() << "the display refuses " << newWidth << "x" << newHeight;
  }
  infos.clear();
  infos = Obtain(monidex);
  ASSERT_FALSE(infos.empty());
  EXPECT_EQ(infos[0].width, newWidth);
  EXPECT_EQ(infos[0].height, newHeight);
  kp::DisplaySettings settings;
  ASSERT_TRUE(kp::Displays().RegistrySettings(display.deviceName, settings));
  EXPECT_EQ(settings.pelsWidth, static_cast<uint32_t>(newWidth));

  EXPECT_TRUE(display.ApplyResolution_Rotation(width, height, DisplayRotationIdentity, 0));
  infos = Obtain(monidex);
  ASSERT_FALSE(infos.empty());
  EXPECT_EQ(infos[0].width, width);
  EXPECT_EQ(infos[0].height, height);
}

}  // namespace
