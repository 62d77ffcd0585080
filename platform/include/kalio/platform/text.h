#pragma once

#include <string>

#include "kalio/platform/export.h"

namespace kalio::platform {

// UTF-8 to the platform's wide text (UTF-16 on Windows, UTF-32 elsewhere). Never throws: an
// ill-formed sequence becomes one U+FFFD per maximal ill-formed subpart, the replacement the
// Unicode standard recommends.
KALIO_PLATFORM_API std::wstring Utf8ToWide(const std::string& utf8);

// Wide text back to UTF-8; unpaired surrogates become U+FFFD.
KALIO_PLATFORM_API std::string WideToUtf8(const std::wstring& wide);

}  // namespace kalio::platform
