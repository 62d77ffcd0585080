#include "KRGBControl.h"

#include <cstdio>
#include <exception>
#include <iostream>

#include "LedReports.h"
#include "kalio/platform/platform.h"

int LedDeviceIndex = 0;

namespace {

// How long the audio thread rests after a cycle that sent nothing (no endpoint, a controller
// that is not there or not answering). A cycle that sends is paced by the write itself.
constexpr std::chrono::milliseconds kIdleBackoff{30};

void ConsoleLine(const std::string& text) {
  std::fputs((text + "\n").c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace

KRGBControl::KRGBControl(const std::string& modelName)
    : modelName_(modelName), clock_(kalio::platform::Current()->clock) {
  start();
}

KRGBControl::~KRGBControl() {
  running_ = false;
  if (led_) led_->abortWrite();
  stopAudioThread();
  led_.reset();
}

void KRGBControl::start() {
  if (!led_) {
    led_ = NuvotonLed::create(modelName_, LedDeviceIndex);
    if (!led_) {
      ConsoleLine("Nuvoton Led init fail");
      return;
    }
    deviceIndex_ = led_->deviceIndex();
  }
  // The controller shows two interfaces: the next monitor's search starts past both.
  LedDeviceIndex = deviceIndex_ + 1;
  startAudioThread();
}

void KRGBControl::startAudioThread() {
  std::lock_guard<std::mutex> lock(threadMutex_);
  const uint64_t generation = ++generation_;
  if (audioThread_.joinable()) audioThread_.join();
  // Set before the thread exists, so a destruction that comes first is never undone by it.
  running_ = true;
  audioThread_ = std::thread(&KRGBControl::detectAudio, this, generation);
}

void KRGBControl::stopAudioThread() {
  std::lock_guard<std::mutex> lock(threadMutex_);
  ++generation_;
  if (audioThread_.joinable()) audioThread_.join();
}

void KRGBControl::detectAudio(uint64_t generation) {
  streaming_ = true;
  while (running_ && !chroma_ && generation_ == generation) {
    if (!led_) {
      ConsoleLine("led something wrong ");
      break;
    }
    bool jazz;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      jazz = modeName_ == "Jazz";
    }
    const bool inch32 = IsInch32Model(modelName_);
    bool sent = false;
    try {
      sent = led_->sampleAudio(inch32, jazz);
    } catch (const std::exception& e) {
      std::cerr << "Error = " << e.what() << std::endl;
    }
    if (!sent) clock_->SleepFor(kIdleBackoff);
  }
  streaming_ = false;
  ConsoleLine("DetectAudio is closed!!!!!!");
}

std::string KRGBControl::modeName() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return modeName_;
}

std::array<uint8_t, 3> KRGBControl::colour() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return {red_, green_, blue_};
}

bool KRGBControl::setMode(const std::string& name) {
  ConsoleLine("setMode " + name);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    modeName_ = name;
  }
  return sendCurrentEffect();
}

bool KRGBControl::setModeColour(const std::string& name, uint8_t red, uint8_t green, uint8_t blue) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    modeName_ = name;
    red_ = red;
    green_ = green;
    blue_ = blue;
  }
  return sendCurrentEffect();
}

void KRGBControl::applyChromaColour(int red, int green, int blue) {
  if (!chroma_) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    modeName_ = "Solid";
    red_ = static_cast<uint8_t>(red);
    green_ = static_cast<uint8_t>(green);
    blue_ = static_cast<uint8_t>(blue);
  }
  sendCurrentEffect();
  sendCurrentEffect();
}

void KRGBControl::setRazerChroma(bool on) {
  ConsoleLine(std::string("setRazerChroma, condition is ") + (on ? "1" : "0"));
  const bool restart = chroma_ && !on;
  chroma_ = on;
  if (restart && led_) startAudioThread();
}

bool KRGBControl::sendCurrentEffect() {
  if (!led_) return false;
  std::string mode;
  uint8_t red, green, blue;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    mode = modeName_;
    red = red_;
    green = green_;
    blue = blue_;
  }
  const LedFamily family = LedFamilyOf(modelName_);
  const std::vector<uint8_t> report = BuildEffectReport(family, mode, red, green, blue);
  if (family == LedFamily::Inch32) return led_->sendOutputReport(report.data(), report.size());
  return led_->setFeatureReport(report);
}
