#pragma once

#include <string>

// The raw EDID the system stored for a monitor device id ("MONITOR\<hardware id>\<driver class
// GUID>\<driver instance>"), found under the display enumeration key by the instance whose
// "driver" value names the same driver. Empty when the id has fewer than four parts or no
// instance matches.
std::string ReadEdidFromRegistry(const std::wstring& deviceId);
