#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kalio/platform/export.h"

namespace kalio::platform {

// A device handle as CreateFileW hands it out; kInvalidHidHandle (INVALID_HANDLE_VALUE) when none.
using HidHandle = intptr_t;
constexpr HidHandle kInvalidHidHandle = -1;

// An event object; kNoHidEvent when CreateEventW failed.
using HidEvent = intptr_t;
constexpr HidEvent kNoHidEvent = 0;

// The access a device path is opened with: none (enough for the attributes), GENERIC_READ or
// GENERIC_WRITE. Write handles are opened for overlapped I/O.
enum class HidAccess { None, Read, Write };

// HIDD_ATTRIBUTES.
struct HidAttributes {
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  uint16_t versionNumber = 0;
};

// How an overlapped output-report write ended.
enum class HidWrite {
  Written,   // the write event fired; the byte count is valid
  Aborted,   // the abort event fired first
  TimedOut,  // neither fired within the time-out
  Failed,    // WriteFile or the wait failed
};

// The HID class driver and SetupAPI's list of HID device interfaces.
class KALIO_PLATFORM_API Hid {
 public:
  virtual ~Hid();

  // The present HID device interfaces (SetupDiGetClassDevsW of the HidD_GetHidGuid class with
  // DIGCF_PRESENT | DIGCF_DEVICEINTERFACE), in enumeration order: paths[i] is the device path of
  // interface i. An interface whose path cannot be read is listed with an empty path so that the
  // indexes of the others stay put. False when the device-information set cannot be had.
  virtual bool PresentInterfaces(std::vector<std::wstring>& paths) = 0;

  // CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
  // FILE_ATTRIBUTE_NORMAL). kInvalidHidHandle on failure.
  virtual HidHandle Open(const std::wstring& path, HidAccess access) = 0;
  virtual bool Close(HidHandle device) = 0;
  virtual bool CancelIo(HidHandle device) = 0;

  virtual bool GetAttributes(HidHandle device, HidAttributes& out) = 0;

  // HidD_SetFeature with exactly `length` bytes, the report id first.
  virtual bool SetFeature(HidHandle device, const uint8_t* data, size_t length) = 0;

  // WriteFile of an output report with an OVERLAPPED whose event is `writeEvent`, then a wait on
  // {abortEvent, writeEvent} for whichever fires first, up to `timeoutMs`. On Written the write
  // event has been reset and `written` holds the byte count. On any other outcome a write still
  // in flight has been cancelled and has finished before the call returns, so nothing refers to
  // the caller's buffer afterwards. The abort event is left as it is.
  virtual HidWrite WriteReport(HidHandle device, const uint8_t* data, size_t length, HidEvent abortEvent,
                               HidEvent writeEvent, uint32_t timeoutMs, uint32_t& written) = 0;

  // Manual-reset, unnamed events, created non-signalled.
  virtual HidEvent NewEvent() = 0;
  virtual bool SignalEvent(HidEvent event) = 0;
  virtual bool ClearEvent(HidEvent event) = 0;
  virtual bool DeleteEvent(HidEvent event) = 0;
};

}  // namespace kalio::platform
