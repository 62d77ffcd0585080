#pragma once

#include <cstdint>
#include <memory>

#include "kalio/platform/export.h"

namespace kalio::platform {

// The meter of the default render endpoint for one sample: IAudioEndpointVolume and
// IAudioMeterInformation of the device. Destroying it releases the interfaces it holds.
class KALIO_PLATFORM_API AudioMeter {
 public:
  virtual ~AudioMeter();

  virtual bool GetMute(bool& muted) = 0;
  // The overall peak of the current period, 0.0 to 1.0.
  virtual bool GetPeakValue(float& peak) = 0;
  virtual bool GetMeteringChannelCount(uint32_t& count) = 0;
  // The peaks of the first `count` channels; `count` must not exceed the channel count.
  virtual bool GetChannelsPeakValues(uint32_t count, float* peaks) = 0;
};

// The system's audio endpoints.
class KALIO_PLATFORM_API Audio {
 public:
  virtual ~Audio();

  // CoInitialize on the calling thread, the multimedia device enumerator, the default audio
  // endpoint for render in the console role, and its endpoint volume and meter (CLSCTX_ALL).
  // Null when any step fails; whatever was created by then is released. CoUninitialize is
  // never called.
  virtual std::unique_ptr<AudioMeter> OpenDefaultRenderMeter() = 0;
};

}  // namespace kalio::platform
