#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "kalio/platform/platform.h"

// One opened HID interface: a read and a write handle and the events its writes wait on.
// Used by the thread that owns its NuvotonLed and that control's audio thread; the writes are
// serialised by the NuvotonLed.
class CHidIO {
 public:
  CHidIO();
  ~CHidIO();
  CHidIO(const CHidIO&) = delete;
  CHidIO& operator=(const CHidIO&) = delete;

  // Searches the present HID interfaces from `index` for the first with the vendor and product
  // id and opens it for reading and writing. `index` comes back as the position just past the
  // match, or past the last interface looked at when nothing matched.
  bool openDevice(int vendorId, int productId, int& index);

  // Writes an output report and waits up to `timeoutMs` for it to go out.
  bool writeReport(const uint8_t* buffer, size_t length, uint32_t* written, uint32_t timeoutMs);

  // HidD_SetFeature on the write handle.
  bool setFeature(const uint8_t* data, size_t length);

  // Makes a write that is waiting give up.
  void abortWrite();

  // Cancels pending I/O and closes both handles; the events stay.
  void close();

  bool isOpen() const { return writeHandle_ != kalio::platform::kInvalidHidHandle; }

 private:
  std::shared_ptr<kalio::platform::Backend> backend_;
  kalio::platform::HidHandle readHandle_ = kalio::platform::kInvalidHidHandle;
  kalio::platform::HidHandle writeHandle_ = kalio::platform::kInvalidHidHandle;
  kalio::platform::HidEvent readEvent_ = kalio::platform::kNoHidEvent;
  kalio::platform::HidEvent writeEvent_ = kalio::platform::kNoHidEvent;
  kalio::platform::HidEvent abortEvent_ = kalio::platform::kNoHidEvent;
};
