#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kalio/platform/hid.h"
#include "kalio/sim/world.h"

namespace kalio::sim {

class Machine;

// Faults a LED controller can be given: unplugged (its interfaces are listed but cannot be
// opened, and open handles stop working), writes that never complete (they run past any
// time-out), feature reports refused.
enum class LedFault { None, Unplugged, Stall, RefuseFeature };
KALIO_PLATFORM_API const char* LedFaultName(LedFault fault);
KALIO_PLATFORM_API bool ParseLedFault(const std::string& text, LedFault& out);

// The LED controller a world monitor carries.
struct LedSpec {
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  uint32_t commandSize = 191;      // the shortest feature report accepted
  uint32_t reportIntervalMs = 4;   // one output report per interval, like an interrupt endpoint
  LedFault fault = LedFault::None;
};

// The default render endpoint's meter.
struct AudioSpec {
  bool present = true;
  bool muted = false;
  float peak = 0.0f;
  std::vector<float> channels = {0.0f, 0.0f};  // one peak per channel
};

// What the broadcast source on this machine sends.
struct ChromaSpec {
  bool live = false;
  std::array<uint8_t, 3> color = {0, 0, 0};
  uint64_t sequence = 0;  // grows with every change
};

// The lighting hardware a world describes: per monitor the controller it carries (none for a
// model without lighting), the audio endpoint and the broadcast source.
struct LightingWorld {
  std::vector<std::optional<LedSpec>> leds;  // one entry per world monitor
  AudioSpec audio;
  ChromaSpec chroma;
};

// Reads the lighting fields of a parsed world ("led" of each monitor, "audio", "chroma").
KALIO_PLATFORM_API bool ParseLightingWorld(const World& world, LightingWorld& out, std::string& error);

// The LED controller ids a family model's hardware carries; nullopt for a model without lighting.
KALIO_PLATFORM_API std::optional<std::pair<uint16_t, uint16_t>> LedIdsOfModel(const std::string& model);

// One zone of an effect report as the controller understood it.
struct LedZone {
  int effect = 0;
  std::array<uint8_t, 3> color = {0, 0, 0};
};

struct LedEffect {
  std::string kind;             // "feature" or "output"
  std::vector<LedZone> zones;   // two for a feature report, one for an output report
  std::vector<uint8_t> bytes;   // the report's first 16 bytes
};

// What a controller received in this process, decoded.
struct LedRecord {
  size_t monitor = 0;
  std::string model;
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  uint32_t interfaceIndex = 0;  // of its first interface in the HID list
  uint64_t effectReports = 0;
  uint64_t levelReports = 0;
  uint64_t otherReports = 0;
  uint64_t refused = 0;         // feature reports and writes that were not taken
  uint64_t timedOut = 0;
  std::optional<LedEffect> latestEffect;
  std::array<int, 3> latestLevels = {0, 0, 0};
  int latestSubMode = 0;        // the short level report's sub-mode; 0 for the long form
};

// The simulated machine's lighting hardware: the HID interface list with its keyboard, mouse and
// one LED controller (two interfaces) per monitor with lighting; the audio endpoint; the
// broadcast source. What the controllers receive is kept in the "led" state section (flushed a
// few times a second while reports stream), the audio endpoint's and the broadcast source's
// changeable values in "audio" and "chroma", so other processes see and change them.
class KALIO_PLATFORM_API Lighting {
 public:
  enum class InterfaceKind { Keyboard, Mouse, LedControl, LedSecondary };
  struct Interface {
    std::wstring path;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    InterfaceKind kind = InterfaceKind::Keyboard;
    int controller = -1;
  };

  Lighting(Machine& machine, LightingWorld world);
  ~Lighting();
  Lighting(const Lighting&) = delete;
  Lighting& operator=(const Lighting&) = delete;

  const std::vector<Interface>& interfaces() const { return interfaces_; }
  size_t ControllerCount() const { return controllers_.size(); }
  // The controller of world monitor `monitor`, or -1.
  int ControllerOfMonitor(size_t monitor) const;
  // The state section key of a controller: its monitor's display number.
  std::string ControllerKey(size_t controller) const;

  LedRecord Received(size_t controller);
  LedFault Fault(size_t controller);
  void SetFault(size_t controller, LedFault fault);
  void SetReportInterval(size_t controller, uint32_t milliseconds);
  uint32_t ReportInterval(size_t controller);
  // Writes what this process's controllers received into the state now.
  void Flush();

  AudioSpec Audio();
  void SetAudio(const AudioSpec& audio);

  ChromaSpec Chroma();
  void SetChroma(bool live, std::array<uint8_t, 3> color);
  // Waits (real time; this stands for the source's own event loop) until the broadcast's sequence
  // differs from `seen` or `timeout` passed, and returns the broadcast as it is then.
  ChromaSpec WaitForChroma(uint64_t seen, std::chrono::milliseconds timeout);
  // Wakes every WaitForChroma at once (a stand-in library shutting down).
  void WakeChromaWaiters();

  // The controller's side of the HID calls.
  bool CanOpen(size_t controller);
  bool AcceptFeature(size_t controller, const uint8_t* data, size_t length);
  platform::HidWrite AcceptOutput(size_t controller, const uint8_t* data, size_t length, uint32_t timeoutMs,
                                  const std::function<bool()>& aborted, uint32_t& written);

 private:
  struct Controller;
  void Decode(Controller& c, const uint8_t* data, size_t length, bool feature);
  void RefreshFault(Controller& c, bool force);
  void FlushLocked(Controller& c);
  std::chrono::steady_clock::time_point Now();

  Machine& machine_;
  std::vector<Interface> interfaces_;
  std::vector<std::unique_ptr<Controller>> controllers_;
  AudioSpec worldAudio_;
  ChromaSpec worldChroma_;

  std::mutex audioMutex_;
  std::optional<AudioSpec> audioCache_;
  std::chrono::steady_clock::time_point audioReadAt_{};

  std::mutex chromaMutex_;
  std::condition_variable chromaChanged_;
  uint64_t wakeups_ = 0;
};

}  // namespace kalio::sim
