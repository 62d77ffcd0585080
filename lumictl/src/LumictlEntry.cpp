#include "lumictl/LumictlEntry.h"

#include <cstdio>

#include "CommanderWrappers.h"
#include "DisplayCommander.h"
#include "kalio/platform/text.h"
#include "monidex/Monidex.h"

// What the entry and its copies share: the display list, the libraries and the commanders bound
// to them, and every displayer handed out (clients may keep pointers to displayers of an earlier
// ObtainControlHandler, so they live as long as the entry).
class LumictlEntryPrivate {
 public:
  ~LumictlEntryPrivate() { ShutDown(); }

  // The Destroy steps: libraries shut down, commanders freed, displayers cut off from them.
  void ShutDown() {
    for (auto& displayer : displayers) displayer->DetachCommanders();
    if (vidrailWrapper) vidrailWrapper->Destroy();
    if (hubWrapper) hubWrapper->Destroy();
    hubWrapper.reset();
    vidrailWrapper.reset();
    hubCommanders.clear();
    videoCommanders.clear();
  }

  std::unique_ptr<Monidex> monidex;
  std::vector<std::unique_ptr<Vidrail>> videoCommanders;
  std::vector<std::unique_ptr<USBCommander>> hubCommanders;
  uint32_t hubHandleCount = 0;
  uint32_t videoHandleCount = 0;
  std::unique_ptr<VidrailWrapperWin> vidrailWrapper;
  std::unique_ptr<UsbPortCommanderWrapperWin> hubWrapper;
  std::vector<DisplayInfoWin> displays;
  std::vector<std::unique_ptr<Displayer>> displayers;
};

namespace {

void Log(const std::string& line) { std::fprintf(stderr, "Lumictl: %s\n", line.c_str()); }

}  // namespace

LumictlEntry::LumictlEntry() : d_(std::make_shared<LumictlEntryPrivate>()) {}
LumictlEntry::~LumictlEntry() = default;
LumictlEntry::LumictlEntry(const LumictlEntry& other) = default;
LumictlEntry& LumictlEntry::operator=(const LumictlEntry& other) = default;

// A moved-from entry keeps sharing, as a copy would: the entry's state is shared anyway.
LumictlEntry::LumictlEntry(LumictlEntry&& other) noexcept
    : displayers(other.displayers), modelNameSNTable(other.modelNameSNTable), d_(other.d_) {}

LumictlEntry& LumictlEntry::operator=(LumictlEntry&& other) noexcept {
  if (this != &other) {
    displayers = other.displayers;
    modelNameSNTable = other.modelNameSNTable;
    d_ = other.d_;
  }
  return *this;
}

bool LumictlEntry::Init() {
  LumictlEntryPrivate& d = *d_;
  // A second Init starts over: the earlier libraries are shut down before new ones bind.
  if (d.vidrailWrapper || d.hubWrapper) d.ShutDown();
  d.vidrailWrapper = std::make_unique<VidrailWrapperWin>();
  d.hubWrapper = std::make_unique<UsbPortCommanderWrapperWin>();

  d.monidex = std::make_unique<Monidex>();
  d.displays.clear();
  if (!d.monidex->ObtainDisplayInfo(d.displays)) {
    if (!d.displays.empty()) {
      Log("the display configuration could not be read");
      return false;
    }
    Log("no display found");
  }

  if (!d.vidrailWrapper->Load() || !d.vidrailWrapper->Initialize()) {
    Log("the video-cable command library is not ready");
    return false;
  }
  if (!d.hubWrapper->Load() || !d.hubWrapper->Initialize()) {
    Log("the hub command library is not ready");
    return false;
  }

  std::vector<vidrail::Handle> videoHandles;
  d.vidrailWrapper->GetAllHandles(videoHandles);
  d.videoHandleCount = static_cast<uint32_t>(videoHandles.size());
  std::map<std::string, porthex::Handle> hubHandles;
  d.hubWrapper->GetAllHandles(hubHandles);
  d.hubHandleCount = static_cast<uint32_t>(hubHandles.size());

  const size_t count = std::max({videoHandles.size(), hubHandles.size(), d.displays.size()});
  d.videoCommanders.clear();
  d.hubCommanders.clear();
  for (size_t i = 0; i < count; ++i) {
    d.videoCommanders.push_back(std::make_unique<Vidrail>());
    d.hubCommanders.push_back(std::make_unique<USBCommander>());
  }

  // A video handle's record starts with the GDI device name of its adapter.
  for (vidrail::Handle handle : videoHandles) {
    if (!handle) continue;
    const std::wstring& deviceName = *static_cast<const std::wstring*>(handle);
    for (size_t i = 0; i < d.displays.size(); ++i) {
      if (deviceName == d.displays[i].deviceName) {
        d.videoCommanders[i]->SetWrapper(d.vidrailWrapper.get());
        d.videoCommanders[i]->SetHandle(handle);
      }
    }
  }
  for (const auto& [serial, handle] : hubHandles) {
    const std::wstring key = s2ws(serial);
    for (size_t i = 0; i < d.displays.size(); ++i) {
      if (key == d.displays[i].serialNumber) {
        d.hubCommanders[i]->SetWrapper(d.hubWrapper.get());
        d.hubCommanders[i]->SetHandle(reinterpret_cast<void*>(static_cast<uintptr_t>(handle)));
      }
    }
  }
  return true;
}

bool LumictlEntry::ObtainControlHandler() {
  LumictlEntryPrivate& d = *d_;
  displayers.clear();
  modelNameSNTable.clear();
  if (!d.monidex) {
    Log("ObtainControlHandler before Init: no displays");
    return false;
  }
  std::vector<DisplayInfoWin> fresh;
  const bool listed = d.monidex->ObtainDisplayInfo(fresh);
  for (size_t i = 0; i < fresh.size(); ++i) {
    // Display i takes the commanders Init bound for display i. Should the list have changed
    // since, the commanders go by the display's adapter instead, so no display is ever driven
    // through another monitor's channel.
    size_t bound = i;
    if (bound >= d.displays.size() || d.displays[bound].deviceName != fresh[i].deviceName) {
      bound = d.displays.size();
      for (size_t j = 0; j < d.displays.size(); ++j) {
        if (d.displays[j].deviceName == fresh[i].deviceName && d.displays[j].id == fresh[i].id) bound = j;
      }
      Log("display " + std::to_string(i) + " (" + kalio::platform::WideToUtf8(fresh[i].deviceName) +
          ") was not listed there at Init" + (bound < d.displays.size() ? "; using its own channels" : "; no channels"));
    }
    Vidrail* video = bound < d.videoCommanders.size() ? d.videoCommanders[bound].get() : nullptr;
    USBCommander* hub = bound < d.hubCommanders.size() ? d.hubCommanders[bound].get() : nullptr;
    d.displayers.push_back(std::make_unique<Displayer>(fresh[i], video, hub));
    Displayer* displayer = d.displayers.back().get();
    displayers.push_back(displayer);
    // Two monitors with the same model and serial share an id; the first keeps it.
    modelNameSNTable.emplace(fresh[i].id, displayer);
  }
  return listed || fresh.empty();
}

Topology LumictlEntry::GetTopology() { return d_->monidex ? d_->monidex->GetTopology() : -1; }

Displayer* LumictlEntry::GetDisplayerByModelName_SN(const std::wstring& key) {
  auto it = modelNameSNTable.find(key);
  return it == modelNameSNTable.end() ? nullptr : it->second;
}

bool LumictlEntry::Destroy() {
  displayers.clear();
  modelNameSNTable.clear();
  d_->ShutDown();
  return true;
}
