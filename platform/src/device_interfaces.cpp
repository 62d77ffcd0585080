// Out-of-line destructors anchor the vtables of the device facilities in the platform library.
#include "kalio/platform/audio.h"
#include "kalio/platform/hid.h"

namespace kalio::platform {

Hid::~Hid() = default;
AudioMeter::~AudioMeter() = default;
Audio::~Audio() = default;

}  // namespace kalio::platform
