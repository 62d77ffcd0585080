#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "kalio/sim/state_store.h"
#include "kalio/testing/temp_folder.h"

using nlohmann::json;
using namespace kalio::sim;

namespace {

TEST(FolderStateStore, WhatOneStoreWritesAnotherOnTheSameFolderReads) {
  TempFolder folder;
  auto writer = MakeFolderStateStore(folder.path());
  writer->Update("vcp", [](json& s) { s["0x10"] = 70; });
  auto reader = MakeFolderStateStore(folder.path());
  EXPECT_EQ(reader->Read("vcp")["0x10"], 70);
  EXPECT_EQ(reader->Read("never written"), json::object());
}

TEST(FolderStateStore, ConcurrentUpdatesAreNeverLost) {
  TempFolder folder;
  // Separate stores stand for separate processes: only the file lock keeps them apart.
  auto work = [&] {
    auto store = MakeFolderStateStore(folder.path());
    for (int i = 0; i < 50; ++i) {
      store->Update("counter", [](json& s) { s["n"] = s.value("n", 0) + 1; });
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(MakeFolderStateStore(folder.path())->Read("counter")["n"], 100);
}

TEST(FolderStateStore, ADamagedStateFileIsSetAsideAndStartedAfresh) {
  TempFolder folder;
  std::filesystem::create_directories(folder.path() + "/state");
  folder.Write("state/vcp.json", "{\"0x10\": ");
  auto store = MakeFolderStateStore(folder.path());
  EXPECT_EQ(store->Read("vcp"), json::object());
  EXPECT_TRUE(std::filesystem::exists(folder.path() + "/state/vcp.json.broken"));
  store->Update("vcp", [](json& s) { s["0x10"] = 5; });
  EXPECT_EQ(store->Read("vcp")["0x10"], 5);
}

TEST(MemoryStateStore, KeepsSectionsApart) {
  auto store = MakeMemoryStateStore();
  store->Update("a", [](json& s) { s["x"] = 1; });
  EXPECT_EQ(store->Read("a")["x"], 1);
  EXPECT_EQ(store->Read("b"), json::object());
}

}  // namespace
