#include <gtest/gtest.h>

#include "kalio/sim/machine.h"
#include "kalio/testing/temp_folder.h"

using namespace kalio;

namespace {

void ExpectSecondHolderSeesTheName(platform::NamedMutexes& first, platform::NamedMutexes& second) {
  long error = -1;
  auto a = first.Create(L"Kalio_Display_Controller", error);
  ASSERT_TRUE(a);
  EXPECT_EQ(error, 0);
  auto b = second.Create(L"Kalio_Display_Controller", error);
  ASSERT_TRUE(b);
  EXPECT_EQ(error, platform::kErrorAlreadyExists);
  auto other = second.Create(L"Another name", error);
  EXPECT_EQ(error, 0);
  b.reset();
  a.reset();
  auto c = second.Create(L"Kalio_Display_Controller", error);
  EXPECT_EQ(error, 0) << "closing every handle frees the name";
}

TEST(NamedMutex, InAMachineBuiltInCode) {
  auto backend = sim::Machine::Create(sim::World{})->MakeBackend();
  ExpectSecondHolderSeesTheName(*backend->mutexes, *backend->mutexes);
}

TEST(NamedMutex, AcrossProcessesOnOneWorldFolder) {
  TempFolder folder;
  folder.Write("world.json", "{}");
  std::string error;
  // Two machines on one folder stand for two processes.
  auto one = sim::Machine::Open(folder.path(), error)->MakeBackend();
  auto two = sim::Machine::Open(folder.path(), error)->MakeBackend();
  ExpectSecondHolderSeesTheName(*one->mutexes, *two->mutexes);
}

}  // namespace
