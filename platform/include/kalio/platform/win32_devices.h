#pragma once

#include <memory>

#include "kalio/platform/audio.h"
#include "kalio/platform/export.h"
#include "kalio/platform/hid.h"

namespace kalio::platform {

// The real Windows implementations of the device facilities, for the Windows default backend.
// Built into the platform library on Windows only.
KALIO_PLATFORM_API std::shared_ptr<Hid> MakeWin32Hid();
KALIO_PLATFORM_API std::shared_ptr<Audio> MakeWin32Audio();

}  // namespace kalio::platform
