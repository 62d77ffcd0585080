// The HID device interfaces and the audio endpoint of a simulated machine.
#include <map>
#include <mutex>

#include "kalio/sim/lighting.h"
#include "sim_facilities.h"

namespace kalio::sim {
namespace {

using namespace platform;

class SimHid final : public Hid {
 public:
  explicit SimHid(std::shared_ptr<Machine> machine) : machine_(std::move(machine)) {}

  bool PresentInterfaces(std::vector<std::wstring>& paths) override {
    paths.clear();
    for (const Lighting::Interface& i : lighting().interfaces()) paths.push_back(i.path);
    return true;
  }

  HidHandle Open(const std::wstring& path, HidAccess access) override {
    const auto& interfaces = lighting().interfaces();
    for (size_t index = 0; index < interfaces.size(); ++index) {
      const Lighting::Interface& i = interfaces[index];
      if (i.path != path) continue;
      // The system holds keyboards and mice for itself: only attribute queries get through.
      const bool input = i.kind == Lighting::InterfaceKind::Keyboard || i.kind == Lighting::InterfaceKind::Mouse;
      if (input && access != HidAccess::None) return kInvalidHidHandle;
      if (i.controller >= 0 && !lighting().CanOpen(static_cast<size_t>(i.controller))) return kInvalidHidHandle;
      std::lock_guard<std::mutex> lock(mutex_);
      const HidHandle handle = nextHandle_;
      nextHandle_ += 4;
      handles_[handle] = Open_{index, access};
      return handle;
    }
    return kInvalidHidHandle;
  }

  bool Close(HidHandle device) override {
    std::lock_guard<std::mutex> lock(mutex_);
    return handles_.erase(device) > 0;
  }

  bool CancelIo(HidHandle device) override {
    // Writes here finish or give up within the call that made them; nothing is left to cancel.
    std::lock_guard<std::mutex> lock(mutex_);
    return handles_.count(device) > 0;
  }

  bool GetAttributes(HidHandle device, HidAttributes& out) override {
    const Lighting::Interface* i = InterfaceOf(device, nullptr);
    if (!i) return false;
    if (i->controller >= 0 && !lighting().CanOpen(static_cast<size_t>(i->controller))) return false;
    out.vendorId = i->vendorId;
    out.productId = i->productId;
    out.versionNumber = 0x0100;
    return true;
  }

  bool SetFeature(HidHandle device, const uint8_t* data, size_t length) override {
    HidAccess access;
    const Lighting::Interface* i = InterfaceOf(device, &access);
    if (!i || i->kind != Lighting::InterfaceKind::LedControl) return false;
    return lighting().AcceptFeature(static_cast<size_t>(i->controller), data, length);
  }

  HidWrite WriteReport(HidHandle device, const uint8_t* data, size_t length, HidEvent abortEvent,
                       HidEvent writeEvent, uint32_t timeoutMs, uint32_t& written) override {
    written = 0;
    const Lighting::Interface* i = nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = handles_.find(device);
      if (it == handles_.end() || it->second.access != HidAccess::Write || !events_.count(abortEvent) ||
          !events_.count(writeEvent)) {
        return HidWrite::Failed;
      }
      i = &lighting().interfaces()[it->second.interface];
    }
    if (i->kind != Lighting::InterfaceKind::LedControl) return HidWrite::Failed;
    return lighting().AcceptOutput(static_cast<size_t>(i->controller), data, length, timeoutMs,
                                   [&] { return IsSignalled(abortEvent); }, written);
  }

  HidEvent NewEvent() override {
    std::lock_guard<std::mutex> lock(mutex_);
    const HidEvent event = nextHandle_;
    nextHandle_ += 4;
    events_[event] = false;
    return event;
  }
  bool SignalEvent(HidEvent event) override { return SetState(event, true); }
  bool ClearEvent(HidEvent event) override { return SetState(event, false); }
  bool DeleteEvent(HidEvent event) override {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_.erase(event) > 0;
  }

 private:
  struct Open_ {
    size_t interface;
    HidAccess access;
  };

  Lighting& lighting() { return machine_->lighting(); }

  const Lighting::Interface* InterfaceOf(HidHandle device, HidAccess* access) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = handles_.find(device);
    if (it == handles_.end()) return nullptr;
    if (access) *access = it->second.access;
    return &lighting().interfaces()[it->second.interface];
  }

  bool IsSignalled(HidEvent event) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = events_.find(event);
    return it != events_.end() && it->second;
  }

  bool SetState(HidEvent event, bool signalled) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = events_.find(event);
    if (it == events_.end()) return false;
    it->second = signalled;
    return true;
  }

  std::shared_ptr<Machine> machine_;
  std::mutex mutex_;
  intptr_t nextHandle_ = 0x1a4;
  std::map<HidHandle, Open_> handles_;
  std::map<HidEvent, bool> events_;
};

class SimAudioMeter final : public AudioMeter {
 public:
  explicit SimAudioMeter(AudioSpec audio) : audio_(std::move(audio)) {}

  bool GetMute(bool& muted) override {
    muted = audio_.muted;
    return true;
  }
  bool GetPeakValue(float& peak) override {
    peak = audio_.peak;
    return true;
  }
  bool GetMeteringChannelCount(uint32_t& count) override {
    count = static_cast<uint32_t>(audio_.channels.size());
    return true;
  }
  bool GetChannelsPeakValues(uint32_t count, float* peaks) override {
    if (!peaks || count > audio_.channels.size()) return false;  // E_INVALIDARG
    for (uint32_t i = 0; i < count; ++i) peaks[i] = audio_.channels[i];
    return true;
  }

 private:
  AudioSpec audio_;
};

class SimAudio final : public Audio {
 public:
  explicit SimAudio(std::shared_ptr<Machine> machine) : machine_(std::move(machine)) {}

  std::unique_ptr<AudioMeter> OpenDefaultRenderMeter() override {
    AudioSpec audio = machine_->lighting().Audio();
    if (!audio.present) return nullptr;  // no render endpoint: GetDefaultAudioEndpoint fails
    return std::make_unique<SimAudioMeter>(std::move(audio));
  }

 private:
  std::shared_ptr<Machine> machine_;
};

}  // namespace

std::shared_ptr<platform::Hid> MakeSimHid(std::shared_ptr<Machine> machine) {
  return std::make_shared<SimHid>(std::move(machine));
}

std::shared_ptr<platform::Audio> MakeSimAudio(std::shared_ptr<Machine> machine) {
  return std::make_shared<SimAudio>(std::move(machine));
}

}  // namespace kalio::sim
