#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kalio/platform/export.h"

namespace kalio::sim {

// DDC/CI faults of a monitor, switched on by a world or a test.
struct DdcFaults {
  uint32_t dropReplies = 0;        // the next N requests get no reply
  std::set<uint8_t> ignoreWrites;  // writes to these codes are acknowledged and dropped
  std::set<uint8_t> wrongOnce;     // the next read of each of these codes answers a wrong value
  bool failAll = false;            // nothing answers
  bool operator==(const DdcFaults& o) const {
    return dropReplies == o.dropReplies && ignoreWrites == o.ignoreWrites && wrongOnce == o.wrongOnce &&
           failAll == o.failAll;
  }
  bool any() const { return dropReplies || !ignoreWrites.empty() || !wrongOnce.empty() || failAll; }
};

// How a monitor answers DDC/CI, as its world entry describes it.
struct DdcSpec {
  bool enabled = true;                   // false: the monitor does not speak DDC/CI at all
  std::optional<uint32_t> replyDelayMs;  // the world's delay when absent
  uint16_t firmware = 0x0100;            // "Firmware Version" (VCP 0xC9)
  std::map<uint8_t, uint16_t> values;    // factory values that differ from the model's
  DdcFaults faults;                      // switched on from the start
};

// The monitor's USB hub (the channel of the hub command library and the scaler commands).
struct HubSpec {
  bool present = false;
  uint32_t version = 0x0105;             // what the hub reports as its version
};

// One monitor of a world, as world.json describes it (see docs/simulated-machine.md).
struct MonitorSpec {
  std::string model;       // family model name; empty for a monitor given only by its EDID
  std::string serial;      // serial text in the composed EDID; empty: no serial descriptor
  std::string name;        // model name text in the composed EDID (defaults to `model`)
  std::vector<uint8_t> edid;  // resolved EDID bytes: the blob file's, or composed
  bool edidInRegistry = true;  // false: no "EDID" value under "Device Parameters"
  int32_t x = 0;
  int32_t y = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  double refresh = 60.0;
  uint32_t rotation = 1;   // 1 identity, 2 = 90, 3 = 180, 4 = 270 degrees
  bool primary = false;
  int32_t dpiStep = 0;
  uint32_t bitsPerPixel = 32;
  bool active = true;      // on the desktop
  bool attached = true;    // connected
  uint32_t outputTechnology = 10;  // DisplayPort
  uint32_t scaling = 1;
  int displayNumber = 0;   // the N of "\\.\DISPLAYN"; 0: position in the list + 1
  std::string hardwareId;  // derived from the EDID when empty
  std::string deviceId;    // derived when empty
  std::string driverValue; // the registry's "Driver" value; derived when empty
  nlohmann::json entry;    // the whole world.json entry, for devices described beside it
  DdcSpec ddc;
  HubSpec hub;
};

struct World {
  std::string folder;      // the world folder; empty for a world built in code
  std::vector<MonitorSpec> monitors;
  std::string biosSerial;
  std::optional<uint32_t> topology;  // DISPLAYCONFIG_TOPOLOGY_ID; derived when absent
  uint32_t ddcReplyDelayMs = 40;     // how long a monitor takes to answer a DDC/CI request
  nlohmann::json description;        // the whole world.json
};

// Reads a world description. Relative EDID paths are taken from `folder`. On a problem returns
// false with `error` naming the field and what is wrong with it.
KALIO_PLATFORM_API bool ParseWorld(const nlohmann::json& description, const std::string& folder,
                                   World& out, std::string& error);

// Reads `folder`/world.json. The error names the file.
KALIO_PLATFORM_API bool LoadWorldFolder(const std::string& folder, World& out, std::string& error);

// The names of the built-in world descriptions, "default" first.
KALIO_PLATFORM_API std::vector<std::string> PresetNames();

// A built-in world description; null JSON for an unknown name.
KALIO_PLATFORM_API nlohmann::json Preset(const std::string& name);

// The world a process runs on when no world folder is given.
KALIO_PLATFORM_API World DefaultWorld();

}  // namespace kalio::sim
