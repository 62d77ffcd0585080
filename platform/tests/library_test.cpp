#include <gtest/gtest.h>

#include "kalio/platform/library.h"
#include "kalio/sim/machine.h"

using namespace kalio::platform;

namespace {

// This test's own address, so the loader looks beside the test program.
const char kAnchor = 0;

TEST(Library, WindowsNamesMapToThisPlatformsFileNames) {
#if defined(_WIN32)
  EXPECT_EQ(PlatformLibraryFileName(L"Vidrail.dll"), L"Vidrail.dll");
#else
  const struct {
    const wchar_t* windows;
    const wchar_t* here;
  } cases[] = {
      {L"Vidrail.dll", L"libVidrail.so"},
      {L"Porthex.DLL", L"libPorthex.so"},
      {L"sub/dir\\RzChromaBroadcastAPI.dll", L"sub/dir\\libRzChromaBroadcastAPI.so"},
      {L"libalready.so", L"libalready.so"},
      {L".dll", L"lib.so"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlatformLibraryFileName(c.windows), c.here) << c.windows;
#endif
}

TEST(Library, LoadsByWindowsNameBesideTheCallerAndResolvesEntryPointsByName) {
  auto backend = kalio::sim::Machine::Create(kalio::sim::World{})->MakeBackend();
  Library& libraries = *backend->library;
  Library::Module module = libraries.Load(L"KalioTestPlugin.dll", &kAnchor);
  ASSERT_NE(module, nullptr);
  auto answer = reinterpret_cast<int (*)()>(libraries.Resolve(module, "KalioTestPluginAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(libraries.Resolve(module, "NoSuchEntryPoint"), nullptr);
  EXPECT_TRUE(libraries.Free(module));
  EXPECT_FALSE(libraries.Free(nullptr));
}

TEST(Library, AMissingOrMalformedNameLoadsNothing) {
  auto backend = kalio::sim::Machine::Create(kalio::sim::World{})->MakeBackend();
  Library& libraries = *backend->library;
  EXPECT_EQ(libraries.Load(L"NoSuchLibrary.dll", &kAnchor), nullptr);
  EXPECT_EQ(libraries.Load(L"", &kAnchor), nullptr);
  EXPECT_EQ(libraries.Load(std::wstring(L"Kalio\0TestPlugin.dll", 20), &kAnchor), nullptr);
  EXPECT_EQ(libraries.Resolve(nullptr, "KalioTestPluginAnswer"), nullptr);
}

}  // namespace
