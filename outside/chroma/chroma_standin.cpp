// Stand-in for the broadcast library. On its own thread it tells the registered callback the
// broadcast status (live / not live) and every broadcast colour of the simulated machine, the
// current ones at registration and then each change.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "kalio/sim/machine.h"

#if defined(_WIN32)
#  define STANDIN_EXPORT extern "C" __declspec(dllexport)
#else
#  define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

using EventCallback = long (*)(int type, void* data);

constexpr long kOk = 0;
constexpr long kInvalidParameter = 87;
constexpr long kInvalidState = 5023;

constexpr int kEventEffect = 1;
constexpr int kEventStatus = 2;
constexpr intptr_t kStatusLive = 1;
constexpr intptr_t kStatusNotLive = 2;
constexpr size_t kColours = 4;  // every colour of an event is the broadcast colour

// How long the event thread waits between looks at another process's changes.
constexpr auto kPollPeriod = std::chrono::milliseconds(100);

struct Library {
  std::mutex mutex;
  bool initialised = false;
  EventCallback callback = nullptr;
  std::thread events;
  std::atomic<bool> stop{false};
  std::shared_ptr<kalio::sim::Machine> machine;

  ~Library() {
    // A process that ends without UnInit: let the thread die with it.
    stop = true;
    if (events.joinable()) events.detach();
  }
};

Library& State() {
  static Library library;
  return library;
}

void Deliver(int type, void* data) {
  Library& lib = State();
  EventCallback callback;
  {
    std::lock_guard<std::mutex> lock(lib.mutex);
    callback = lib.callback;
  }
  if (callback) callback(type, data);
}

void RunEvents(std::shared_ptr<kalio::sim::Machine> machine) {
  Library& lib = State();
  bool first = true;
  kalio::sim::ChromaSpec last;
  while (!lib.stop) {
    const kalio::sim::ChromaSpec now =
        first ? machine->lighting().Chroma() : machine->lighting().WaitForChroma(last.sequence, kPollPeriod);
    if (lib.stop) break;
    if (!first && now.sequence == last.sequence) continue;
    if (first || now.live != last.live) {
      Deliver(kEventStatus, reinterpret_cast<void*>(now.live ? kStatusLive : kStatusNotLive));
    }
    if (now.live) {
      // COLORREF: red in the low byte, then green and blue.
      const uint32_t colour = now.color[0] | (uint32_t{now.color[1]} << 8) | (uint32_t{now.color[2]} << 16);
      std::array<uint32_t, kColours> colours;
      colours.fill(colour);
      Deliver(kEventEffect, colours.data());
    }
    last = now;
    first = false;
  }
}

void StopEvents(Library& lib, std::unique_lock<std::mutex>& lock) {
  if (!lib.events.joinable()) return;
  lib.stop = true;
  std::thread events = std::move(lib.events);
  auto machine = lib.machine;
  lock.unlock();
  if (machine) machine->lighting().WakeChromaWaiters();
  if (events.get_id() == std::this_thread::get_id()) {
    events.detach();  // asked from inside a callback: the thread ends after it returns
  } else {
    events.join();
  }
  lock.lock();
}

}  // namespace

STANDIN_EXPORT long Init(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  if ((a | b | c | d) == 0) return kInvalidParameter;  // no application identifier
  Library& lib = State();
  std::lock_guard<std::mutex> lock(lib.mutex);
  lib.initialised = true;
  return kOk;
}

STANDIN_EXPORT long RegisterEventNotification(EventCallback callback) {
  if (!callback) return kInvalidParameter;
  Library& lib = State();
  std::unique_lock<std::mutex> lock(lib.mutex);
  if (!lib.initialised) return kInvalidState;
  StopEvents(lib, lock);
  lib.callback = callback;
  // Only a simulated machine has a broadcast source; elsewhere no event ever comes.
  lib.machine = kalio::sim::ActiveMachine();
  if (lib.machine) {
    lib.stop = false;
    lib.events = std::thread(RunEvents, lib.machine);
  }
  return kOk;
}

STANDIN_EXPORT long UnRegisterEventNotification() {
  Library& lib = State();
  std::unique_lock<std::mutex> lock(lib.mutex);
  StopEvents(lib, lock);
  lib.callback = nullptr;
  lib.machine.reset();
  return kOk;
}

STANDIN_EXPORT long UnInit() {
  Library& lib = State();
  std::unique_lock<std::mutex> lock(lib.mutex);
  if (!lib.initialised) return kInvalidState;
  StopEvents(lib, lock);
  lib.callback = nullptr;
  lib.machine.reset();
  lib.initialised = false;
  return kOk;
}
