#include <gtest/gtest.h>

#include "kalio/platform/errors.h"
#include "kalio/platform/text.h"
#include "kalio/sim/machine.h"
#include "kalio/testing/temp_folder.h"

using nlohmann::json;
using namespace kalio::platform;
using namespace kalio::sim;

namespace {

World WorldOf(const char* text) {
  World world;
  std::string error;
  EXPECT_TRUE(ParseWorld(json::parse(text), "", world, error)) << error;
  return world;
}

const char* const kTwoMonitors = R"({"monitors": [
  {"model": "QA520", "serial": "KAL52000001", "position": [0, 0], "mode": [2560, 1440, 165], "primary": true},
  {"model": "QA530U", "serial": "KAL530U0002", "position": [2560, 0], "mode": [3840, 2160, 144], "rotation": 2,
   "dpi_step": 2},
  {"model": "QA510", "serial": "KAL510000003", "active": false}
]})";

TEST(SimDisplays, AdaptersAndMonitorsLookAsWindowsListsThem) {
  auto backend = Machine::Create(WorldOf(kTwoMonitors))->MakeBackend();
  DisplayDevices& displays = *backend->displayDevices;

  const struct {
    const wchar_t* adapter;
    uint32_t adapterFlags;
    bool hasMonitor;
    uint32_t monitorFlags;
  } expected[] = {
      {L"\\\\.\\DISPLAY1", kDisplayDeviceAttachedToDesktop | kDisplayDevicePrimaryDevice, true,
       kDisplayDeviceActive | kDisplayDeviceAttached},
      {L"\\\\.\\DISPLAY2", kDisplayDeviceAttachedToDesktop, true, kDisplayDeviceActive | kDisplayDeviceAttached},
      {L"\\\\.\\DISPLAY3", 0, true, kDisplayDeviceAttached},
      {L"\\\\.\\DISPLAY4", 0, false, 0},  // an output with nothing plugged in
  };
  DisplayDevice device;
  for (uint32_t i = 0; i < 4; ++i) {
    ASSERT_TRUE(displays.EnumDevice(L"", i, device)) << i;
    EXPECT_EQ(device.deviceName, expected[i].adapter);
    EXPECT_EQ(device.stateFlags, expected[i].adapterFlags) << i;
    DisplayDevice monitor;
    ASSERT_EQ(displays.EnumDevice(device.deviceName, 0, monitor), expected[i].hasMonitor) << i;
    if (expected[i].hasMonitor) {
      EXPECT_EQ(monitor.stateFlags, expected[i].monitorFlags) << i;
      EXPECT_EQ(monitor.deviceName, device.deviceName + L"\\Monitor0");
    }
    EXPECT_FALSE(displays.EnumDevice(device.deviceName, 1, monitor));
  }
  EXPECT_FALSE(displays.EnumDevice(L"", 4, device));
}

TEST(SimDisplays, MonitorRegistryEntriesSitWhereTheDeviceIdPoints) {
  auto machine = Machine::Create(WorldOf(kTwoMonitors));
  auto backend = machine->MakeBackend();
  DisplayDevice monitor;
  ASSERT_TRUE(backend->displayDevices->EnumDevice(L"\\\\.\\DISPLAY2", 0, monitor));
  EXPECT_EQ(monitor.deviceId, L"MONITOR\\KAL5301\\{4d36e96e-e325-11ce-bfc1-08002be10318}\\0001");

  std::unique_ptr<RegistryKey> hardware;
  ASSERT_EQ(backend->registry->OpenKey(RegistryRoot::LocalMachine, L"SYSTEM\\CurrentControlSet\\Enum\\DISPLAY\\KAL5301",
                                       RegistryView::Default, RegistryAccess::Read, hardware),
            kErrorSuccess);
  std::wstring instance;
  ASSERT_EQ(hardware->EnumSubKey(0, instance), kErrorSuccess);
  std::unique_ptr<RegistryKey> key;
  const std::wstring path = L"SYSTEM\\CurrentControlSet\\Enum\\DISPLAY\\KAL5301\\" + instance;
  ASSERT_EQ(backend->registry->OpenKey(RegistryRoot::LocalMachine, path, RegistryView::Default, RegistryAccess::Read,
                                       key),
            kErrorSuccess);
  std::wstring driver;
  ASSERT_EQ(key->QueryString(L"Driver", driver), kErrorSuccess);
  EXPECT_EQ(driver, L"{4d36e96e-e325-11ce-bfc1-08002be10318}\\0001");
  ASSERT_EQ(backend->registry->OpenKey(RegistryRoot::LocalMachine, path + L"\\Device Parameters",
                                       RegistryView::Default, RegistryAccess::Read, key),
            kErrorSuccess);
  std::vector<uint8_t> edid;
  ASSERT_EQ(key->QueryBinary(L"EDID", edid), kErrorSuccess);
  EXPECT_EQ(edid, machine->world().monitors[1].edid);
}

TEST(SimDisplays, TheConfigurationDatabaseHoldsOnePathPerDesktopMonitor) {
  auto backend = Machine::Create(WorldOf(kTwoMonitors))->MakeBackend();
  DisplayConfig& config = *backend->displayConfig;
  uint32_t numPaths = 0, numModes = 0;
  ASSERT_EQ(config.GetBufferSizes(kQdcDatabaseCurrent, numPaths, numModes), kErrorSuccess);
  ASSERT_EQ(numPaths, 2u);
  std::vector<ConfigPath> paths(numPaths - 1);
  std::vector<ConfigMode> modes(numModes);
  uint32_t topology = 0;
  EXPECT_EQ(config.Query(kQdcDatabaseCurrent, paths, modes, topology), kErrorInsufficientBuffer);
  paths.resize(numPaths);
  ASSERT_EQ(config.Query(kQdcDatabaseCurrent, paths, modes, topology), kErrorSuccess);
  EXPECT_EQ(topology, kTopologyExtend);

  const ConfigPath& second = paths[1];
  const ConfigMode& source = modes.at(second.sourceInfo.modeInfoIdx);
  EXPECT_EQ(source.infoType, kModeInfoTypeSource);
  EXPECT_EQ(source.positionX, 2560);
  EXPECT_EQ(source.width, 3840u);
  EXPECT_EQ(second.targetInfo.rotation, kRotation90);
  EXPECT_EQ(second.targetInfo.refreshNumerator / second.targetInfo.refreshDenominator, 144u);
  std::wstring name;
  ASSERT_EQ(config.GetSourceName(second.sourceInfo.adapterId, second.sourceInfo.id, name), kErrorSuccess);
  EXPECT_EQ(name, L"\\\\.\\DISPLAY2");
  DpiScaleInfo dpi;
  ASSERT_EQ(config.GetDpiScale(second.sourceInfo.adapterId, second.sourceInfo.id, dpi), kErrorSuccess);
  EXPECT_EQ(dpi.curScaleRel, 2);
}

TEST(SimDisplays, ModeChangesAreCheckedAgainstThePanelAndSeenByTheNextProcess) {
  TempFolder folder;
  folder.Write("world.json", kTwoMonitors);
  std::string error;
  auto first = Machine::Open(folder.path(), error);
  ASSERT_TRUE(first) << error;
  auto backend = first->MakeBackend();
  DisplayDevices& displays = *backend->displayDevices;

  DisplaySettings change;
  change.fields = kDmPelsWidth | kDmPelsHeight | kDmDisplayFrequency;
  change.pelsWidth = 5120;
  change.pelsHeight = 2880;
  change.displayFrequency = 60;
  EXPECT_EQ(displays.ChangeSettings(L"\\\\.\\DISPLAY1", change, kCdsUpdateRegistry), kDispChangeBadMode);
  change.pelsWidth = 1920;
  change.pelsHeight = 1080;
  change.displayFrequency = 241;
  EXPECT_EQ(displays.ChangeSettings(L"\\\\.\\DISPLAY1", change, kCdsUpdateRegistry), kDispChangeBadMode)
      << "QA520 runs at 240 Hz at most";
  change.displayFrequency = 240;
  EXPECT_EQ(displays.ChangeSettings(L"\\\\.\\DISPLAY1", change, kCdsUpdateRegistry), kDispChangeSuccessful);
  EXPECT_EQ(displays.ChangeSettings(L"\\\\.\\DISPLAY3", change, kCdsUpdateRegistry), kDispChangeFailed)
      << "not on the desktop";
  EXPECT_EQ(displays.ChangeSettings(L"\\\\.\\DISPLAY9", change, kCdsUpdateRegistry), kDispChangeBadParam);

  auto second = Machine::Open(folder.path(), error);
  DisplaySettings now;
  ASSERT_TRUE(second->MakeBackend()->displayDevices->RegistrySettings(L"\\\\.\\DISPLAY1", now));
  EXPECT_EQ(now.pelsWidth, 1920u);
  EXPECT_EQ(now.pelsHeight, 1080u);
  EXPECT_EQ(now.displayFrequency, 240u);
  EXPECT_EQ(now.bitsPerPel, 32u);
  EXPECT_EQ(second->CurrentMode(0).changes, 1);
}

TEST(SimDisplays, SingleAndMirroredDesktopsReportTheirTopology) {
  EXPECT_EQ(Machine::Create(WorldOf(R"({"monitors": [{"model": "QA520"}]})"))->Topology(), kTopologyInternal);
  EXPECT_EQ(Machine::Create(WorldOf(R"({"monitors": [{"model": "QA520"}, {"model": "QA520"}]})"))->Topology(),
            kTopologyClone);
  EXPECT_EQ(Machine::Create(WorldOf(R"({"topology": 8, "monitors": [{"model": "QA520"}]})"))->Topology(),
            kTopologyExternal);
}

}  // namespace
