#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "ChromaListener.h"
#include "LightingWorlds.h"
#include "kalio/platform/library_folders.h"
#include "kalio/testing/sim_world.h"

namespace {

using kalio::testing::SimWorld;

struct Colours {
  std::mutex mutex;
  std::vector<std::array<int, 3>> received;

  void Install() {
    ChromaListener::setColourSink([this](int r, int g, int b) {
      std::lock_guard<std::mutex> lock(mutex);
      received.push_back({r, g, b});
    });
  }
  std::vector<std::array<int, 3>> Get() {
    std::lock_guard<std::mutex> lock(mutex);
    return received;
  }
};

class Listener : public ::testing::Test {
 protected:
  void TearDown() override { ChromaListener::setColourSink(nullptr); }

  // Makes the broadcast library the one in `folder` (a misbehaving double, or nothing).
  void UseLibraryFrom(const std::string& folder) {
    world_.backend().library = kalio::platform::MakeFolderLibrary({folder});
  }

  SimWorld world_{R"({"monitors": [{"model": "QA520"}]})"};
};

TEST_F(Listener, ErrorCodesOfLibrariesThatAreMissingOrMisbehave) {
  ChromaListener listener;
  int result = -1;

  UseLibraryFrom(CHROMA_DOUBLES "/missing");
  EXPECT_EQ(CapturedStdout([&] { result = listener.init(); }), "File Not Found\n");
  EXPECT_EQ(result, 2);
  EXPECT_EQ(listener.uninit(), 5023);

  UseLibraryFrom(CHROMA_DOUBLES "/no-init");
  EXPECT_EQ(CapturedStdout([&] { result = listener.init(); }), "Invalid Function\n");
  EXPECT_EQ(result, 1);
  EXPECT_FALSE(listener.isLoaded());

  UseLibraryFrom(CHROMA_DOUBLES "/init-fails");
  EXPECT_EQ(CapturedStdout([&] { result = listener.init(); }), "Function Failed\n");
  EXPECT_EQ(result, 1627);
  EXPECT_TRUE(listener.isLoaded());  // stays loaded until uninit
  EXPECT_EQ(CapturedStdout([&] { result = listener.init(); }), "Already Initialized\n");
  EXPECT_EQ(result, 1247);
  EXPECT_EQ(listener.uninit(), 0);
  EXPECT_EQ(listener.uninit(), 5023);

  UseLibraryFrom(CHROMA_DOUBLES "/init-only");
  EXPECT_EQ(CapturedStdout([&] { result = listener.init(); }), "");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(listener.uninit(), 0);
}

TEST_F(Listener, EventsReachTheSink) {
  Colours colours;
  colours.Install();
  const uint32_t colorref = 0x00F75300;
  EXPECT_EQ(ChromaListener::eventCallback(1, const_cast<uint32_t*>(&colorref)), 0);
  EXPECT_EQ(ChromaListener::eventCallback(1, nullptr), 0);
  EXPECT_EQ(colours.Get(), (std::vector<std::array<int, 3>>{{0x00, 0x53, 0xF7}}));

  EXPECT_EQ(CapturedStdout([] { ChromaListener::eventCallback(2, reinterpret_cast<void*>(1)); }), "Chroma Broadcast is Live\n");
  EXPECT_EQ(CapturedStdout([] { ChromaListener::eventCallback(2, reinterpret_cast<void*>(2)); }),
            "Chroma Broadcast is Not Live\n");
  EXPECT_EQ(CapturedStdout([] { ChromaListener::eventCallback(2, reinterpret_cast<void*>(3)); }), "");
  EXPECT_EQ(CapturedStdout([&] { ChromaListener::eventCallback(7, const_cast<uint32_t*>(&colorref)); }), "");

  ChromaListener::setColourSink(nullptr);
  ChromaListener::eventCallback(1, const_cast<uint32_t*>(&colorref));  // dropped
  EXPECT_EQ(colours.Get().size(), 1u);
}

TEST_F(Listener, TheMachinesBroadcastArrivesThroughTheLibrary) {
  Colours colours;
  colours.Install();
  ChromaListener listener;
  ASSERT_EQ(listener.init(), 0);
  world_.machine().lighting().SetChroma(true, {0x10, 0x20, 0x30});
  ASSERT_TRUE(WaitUntil([&] {
    auto got = colours.Get();
    return !got.empty() && got.back() == std::array<int, 3>{0x10, 0x20, 0x30};
  }));
  world_.machine().lighting().SetChroma(false, {0x40, 0x50, 0x60});  // not live: no colour
  world_.machine().lighting().SetChroma(true, {0x70, 0x80, 0x90});
  ASSERT_TRUE(WaitUntil([&] { return colours.Get().back() == std::array<int, 3>{0x70, 0x80, 0x90}; }));
  for (const auto& c : colours.Get()) EXPECT_NE(c, (std::array<int, 3>{0x40, 0x50, 0x60}));
  EXPECT_EQ(listener.uninit(), 0);
  EXPECT_EQ(listener.uninit(), 5023);
}

}  // namespace
