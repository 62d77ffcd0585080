#pragma once

#include <cstdint>

namespace kalio::platform {

// Result codes as the operating system reports them, so callers keep the checks they would make
// against the real calls.
constexpr long kErrorSuccess = 0;
constexpr long kErrorFileNotFound = 2;
constexpr long kErrorAccessDenied = 5;
constexpr long kErrorInvalidHandle = 6;
constexpr long kErrorNotSupported = 50;
constexpr long kErrorInvalidParameter = 87;
constexpr long kErrorCallNotImplemented = 120;
constexpr long kErrorInsufficientBuffer = 122;
constexpr long kErrorNoMoreItems = 259;
constexpr long kErrorGenFailure = 31;

}  // namespace kalio::platform
