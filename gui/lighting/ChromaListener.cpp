#include "ChromaListener.h"

#include <cstdio>
#include <string>

namespace {

// The application identifier this program registers with, {5b2d7c3e-91a4-4e0f-8c61-d3a97e2b40f6},
// passed as the four 32-bit words of its in-memory layout.
constexpr uint32_t kApplicationId[4] = {0x5B2D7C3E, 0x4E0F91A4, 0xA9D3618C, 0xF6402B7E};

ChromaListener::ColourSink& Sink() {
  static ChromaListener::ColourSink sink;
  return sink;
}

void ConsoleLine(const char* text) {
  std::fputs(text, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Looked for beside this program first.
const char kAnchor = 0;

template <class F>
F Lookup(kalio::platform::Library& library, kalio::platform::Library::Module module, const char* name) {
  return reinterpret_cast<F>(library.Resolve(module, name));
}

}  // namespace

void ChromaListener::setColourSink(ColourSink sink) { Sink() = std::move(sink); }

ChromaListener& ChromaListener::instance() {
  static ChromaListener listener;
  return listener;
}

ChromaListener::~ChromaListener() {
  // The library's thread must not call into a program that is going away.
  if (module_) uninit();
}

int ChromaListener::init() {
  if (module_) {
    ConsoleLine("Already Initialized");
    return kErrorAlreadyInitialized;
  }
  backend_ = kalio::platform::Current();
  kalio::platform::Library& loader = *backend_->library;
  kalio::platform::Library::Module module = loader.Load(L"RzChromaBroadcastAPI.dll", &kAnchor);
  if (!module) {
    ConsoleLine("File Not Found");
    return kErrorFileNotFound;
  }
  auto initialise = Lookup<InitFunction>(loader, module, "Init");
  auto registerEvents = Lookup<RegisterFunction>(loader, module, "RegisterEventNotification");
  if (!initialise) {
    // Nothing can be done with a library that cannot be started; it does not stay loaded.
    ConsoleLine("Invalid Function");
    loader.Free(module);
    return kErrorInvalidFunction;
  }
  module_ = module;
  if (initialise(kApplicationId[0], kApplicationId[1], kApplicationId[2], kApplicationId[3]) != 0) {
    ConsoleLine("Function Failed");
    return kErrorFunctionFailed;
  }
  if (registerEvents) registerEvents(&ChromaListener::eventCallback);
  return kSuccess;
}

int ChromaListener::uninit() {
  if (!module_) return kErrorInvalidState;
  kalio::platform::Library& loader = *backend_->library;
  if (auto unregister = Lookup<PlainFunction>(loader, module_, "UnRegisterEventNotification")) unregister();
  if (auto uninitialise = Lookup<PlainFunction>(loader, module_, "UnInit")) uninitialise();
  loader.Free(module_);
  module_ = nullptr;
  backend_.reset();
  return kSuccess;
}

long ChromaListener::eventCallback(int type, void* data) {
  if (type == kEventEffect) {
    const ColourSink& sink = Sink();
    if (data && sink) {
      // The first colour of the event's array, a COLORREF: red, green, blue, unused.
      const auto* colour = static_cast<const unsigned char*>(data);
      sink(colour[0], colour[1], colour[2]);
    }
  } else if (type == kEventStatus) {
    const auto status = reinterpret_cast<intptr_t>(data);
    if (status == 1) ConsoleLine("Chroma Broadcast is Live");
    if (status == 2) ConsoleLine("Chroma Broadcast is Not Live");
  }
  return 0;
}
