#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Reading EDID files as people have them: raw binary (the registry's or sysfs's bytes), or hex
// text as edid-decode and the usual dump tools print it.
// Returns false with `error` when the content is neither.
bool DecodeEdidFile(const std::string& content, std::string& edid, std::string& error);

// Every getter of the parser as one JSON object, keyed by the getter name without "Get".
nlohmann::ordered_json EdidReport(const std::string& edid);
