#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kalio/platform/export.h"

namespace kalio::platform {

// QueryDisplayConfig flags.
constexpr uint32_t kQdcAllPaths = 0x1;
constexpr uint32_t kQdcOnlyActivePaths = 0x2;
constexpr uint32_t kQdcDatabaseCurrent = 0x4;

// DISPLAYCONFIG_TOPOLOGY_ID values.
constexpr uint32_t kTopologyInternal = 0x1;
constexpr uint32_t kTopologyClone = 0x2;
constexpr uint32_t kTopologyExtend = 0x4;
constexpr uint32_t kTopologyExternal = 0x8;

// DISPLAYCONFIG_MODE_INFO_TYPE values.
constexpr uint32_t kModeInfoTypeSource = 1;
constexpr uint32_t kModeInfoTypeTarget = 2;
constexpr uint32_t kModeInfoTypeDesktopImage = 3;
constexpr uint32_t kModeIndexInvalid = 0xFFFFFFFF;

// DISPLAYCONFIG_ROTATION, DISPLAYCONFIG_SCALING and a few DISPLAYCONFIG_VIDEO_OUTPUT_TECHNOLOGY
// values.
constexpr uint32_t kRotationIdentity = 1;
constexpr uint32_t kRotation90 = 2;
constexpr uint32_t kRotation180 = 3;
constexpr uint32_t kRotation270 = 4;
constexpr uint32_t kScalingIdentity = 1;
constexpr uint32_t kOutputHdmi = 5;
constexpr uint32_t kOutputDisplayPortExternal = 10;
constexpr uint32_t kOutputInternal = 0x80000000;

struct AdapterId {
  uint32_t lowPart = 0;
  int32_t highPart = 0;
  friend bool operator==(const AdapterId& a, const AdapterId& b) {
    return a.lowPart == b.lowPart && a.highPart == b.highPart;
  }
};

struct PathSourceInfo {
  AdapterId adapterId;
  uint32_t id = 0;
  uint32_t modeInfoIdx = kModeIndexInvalid;
  uint32_t statusFlags = 0;
};

struct PathTargetInfo {
  AdapterId adapterId;
  uint32_t id = 0;
  uint32_t modeInfoIdx = kModeIndexInvalid;
  uint32_t outputTechnology = 0;
  uint32_t rotation = kRotationIdentity;
  uint32_t scaling = kScalingIdentity;
  uint32_t refreshNumerator = 0;
  uint32_t refreshDenominator = 0;
  uint32_t scanLineOrdering = 0;
  bool targetAvailable = false;
  uint32_t statusFlags = 0;
};

struct ConfigPath {
  PathSourceInfo sourceInfo;
  PathTargetInfo targetInfo;
  uint32_t flags = 0;
};

// A mode entry; for source modes the position and size of the source on the desktop, for
// target modes the active size of the video signal.
struct ConfigMode {
  uint32_t infoType = 0;
  uint32_t id = 0;
  AdapterId adapterId;
  uint32_t width = 0;
  uint32_t height = 0;
  int32_t positionX = 0;
  int32_t positionY = 0;
};

// The relative DPI scale request (device-info type -3): steps relative to the recommended one.
struct DpiScaleInfo {
  int32_t minScaleRel = 0;
  int32_t curScaleRel = 0;
  int32_t maxScaleRel = 0;
};

// The display-configuration database.
class KALIO_PLATFORM_API DisplayConfig {
 public:
  virtual ~DisplayConfig();

  // GetDisplayConfigBufferSizes. Returns a Windows error code.
  virtual long GetBufferSizes(uint32_t flags, uint32_t& numPaths, uint32_t& numModes) = 0;

  // QueryDisplayConfig. On entry the vectors' sizes are the buffer sizes; on success they are
  // cut to the returned counts. `topologyId` is written for kQdcDatabaseCurrent.
  virtual long Query(uint32_t flags, std::vector<ConfigPath>& paths, std::vector<ConfigMode>& modes,
                     uint32_t& topologyId) = 0;

  // DisplayConfigGetDeviceInfo with the get-source-name request: the GDI device name.
  virtual long GetSourceName(const AdapterId& adapter, uint32_t sourceId, std::wstring& gdiName) = 0;

  // DisplayConfigGetDeviceInfo with the relative DPI request (type -3, 32-byte packet).
  virtual long GetDpiScale(const AdapterId& adapter, uint32_t sourceId, DpiScaleInfo& out) = 0;
};

}  // namespace kalio::platform
