#include <gtest/gtest.h>

#include "lumictl/Lumictl.h"
#include "simulated_desk.h"

using namespace lumictl_test;

namespace {

constexpr int kNoDelay = 0;

std::wstring DeviceName(Displayer& d) {
  DisplayInfoWin info;
  d.GetDisplayInfo(info);
  return info.deviceName;
}

TEST(LumictlEntry, BindsEveryDisplayToBothChannelsInDisplayOrder) {
  SimulatedDesk desk(kTwoFamilyMonitors);
  LumictlEntry entry;
  ASSERT_TRUE(entry.Init());
  EXPECT_EQ(entry.GetTopology(), 4);
  ASSERT_TRUE(entry.ObtainControlHandler());
  ASSERT_EQ(entry.displayers.size(), 2u);
  EXPECT_EQ(DeviceName(*entry.displayers[0]), L"\\\\.\\DISPLAY1");
  EXPECT_EQ(DeviceName(*entry.displayers[1]), L"\\\\.\\DISPLAY2");
  for (Displayer* d : entry.displayers) {
    EXPECT_EQ(d->GetCurrentControlCommandPath(), VidrailPath);
    EXPECT_TRUE(d->IsChannelBound(VidrailPath));
    EXPECT_TRUE(d->IsChannelBound(PorthexPath));
  }
  EXPECT_EQ(entry.GetDisplayerByModelName_SN(L"QA530U_KAL530U0002"), entry.displayers[1]);
  EXPECT_EQ(entry.GetDisplayerByModelName_SN(L"QA530U_kal530u0002"), nullptr);
  EXPECT_EQ(desk.libraries->loads, (std::vector<std::wstring>{L"Vidrail.dll", L"Porthex.dll"}));
}

TEST(LumictlEntry, EachDisplayerReachesItsOwnMonitor) {
  SimulatedDesk desk(kTwoFamilyMonitors);
  LumictlEntry entry;
  ASSERT_TRUE(entry.Init());
  ASSERT_TRUE(entry.ObtainControlHandler());
  // Init selected the second monitor last; the first displayer must still reach the first.
  EXPECT_TRUE(entry.displayers[0]->imageSet.SetBrightness(30, kNoDelay));
  EXPECT_TRUE(entry.displayers[1]->imageSet.SetBrightness(60, kNoDelay));
  EXPECT_EQ(desk.Value(0, 0x10), 30u);
  EXPECT_EQ(desk.Value(1, 0x10), 60u);
  ASSERT_TRUE(entry.displayers[1]->Switch(PorthexPath));
  EXPECT_TRUE(entry.displayers[1]->imageSet.SetBrightness(65, kNoDelay));
  int brightness = 0;
  EXPECT_TRUE(entry.displayers[0]->imageSet.GetBrightness(brightness, kNoDelay));
  EXPECT_EQ(brightness, 30);
  EXPECT_EQ(desk.Value(1, 0x10), 65u);
}

TEST(LumictlEntry, WithoutDisplaysInitStillLoadsBothLibraries) {
  SimulatedDesk desk(R"({"monitors": []})");
  LumictlEntry entry;
  EXPECT_TRUE(entry.Init());
  EXPECT_EQ(desk.libraries->loads, (std::vector<std::wstring>{L"Vidrail.dll", L"Porthex.dll"}));
  EXPECT_TRUE(entry.ObtainControlHandler());
  EXPECT_TRUE(entry.displayers.empty());
}

TEST(LumictlEntry, AnUnreadableDisplayConfigurationStopsInitBeforeAnyLibraryLoads) {
  SimulatedDesk desk(kTwoFamilyMonitors);
  desk.machine->SetDisplayConfigFault(kalio::sim::Machine::DisplayConfigFault::Query);
  LumictlEntry entry;
  EXPECT_FALSE(entry.Init());
  EXPECT_TRUE(desk.libraries->loads.empty());
}

TEST(LumictlEntry, AMonitorWithoutAHubHasAnUnboundHubChannel) {
  SimulatedDesk desk(kOfficeBesideFamily);
  LumictlEntry entry;
  ASSERT_TRUE(entry.Init());
  ASSERT_TRUE(entry.ObtainControlHandler());
  ASSERT_EQ(entry.displayers.size(), 2u);
  Displayer& office = *entry.displayers[0];
  EXPECT_TRUE(office.IsChannelBound(VidrailPath));
  EXPECT_FALSE(office.IsChannelBound(PorthexPath));
  EXPECT_TRUE(entry.displayers[1]->IsChannelBound(PorthexPath));

  // The hub commander exists, so the switch succeeds; its requests fail without a library call.
  ASSERT_TRUE(office.Switch(PorthexPath));
  EXPECT_EQ(office.GetCurrentControlCommandPath(), PorthexPath);
  int value = 0;
  EXPECT_FALSE(office.imageSet.GetBrightness(value, kNoDelay));
  EXPECT_FALSE(office.imageSet.SetContrast(20, kNoDelay));
  ASSERT_TRUE(office.Switch(VidrailPath));
  EXPECT_TRUE(office.imageSet.GetBrightness(value, kNoDelay));
}

TEST(LumictlEntry, SwitchRefusesPathsWithoutACommander) {
  SimulatedDesk desk(kTwoFamilyMonitors);
  LumictlEntry entry;
  ASSERT_TRUE(entry.Init());
  ASSERT_TRUE(entry.ObtainControlHandler());
  Displayer& d = *entry.displayers[0];
  ASSERT_TRUE(d.Switch(PorthexPath));
  EXPECT_FALSE(d.Switch(NoPath));
  EXPECT_FALSE(d.Switch(static_cast<ControlCommandPath>(5)));
  EXPECT_EQ(d.GetCurrentControlCommandPath(), PorthexPath);
  int value = 0;
  EXPECT_TRUE(d.imageSet.GetBrightness(value, kNoDelay)) << "still on the hub channel";

  Displayer empty;
  EXPECT_EQ(empty.GetCurrentControlCommandPath(), NoPath);
  EXPECT_FALSE(empty.Switch(VidrailPath));
  EXPECT_FALSE(empty.IsChannelBound(VidrailPath));
}

TEST(LumictlEntry, AHubLibraryLackingOneEntryPointFailsInitAndIsFreed) {
  SimulatedDesk desk(kTwoFamilyMonitors);
  desk.libraries->Redirect(L"Porthex.dll", KALIO_DOUBLES_DIR "/porthex-partial");
  LumictlEntry entry;
  EXPECT_FALSE(entry.Init());
  ASSERT_EQ(desk.libraries->loaded.count(L"Porthex.dll"), 1u);
  EXPECT_EQ(desk.libraries->freed, (std::vector<kalio::platform::Library::Module>{desk.libraries->loaded[L"Porthex.dll"]}));
  EXPECT_TRUE(entry.ObtainControlHandler()) << "displays are still listed";
  EXPECT_FALSE(entry.displayers[0]->IsChannelBound(VidrailPath)) << "nothing was bound";
}

TEST(LumictlEntry, AVideoLibraryThatIsNotReadyFailsInitBeforeTheHubLibraryLoads) {
  SimulatedDesk desk(kTwoFamilyMonitors);
  desk.libraries->Redirect(L"Vidrail.dll", KALIO_DOUBLES_DIR "/vidrail-not-ready");
  LumictlEntry entry;
  EXPECT_FALSE(entry.Init());
  EXPECT_EQ(desk.libraries->loads, (std::vector<std::wstring>{L"Vidrail.dll"}));
}

TEST(LumictlEntry, OfTwoVideoHandlesForOneAdapterTheLaterIsBound) {
  SimulatedDesk desk(kTwoFamilyMonitors);
  desk.libraries->Redirect(L"Vidrail.dll", KALIO_DOUBLES_DIR "/vidrail-twins");
  LumictlEntry entry;
  ASSERT_TRUE(entry.Init());
  ASSERT_TRUE(entry.ObtainControlHandler());
  int brightness = 0;
  ASSERT_TRUE(entry.displayers[0]->imageSet.GetBrightness(brightness, kNoDelay));
  EXPECT_EQ(brightness, 22);
  EXPECT_FALSE(entry.displayers[1]->IsChannelBound(VidrailPath)) << "no handle names the second adapter";
}

TEST(LumictlEntry, AfterDestroyHeldDisplayersFailInsteadOfReachingFreedChannels) {
  SimulatedDesk desk(kTwoFamilyMonitors);
  LumictlEntry entry;
  ASSERT_TRUE(entry.Init());
  ASSERT_TRUE(entry.ObtainControlHandler());
  Displayer* held = entry.displayers[0];
  EXPECT_TRUE(entry.Destroy());
  EXPECT_TRUE(entry.displayers.empty());
  EXPECT_EQ(entry.GetDisplayerByModelName_SN(L"QA520_KAL52000001"), nullptr);
  int value = 0;
  EXPECT_FALSE(held->imageSet.GetBrightness(value, kNoDelay));
  EXPECT_FALSE(held->Switch(PorthexPath));
  DisplayInfoWin info;
  held->GetDisplayInfo(info);
  EXPECT_EQ(info.modelName, L"QA520") << "the information stays readable";
  EXPECT_TRUE(entry.Destroy()) << "twice is harmless";
}

TEST(LumictlEntry, DisplayersOfAnEarlierListStayUsableAndCopiesShareThem) {
  SimulatedDesk desk(kTwoFamilyMonitors);
  LumictlEntry entry;
  ASSERT_TRUE(entry.Init());
  ASSERT_TRUE(entry.ObtainControlHandler());
  Displayer* earlier = entry.displayers[1];
  ASSERT_TRUE(entry.ObtainControlHandler());
  EXPECT_NE(entry.displayers[1], earlier);
  EXPECT_EQ(entry.GetDisplayerByModelName_SN(L"QA530U_KAL530U0002"), entry.displayers[1]);
  int value = 0;
  EXPECT_TRUE(earlier->imageSet.GetBrightness(value, kNoDelay));

  LumictlEntry copy;
  {
    LumictlEntry original = entry;
    copy = std::move(original);
  }
  ASSERT_EQ(copy.displayers, entry.displayers);
  EXPECT_TRUE(copy.displayers[0]->imageSet.SetBrightness(44, kNoDelay));
  EXPECT_EQ(desk.Value(0, 0x10), 44u);
}

TEST(LumictlEntry, ObtainControlHandlerNeedsInit) {
  SimulatedDesk desk(kTwoFamilyMonitors);
  LumictlEntry entry;
  EXPECT_FALSE(entry.ObtainControlHandler());
  EXPECT_TRUE(entry.displayers.empty());
  EXPECT_EQ(entry.GetTopology(), -1);
}

}  // namespace
