#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One monitor's LED controller: finds and opens it, and sends effect and level reports.
// Effect reports come from the GUI thread (and the broadcast thread), level reports from the
// control's audio thread; the report buffer is guarded so the two never mix.
class NuvotonLed {
 public:
  struct Impl;

  // Searches from `deviceIndex` and opens the controller; a failed open still gives an object,
  // whose writes fail.
  NuvotonLed(int vendorId, int productId, int deviceIndex, int commandSize);
  ~NuvotonLed();
  NuvotonLed(const NuvotonLed&) = delete;
  NuvotonLed& operator=(const NuvotonLed&) = delete;

  // The controller of `model` from the identity table, searched from `startIndex`; null for a
  // model without lighting.
  static std::shared_ptr<NuvotonLed> create(const std::string& model, int startIndex);

  bool isOpen() const;
  // After construction: the index just past the matched interface.
  int deviceIndex() const { return deviceIndex_; }
  int commandSize() const { return commandSize_; }

  // A feature report of at least the command size, sent whole; shorter data is not sent.
  bool setFeatureReport(const std::vector<uint8_t>& bytes);
  // Up to 63 bytes in the 0xCC-filled report buffer, written with a 100 ms time-out.
  bool sendOutputReport(const uint8_t* data, size_t length);
  // The 64-byte level report, written with a 10 ms time-out.
  bool sendLevelReport(int overall, int first, int second);
  // The 8-byte level report of the 32-inch family.
  bool sendLevelReportShort(int overall, int first, int second, bool jazz);
  // One audio sample of the default render endpoint and one level report from it. True when
  // the report went out.
  bool sampleAudio(bool inch32, bool jazz);

  // Makes a write that is waiting for the controller give up at once.
  void abortWrite();

 private:
  std::shared_ptr<Impl> impl_;
  int vendorId_;
  int productId_;
  int deviceIndex_;
  int commandSize_;
};
