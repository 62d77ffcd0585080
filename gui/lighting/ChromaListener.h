#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "kalio/platform/platform.h"

// Follows the broadcast library: loads it, registers for its events and hands every broadcast
// colour to the colour sink. One per process, driven by the GUI thread; the events arrive on
// the library's own thread.
class ChromaListener {
 public:
  // Results, as the system's error codes.
  static constexpr int kSuccess = 0;
  static constexpr int kErrorInvalidFunction = 1;
  static constexpr int kErrorFileNotFound = 2;
  static constexpr int kErrorAlreadyInitialized = 1247;
  static constexpr int kErrorFunctionFailed = 1627;
  static constexpr int kErrorInvalidState = 5023;

  static constexpr int kEventEffect = 1;
  static constexpr int kEventStatus = 2;

  // Receives (red, green, blue) of each broadcast colour. Install before init; keep it until
  // uninit (the library's thread reads it without a lock).
  using ColourSink = std::function<void(int, int, int)>;
  static void setColourSink(ColourSink sink);

  static ChromaListener& instance();

  ChromaListener() = default;
  ~ChromaListener();
  ChromaListener(const ChromaListener&) = delete;
  ChromaListener& operator=(const ChromaListener&) = delete;

  int init();
  int uninit();
  bool isLoaded() const { return module_ != nullptr; }

  // The library's event callback.
  static long eventCallback(int type, void* data);

 private:
  using InitFunction = long (*)(uint32_t, uint32_t, uint32_t, uint32_t);
  using EventCallback = long (*)(int, void*);
  using RegisterFunction = long (*)(EventCallback);
  using PlainFunction = long (*)();

  std::shared_ptr<kalio::platform::Backend> backend_;  // the loader the module came from
  kalio::platform::Library::Module module_ = nullptr;
};
