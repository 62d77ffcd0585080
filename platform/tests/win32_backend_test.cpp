// The real Windows calls of every facility, run on the machine itself (under Wine in CI).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "kalio/platform/errors.h"
#include "kalio/platform/text.h"
#include "kalio/testing/real_machine.h"
#include "kalio/testing/scoped_env.h"
#include "kalio/testing/temp_folder.h"

using namespace kalio::platform;

namespace {

constexpr const wchar_t* kDisplayEnumKey = L"SYSTEM\\CurrentControlSet\\Enum\\DISPLAY";

struct Monitor {
  DisplayDevice adapter;
  DisplayDevice monitor;
};

std::vector<Monitor> ActiveMonitors(DisplayDevices& displays) {
  std::vector<Monitor> found;
  DisplayDevice adapter;
  for (uint32_t a = 0; displays.EnumDevice(L"", a, adapter); ++a) {
    DisplayDevice monitor;
    for (uint32_t m = 0; displays.EnumDevice(adapter.deviceName, m, monitor); ++m) {
      if (monitor.stateFlags & kDisplayDeviceActive) found.push_back({adapter, monitor});
    }
  }
  return found;
}

class Win32Backend : public ::testing::Test {
 protected:
  kalio::testing::RealMachine machine;
  Backend& backend = machine.backend();
};

TEST_F(Win32Backend, DisplayDevicesListAdaptersWithTheirMonitorsAndRegistrySettings) {
  const auto monitors = ActiveMonitors(*backend.displayDevices);
  ASSERT_FALSE(monitors.empty());
  for (const Monitor& m : monitors) {
    SCOPED_TRACE(WideToUtf8(m.monitor.deviceName));
    EXPECT_EQ(m.adapter.deviceName.rfind(L"\\\\.\\DISPLAY", 0), 0u);
    EXPECT_EQ(m.monitor.deviceName.rfind(m.adapter.deviceName + L"\\Monitor", 0), 0u);
    EXPECT_EQ(m.monitor.deviceId.rfind(L"MONITOR\\", 0), 0u) << WideToUtf8(m.monitor.deviceId);
    EXPECT_TRUE(m.adapter.stateFlags & kDisplayDeviceAttachedToDesktop);

    DisplaySettings settings;
    ASSERT_TRUE(backend.displayDevices->RegistrySettings(m.adapter.deviceName, settings));
    EXPECT_GT(settings.pelsWidth, 0u);
    EXPECT_GT(settings.pelsHeight, 0u);
    EXPECT_GT(settings.bitsPerPel, 0u);
    EXPECT_TRUE(settings.fields & kDmPelsWidth);
  }
  DisplayDevice none;
  EXPECT_FALSE(backend.displayDevices->EnumDevice(L"", 1000, none));
  EXPECT_FALSE(backend.displayDevices->EnumDevice(monitors[0].adapter.deviceName, 1000, none));
  DisplaySettings settings;
  EXPECT_FALSE(backend.displayDevices->RegistrySettings(L"\\\\.\\DISPLAY99", settings));
  EXPECT_NE(backend.displayDevices->ChangeSettings(L"\\\\.\\DISPLAY99", settings, 0), kDispChangeSuccessful);
}

TEST_F(Win32Backend, DisplayConfigDescribesEveryActiveMonitor) {
  DisplayConfig& config = *backend.displayConfig;
  uint32_t numPaths = 0, numModes = 0;
  ASSERT_EQ(config.GetBufferSizes(kQdcDatabaseCurrent, numPaths, numModes), kErrorSuccess);
  ASSERT_GE(numPaths, 1u);
  std::vector<ConfigPath> paths(numPaths);
  std::vector<ConfigMode> modes(numModes);
  uint32_t topology = 0;
  ASSERT_EQ(config.Query(kQdcDatabaseCurrent, paths, modes, topology), kErrorSuccess);
  EXPECT_TRUE(topology == kTopologyInternal || topology == kTopologyClone || topology == kTopologyExtend ||
              topology == kTopologyExternal)
      << topology;

  const auto monitors = ActiveMonitors(*backend.displayDevices);
  size_t named = 0;
  for (const ConfigPath& path : paths) {
    ASSERT_LT(path.sourceInfo.modeInfoIdx, modes.size());
    const ConfigMode& source = modes[path.sourceInfo.modeInfoIdx];
    EXPECT_EQ(source.infoType, kModeInfoTypeSource);
    std::wstring gdiName;
    ASSERT_EQ(config.GetSourceName(path.sourceInfo.adapterId, path.sourceInfo.id, gdiName), kErrorSuccess);
    // The desktop place of a source is what the adapter's registry settings say.
    DisplaySettings settings;
    ASSERT_TRUE(backend.displayDevices->RegistrySettings(gdiName, settings)) << WideToUtf8(gdiName);
    EXPECT_EQ(source.width, settings.pelsWidth);
    EXPECT_EQ(source.height, settings.pelsHeight);
    if (std::any_of(monitors.begin(), monitors.end(), [&](const Monitor& m) { return m.adapter.deviceName == gdiName; })) {
      ++named;
    }
    EXPECT_GE(path.targetInfo.rotation, kRotationIdentity);
    EXPECT_LE(path.targetInfo.rotation, kRotation270);

    // The relative DPI request is not offered everywhere; where it answers, it answers sensibly.
    DpiScaleInfo dpi;
    if (config.GetDpiScale(path.sourceInfo.adapterId, path.sourceInfo.id, dpi) == kErrorSuccess) {
      EXPECT_LE(dpi.minScaleRel, dpi.curScaleRel);
      EXPECT_LE(dpi.curScaleRel, dpi.maxScaleRel);
    }
  }
  EXPECT_EQ(named, monitors.size()) << "every path's source is an adapter with an active monitor";

  std::vector<ConfigPath> tooFewPaths;
  std::vector<ConfigMode> tooFewModes;
  EXPECT_NE(config.Query(kQdcDatabaseCurrent, tooFewPaths, tooFewModes, topology), kErrorSuccess);
  std::wstring gdiName = L"kept";
  EXPECT_NE(config.GetSourceName(AdapterId{0xDEAD, 0}, 77, gdiName), kErrorSuccess);
  EXPECT_EQ(gdiName, L"kept");
}

// A key of the test's own under HKEY_CURRENT_USER, removed afterwards.
class Win32Registry : public Win32Backend {
 protected:
  const std::wstring path = L"Software\\KalioTests\\registry-" +
                            std::to_wstring(std::chrono::steady_clock::now().time_since_epoch().count());
  Registry& registry = *backend.registry;

  void TearDown() override { registry.DeleteTree(RegistryRoot::CurrentUser, path, RegistryView::Default); }

  std::unique_ptr<RegistryKey> Open(const std::wstring& sub, RegistryAccess access = RegistryAccess::Read,
                                    RegistryView view = RegistryView::Default) {
    std::unique_ptr<RegistryKey> key;
    EXPECT_EQ(registry.OpenKey(RegistryRoot::CurrentUser, path + sub, view, access, key), kErrorSuccess)
        << WideToUtf8(sub);
    return key;
  }
};

TEST_F(Win32Registry, ValuesAndKeysRoundTripWithNamesComparedWithoutCase) {
  std::unique_ptr<RegistryKey> created;
  ASSERT_EQ(registry.CreateKey(RegistryRoot::CurrentUser, path + L"\\Monitor\\b", RegistryView::Default, created),
            kErrorSuccess);
  ASSERT_EQ(registry.CreateKey(RegistryRoot::CurrentUser, path + L"\\Monitor\\A", RegistryView::Default, created),
            kErrorSuccess);
  const std::vector<uint8_t> edid = {0x00, 0xFF, 0xFF, 0x00, 0x7F, 0x80};
  EXPECT_EQ(created->SetBinary(L"EDID", edid), kErrorSuccess);
  EXPECT_EQ(created->SetString(L"Driver", L"{4d36e96e-e325-11ce-bfc1-08002be10318}\\0001"), kErrorSuccess);
  EXPECT_EQ(created->SetString(L"Empty", L""), kErrorSuccess);

  auto key = Open(L"\\MONITOR\\a");
  ASSERT_TRUE(key);
  std::vector<uint8_t> bytes;
  ASSERT_EQ(key->QueryBinary(L"edid", bytes), kErrorSuccess);
  EXPECT_EQ(bytes, edid);
  std::wstring text;
  ASSERT_EQ(key->QueryString(L"DRIVER", text), kErrorSuccess);
  EXPECT_EQ(text, L"{4d36e96e-e325-11ce-bfc1-08002be10318}\\0001") << "without the stored terminator";
  ASSERT_EQ(key->QueryString(L"Empty", text), kErrorSuccess);
  EXPECT_EQ(text, L"");
  EXPECT_EQ(key->QueryString(L"EDID", text), kErrorInvalidParameter) << "binary is not text";
  EXPECT_EQ(key->QueryString(L"missing", text), kErrorFileNotFound);
  EXPECT_EQ(key->SetString(L"x", L"y"), kErrorAccessDenied) << "opened for reading";

  auto parent = Open(L"\\Monitor");
  std::wstring name;
  std::vector<std::wstring> names;
  for (uint32_t i = 0; parent->EnumSubKey(i, name) == kErrorSuccess; ++i) names.push_back(name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"A", L"b"}));
  EXPECT_EQ(parent->EnumSubKey(static_cast<uint32_t>(names.size()), name), kErrorNoMoreItems);

  auto writable = Open(L"\\Monitor\\A", RegistryAccess::ReadWrite);
  EXPECT_EQ(writable->DeleteValue(L"edid"), kErrorSuccess);
  EXPECT_EQ(writable->DeleteValue(L"EDID"), kErrorFileNotFound);
  EXPECT_EQ(writable->QueryBinary(L"EDID", bytes), kErrorFileNotFound);
}

TEST_F(Win32Registry, DeleteTreeRemovesTheKeyWithEverythingBelow) {
  std::unique_ptr<RegistryKey> created;
  ASSERT_EQ(registry.CreateKey(RegistryRoot::CurrentUser, path + L"\\A\\B\\C", RegistryView::Default, created),
            kErrorSuccess);
  EXPECT_EQ(created->SetBinary(L"EDID", {1}), kErrorSuccess);
  created.reset();
  EXPECT_EQ(registry.DeleteTree(RegistryRoot::CurrentUser, path + L"\\A", RegistryView::Default), kErrorSuccess);
  std::unique_ptr<RegistryKey> gone;
  EXPECT_EQ(registry.OpenKey(RegistryRoot::CurrentUser, path + L"\\A", RegistryView::Default, RegistryAccess::Read,
                             gone),
            kErrorFileNotFound);
  EXPECT_EQ(registry.DeleteTree(RegistryRoot::CurrentUser, path + L"\\A", RegistryView::Default), kErrorFileNotFound);
  EXPECT_NE(registry.DeleteTree(RegistryRoot::CurrentUser, L"", RegistryView::Default), kErrorSuccess)
      << "never the whole hive";
}

TEST_F(Win32Registry, EveryViewReachesTheDisplayEnumerationKey) {
  for (RegistryView view : {RegistryView::Default, RegistryView::Force64, RegistryView::Force32}) {
    std::unique_ptr<RegistryKey> key;
    EXPECT_EQ(registry.OpenKey(RegistryRoot::LocalMachine, kDisplayEnumKey, view, RegistryAccess::Read, key),
              kErrorSuccess)
        << static_cast<int>(view);
  }
  std::unique_ptr<RegistryKey> key;
  EXPECT_EQ(OpenKeyWithViewFallback(registry, RegistryRoot::LocalMachine, kDisplayEnumKey, key), kErrorSuccess);
  std::wstring hardwareId;
  EXPECT_EQ(key->EnumSubKey(0, hardwareId), kErrorSuccess);
  EXPECT_EQ(OpenKeyWithViewFallback(registry, RegistryRoot::LocalMachine, L"SOFTWARE\\Kalio\\No Such Key", key),
            kErrorFileNotFound);
}

TEST_F(Win32Backend, BiosSerialIsTheSameOnEveryQueryAndEveryThread) {
  // Process-wide COM security can be set once only: later queries must still answer.
  auto query = [&] {
    std::wstring serial = L"unset";
    const bool answered = backend.wmi->BiosSerialNumber(serial);
    return std::make_pair(answered, serial);
  };
  const auto first = query();
  if (!first.first) {
    EXPECT_EQ(first.second, L"unset") << "a failed query leaves the serial alone";
  }
  EXPECT_EQ(query(), first);
  EXPECT_EQ(query(), first);
  std::pair<bool, std::wstring> fromThread;
  std::thread([&] { fromThread = query(); }).join();
  EXPECT_EQ(fromThread, first);
}

TEST_F(Win32Backend, TimerResolutionCanBeRaisedToTheFinestAndReleased) {
  TimerResolution& timer = *backend.timerResolution;
  uint32_t coarsest = 0, finest = 0, current = 0;
  ASSERT_EQ(timer.Query(coarsest, finest, current), 0);
  EXPECT_GT(finest, 0u);
  EXPECT_GE(coarsest, finest);
  EXPECT_GE(current, finest);
  EXPECT_LE(current, coarsest);

  uint32_t raised = 0;
  ASSERT_EQ(timer.Set(finest, true, raised), 0);
  EXPECT_EQ(raised, finest);
  uint32_t now = 0;
  ASSERT_EQ(timer.Query(coarsest, finest, now), 0);
  EXPECT_EQ(now, finest);
  uint32_t released = 0;
  EXPECT_EQ(timer.Set(finest, false, released), 0);
}

TEST_F(Win32Backend, NamedMutexIsHeldWhileAnyHandleIsOpen) {
  const std::wstring name = L"Kalio_Test_" + std::to_wstring(std::chrono::steady_clock::now().time_since_epoch().count());
  long error = -1;
  auto first = backend.mutexes->Create(name, error);
  ASSERT_TRUE(first);
  EXPECT_EQ(error, 0);
  auto second = backend.mutexes->Create(name, error);
  ASSERT_TRUE(second);
  EXPECT_EQ(error, kErrorAlreadyExists);
  first.reset();
  second.reset();
  auto again = backend.mutexes->Create(name, error);
  ASSERT_TRUE(again);
  EXPECT_EQ(error, 0) << "closing every handle frees the name";
  EXPECT_FALSE(backend.mutexes->Create(L"Bad\\Name\\Space", error)) << "an unknown name space fails";
  EXPECT_NE(error, 0);
}

TEST(Win32DefaultBackend, IsTheRealMachineUnlessAWorldIsNamed) {
  TempFolder folder;
  folder.Write("world.json", R"({"monitors": [{"model": "QA520", "serial": "KAL1"}]})");
  DisplayDevice adapter;
  {
    kalio::testing::ScopedEnv world("KALIO_SIM_WORLD", folder.path());
    Install(nullptr);
    ASSERT_TRUE(Displays().EnumDevice(L"", 0, adapter));
    EXPECT_EQ(adapter.deviceString, L"Kalio Virtual Graphics") << "the simulated machine of the world";
  }
  kalio::testing::ScopedEnv noWorld("KALIO_SIM_WORLD", std::nullopt);
  Install(nullptr);
  DisplayDevice real;
  ASSERT_TRUE(kalio::win32::MakeBackend()->displayDevices->EnumDevice(L"", 0, real));
  ASSERT_TRUE(Displays().EnumDevice(L"", 0, adapter));
  EXPECT_EQ(adapter.deviceName, real.deviceName);
  EXPECT_EQ(adapter.deviceString, real.deviceString);
  EXPECT_EQ(DefaultBackendError(), "");
  Install(nullptr);
}

}  // namespace
