// The transport on the real system calls. Whatever HID devices the system lists (Wine lists
// virtual ones of its own), none carries these ids, so the search walks past all of them.
#include <gtest/gtest.h>

#include "LightingWorlds.h"
#include "NuvotonLed.h"
#include "kalio/testing/real_machine.h"

namespace {

class Win32Devices : public ::testing::Test {
 protected:
  kalio::testing::RealMachine machine_;
};

TEST_F(Win32Devices, TheSearchWalksPastTheSystemsOwnDevices) {
  std::vector<std::wstring> paths;
  ASSERT_TRUE(machine_.backend().hid->PresentInterfaces(paths));
  std::unique_ptr<NuvotonLed> led;
  EXPECT_EQ(CapturedStdout([&] { led = std::make_unique<NuvotonLed>(0xFFFF, 0xFFFE, 0, 191); }),
            "can not find device : \nFail to Open Nnvonton RGB\nCommand Size = 191\n");
  EXPECT_EQ(led->deviceIndex(), static_cast<int>(paths.size()));
  EXPECT_FALSE(led->isOpen());
  EXPECT_FALSE(led->sendLevelReport(10, 20, 30));
  EXPECT_FALSE(led->setFeatureReport(std::vector<uint8_t>(191, 0x02)));
}

TEST_F(Win32Devices, AnAudioSampleWithoutAControllerSendsNothing) {
  // With no render device (Wine without a sound card) the meter cannot be had; with one, its
  // values are in range. Either way no report goes out.
  if (auto meter = machine_.backend().audio->OpenDefaultRenderMeter()) {
    float peak = -1.0f;
    uint32_t channels = 0;
    EXPECT_TRUE(meter->GetPeakValue(peak));
    EXPECT_GE(peak, 0.0f);
    EXPECT_LE(peak, 1.0f);
    EXPECT_TRUE(meter->GetMeteringChannelCount(channels));
  }
  std::unique_ptr<NuvotonLed> led;
  CapturedStdout([&] { led = std::make_unique<NuvotonLed>(0xFFFF, 0xFFFE, 0, 191); });
  EXPECT_FALSE(led->sampleAudio(false, false));
  EXPECT_FALSE(led->sampleAudio(true, true));
}

}  // namespace
