#include "NuvotonLed.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "CHidCmd.h"
#include "LedReports.h"
#include "kalio/platform/platform.h"

namespace {

constexpr uint32_t kOutputReportTimeoutMs = 100;
constexpr uint32_t kLevelReportTimeoutMs = 10;
constexpr size_t kMaxOutputData = CHidCmd::kBufferSize - 1;

void ConsoleLine(const std::string& text) {
  std::fputs((text + "\n").c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace

struct NuvotonLed::Impl {
  std::shared_ptr<kalio::platform::Backend> backend = kalio::platform::Current();
  std::mutex reportMutex;  // the report buffer and the write that sends it
  CHidCmd command;
  std::unique_ptr<kalio::platform::AudioMeter> meter;  // only during a sample
};

NuvotonLed::NuvotonLed(int vendorId, int productId, int deviceIndex, int commandSize)
    : impl_(std::make_shared<Impl>()),
      vendorId_(vendorId),
      productId_(productId),
      deviceIndex_(deviceIndex),
      commandSize_(commandSize) {
  if (impl_->command.io().openDevice(vendorId_, productId_, deviceIndex_)) {
    ConsoleLine("Open Nnvonton RGB success");
  } else {
    impl_->command.io().close();
    ConsoleLine("Fail to Open Nnvonton RGB");
  }
  ConsoleLine("Command Size = " + std::to_string(commandSize_));
}

NuvotonLed::~NuvotonLed() {
  std::lock_guard<std::mutex> lock(impl_->reportMutex);
  impl_->command.io().close();
}

std::shared_ptr<NuvotonLed> NuvotonLed::create(const std::string& model, int startIndex) {
  const LedIdentity* identity = FindLedIdentity(model);
  if (!identity) return nullptr;
  return std::make_shared<NuvotonLed>(identity->vendorId, identity->productId, startIndex, identity->commandSize);
}

bool NuvotonLed::isOpen() const { return impl_->command.io().isOpen(); }

bool NuvotonLed::setFeatureReport(const std::vector<uint8_t>& bytes) {
  if (commandSize_ < 0 || bytes.size() < static_cast<size_t>(commandSize_)) return false;
  return impl_->command.io().setFeature(bytes.data(), bytes.size());
}

bool NuvotonLed::sendOutputReport(const uint8_t* data, size_t length) {
  if (!data || length > kMaxOutputData) {
    // The buffer holds one report; a longer one would go out with filler in place of its tail.
    ConsoleLine("output report of " + std::to_string(length) + " bytes not sent");
    return false;
  }
  std::lock_guard<std::mutex> lock(impl_->reportMutex);
  auto& buffer = impl_->command.buffer();
  buffer.fill(kReportFiller);
  std::copy(data, data + length, buffer.begin());
  return impl_->command.io().writeReport(buffer.data(), length, nullptr, kOutputReportTimeoutMs);
}

bool NuvotonLed::sendLevelReport(int overall, int first, int second) {
  std::lock_guard<std::mutex> lock(impl_->reportMutex);
  auto& buffer = impl_->command.buffer();
  const auto report = BuildLevelReport(overall, first, second);
  std::copy(report.begin(), report.end(), buffer.begin());
  return impl_->command.io().writeReport(buffer.data(), kLevelReportSize, nullptr, kLevelReportTimeoutMs);
}

bool NuvotonLed::sendLevelReportShort(int overall, int first, int second, bool jazz) {
  const auto report = BuildLevelReportShort(overall, first, second, jazz);
  return sendOutputReport(report.data(), report.size());
}

bool NuvotonLed::sampleAudio(bool inch32, bool jazz) {
  // Only the audio thread samples, so the meter needs no lock.
  auto& meter = impl_->meter;
  meter = impl_->backend->audio->OpenDefaultRenderMeter();
  if (!meter) return false;
  bool muted = false;
  float peak = 0.0f;
  uint32_t channels = 0;
  float peaks[2] = {0.0f, 0.0f};
  const bool sampled = meter->GetMute(muted) && meter->GetPeakValue(peak) &&
                       meter->GetMeteringChannelCount(channels) &&
                       meter->GetChannelsPeakValues(std::min<uint32_t>(channels, 2), peaks);
  meter.reset();
  if (!sampled) return false;
  const AudioLevels levels = LevelsOf(muted, peak, peaks[0], peaks[1]);
  return inch32 ? sendLevelReportShort(levels.overall, levels.first, levels.second, jazz)
                : sendLevelReport(levels.overall, levels.first, levels.second);
}

void NuvotonLed::abortWrite() { impl_->command.io().abortWrite(); }
