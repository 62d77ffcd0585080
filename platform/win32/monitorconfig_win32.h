#pragma once

#include <memory>

#include "kalio/platform/export.h"
#include "kalio/platform/monitorconfig.h"

namespace kalio::platform {

// The real monitor-configuration calls (user32 and dxva2).
KALIO_PLATFORM_API std::shared_ptr<MonitorConfiguration> MakeWin32MonitorConfiguration();

}  // namespace kalio::platform
