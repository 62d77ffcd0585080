#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "NuvotonLed.h"
#include "kalio/platform/clock.h"

// The HID interface index at which the next controller search starts. Touched by the thread
// that creates the controls.
extern int LedDeviceIndex;

// The lighting of one monitor: the effect and colour it shows, the audio-level stream to its
// controller, and whether it follows the broadcast colour. Created and driven by the GUI thread;
// the audio thread streams level reports; the broadcast thread calls applyChromaColour.
class KRGBControl {
 public:
  explicit KRGBControl(const std::string& modelName);
  // Stops the audio thread and waits until it has left its cycle before the controller goes.
  ~KRGBControl();
  KRGBControl(const KRGBControl&) = delete;
  KRGBControl& operator=(const KRGBControl&) = delete;

  bool setMode(const std::string& name);
  bool setModeColour(const std::string& name, uint8_t red, uint8_t green, uint8_t blue);
  // While following the broadcast: a Solid effect of the colour, sent twice.
  void applyChromaColour(int red, int green, int blue);
  void setRazerChroma(bool on);

  bool hasLed() const { return led_ != nullptr; }
  const std::string& modelName() const { return modelName_; }
  int deviceIndex() const { return deviceIndex_; }
  bool isChroma() const { return chroma_; }
  std::string modeName() const;
  std::array<uint8_t, 3> colour() const;
  // An audio thread is inside its loop.
  bool isStreaming() const { return streaming_; }

 private:
  void start();
  void startAudioThread();
  void stopAudioThread();
  void detectAudio(uint64_t generation);
  bool sendCurrentEffect();

  std::shared_ptr<NuvotonLed> led_;
  const std::string modelName_;
  std::shared_ptr<kalio::platform::Clock> clock_;
  int deviceIndex_ = 0;

  mutable std::mutex mutex_;  // mode name and colour
  std::string modeName_;
  uint8_t red_ = 0;
  uint8_t green_ = 0;
  uint8_t blue_ = 0;

  std::atomic<bool> running_{false};
  std::atomic<bool> chroma_{false};
  std::atomic<bool> streaming_{false};
  std::atomic<uint64_t> generation_{0};  // a thread of an older generation leaves its loop
  std::mutex threadMutex_;
  std::thread audioThread_;
};
