#include "kalio/sim/lighting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kalio/sim/machine.h"

namespace kalio::sim {

using nlohmann::json;
using SteadyClock = std::chrono::steady_clock;

namespace {

// How often what the controllers received reaches the state while reports stream (each time a
// file is rewritten under a lock, so not with every report), and how old the cached fault and
// audio values may get before another process's change is picked up.
constexpr auto kFlushPeriod = std::chrono::milliseconds(1000);
constexpr auto kRefreshPeriod = std::chrono::milliseconds(250);
// While reports stream the fault comes along with each flush; this is for a controller nobody
// writes to.
constexpr auto kIdleFaultPeriod = std::chrono::milliseconds(1000);

constexpr const wchar_t* kHidClassGuid = L"{4d1e55b2-f16f-11cf-88cb-001111000030}";

// Generic input devices listed before the monitors' controllers, as a desk PC has them.
constexpr uint16_t kInputVendor = 0x1209;

struct LedModelIds {
  const char* model;
  uint16_t vendorId;
  uint16_t productId;
};

// The controller each model's hardware carries.
constexpr LedModelIds kLedModels[] = {
    {"QA510", 0x0543, 0xA011},   {"QA511G", 0x0543, 0xA012}, {"QA520", 0x0416, 0x5020},
    {"QA520QG", 0x0416, 0x5020}, {"QA520Q", 0x0543, 0xA003}, {"QA520QC", 0x0543, 0xA002},
    {"QA521QG", 0x0543, 0xA004}, {"QA530Q", 0x0543, 0xA005}, {"QA530U", 0x0543, 0xA006},
    {"QA531UG", 0x0543, 0xA007},
};

std::wstring Hex4(unsigned value) {
  wchar_t text[8];
  std::swprintf(text, 8, L"%04x", value & 0xFFFF);
  return text;
}

std::string HexId(uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", value);
  return text;
}

int64_t UnixMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool ParseColor(const json& value, std::array<uint8_t, 3>& out) {
  if (!value.is_array() || value.size() != 3) return false;
  for (size_t i = 0; i < 3; ++i) {
    if (!value[i].is_number_integer()) return false;
    const int64_t v = value[i].get<int64_t>();
    if (v < 0 || v > 255) return false;
    out[i] = static_cast<uint8_t>(v);
  }
  return true;
}

bool ParsePeak(const json& value, float& out) {
  if (!value.is_number()) return false;
  const double v = value.get<double>();
  if (!(v >= 0.0 && v <= 1.0)) return false;
  out = static_cast<float>(v);
  return true;
}

// Reads an "audio" object over `audio`; false with `error` on a malformed field.
bool ParseAudio(const json& object, const std::string& where, AudioSpec& audio, std::string& error) {
  if (!object.is_object()) {
    error = where + ": expected an object";
    return false;
  }
  for (const char* key : {"present", "muted"}) {
    auto it = object.find(key);
    if (it == object.end()) continue;
    if (!it->is_boolean()) {
      error = where + "." + key + ": expected true or false";
      return false;
    }
    (std::string(key) == "present" ? audio.present : audio.muted) = it->get<bool>();
  }
  if (auto it = object.find("peak"); it != object.end() && !ParsePeak(*it, audio.peak)) {
    error = where + ".peak: expected a number from 0 to 1";
    return false;
  }
  if (auto it = object.find("channels"); it != object.end()) {
    std::vector<float> channels;
    bool ok = it->is_array() && it->size() <= 8;
    for (size_t i = 0; ok && i < it->size(); ++i) {
      float peak = 0;
      ok = ParsePeak((*it)[i], peak);
      channels.push_back(peak);
    }
    if (!ok) {
      error = where + ".channels: expected up to 8 numbers from 0 to 1";
      return false;
    }
    audio.channels = std::move(channels);
  }
  return true;
}

json AudioToJson(const AudioSpec& audio) {
  return {{"present", audio.present}, {"muted", audio.muted}, {"peak", audio.peak}, {"channels", audio.channels}};
}

}  // namespace

const char* LedFaultName(LedFault fault) {
  switch (fault) {
    case LedFault::Unplugged: return "unplugged";
    case LedFault::Stall: return "stall";
    case LedFault::RefuseFeature: return "refuse-feature";
    case LedFault::None: break;
  }
  return "none";
}

bool ParseLedFault(const std::string& text, LedFault& out) {
  for (LedFault f : {LedFault::None, LedFault::Unplugged, LedFault::Stall, LedFault::RefuseFeature}) {
    if (text == LedFaultName(f)) {
      out = f;
      return true;
    }
  }
  return false;
}

std::optional<std::pair<uint16_t, uint16_t>> LedIdsOfModel(const std::string& model) {
  for (const LedModelIds& ids : kLedModels) {
    if (model == ids.model) return std::make_pair(ids.vendorId, ids.productId);
  }
  return std::nullopt;
}

bool ParseLightingWorld(const World& world, LightingWorld& out, std::string& error) {
  LightingWorld result;
  for (size_t i = 0; i < world.monitors.size(); ++i) {
    const MonitorSpec& m = world.monitors[i];
    const std::string where = "monitors[" + std::to_string(i) + "].led";
    std::optional<LedSpec> led;
    if (auto ids = LedIdsOfModel(m.model)) {
      led = LedSpec{};
      led->vendorId = ids->first;
      led->productId = ids->second;
    }
    auto it = m.entry.is_object() ? m.entry.find("led") : m.entry.end();
    if (m.entry.is_object() && it != m.entry.end()) {
      const json& e = *it;
      if (e.is_boolean()) {
        if (!e.get<bool>()) led.reset();
        if (e.get<bool>() && !led) {
          error = where + ": the model carries no controller; give \"vendor_id\" and \"product_id\"";
          return false;
        }
      } else if (e.is_object()) {
        const bool hasIds = e.contains("vendor_id") && e.contains("product_id");
        if (!led && !hasIds) {
          error = where + ": the model carries no controller; give \"vendor_id\" and \"product_id\"";
          return false;
        }
        if (!led) led = LedSpec{};
        struct Field {
          const char* key;
          int64_t lo, hi;
          std::function<void(int64_t)> set;
        };
        const Field fields[] = {
            {"vendor_id", 0, 0xFFFF, [&](int64_t v) { led->vendorId = static_cast<uint16_t>(v); }},
            {"product_id", 0, 0xFFFF, [&](int64_t v) { led->productId = static_cast<uint16_t>(v); }},
            {"command_size", 1, 4096, [&](int64_t v) { led->commandSize = static_cast<uint32_t>(v); }},
            {"report_interval_ms", 0, 1000, [&](int64_t v) { led->reportIntervalMs = static_cast<uint32_t>(v); }},
        };
        for (const Field& f : fields) {
          auto v = e.find(f.key);
          if (v == e.end()) continue;
          if (!v->is_number_integer() || v->get<int64_t>() < f.lo || v->get<int64_t>() > f.hi) {
            error = where + "." + f.key + ": must be a whole number from " + std::to_string(f.lo) + " to " +
                    std::to_string(f.hi);
            return false;
          }
          f.set(v->get<int64_t>());
        }
        if (auto v = e.find("fault"); v != e.end()) {
          if (!v->is_string() || !ParseLedFault(v->get<std::string>(), led->fault)) {
            error = where + ".fault: expected \"none\", \"unplugged\", \"stall\" or \"refuse-feature\"";
            return false;
          }
        }
      } else {
        error = where + ": expected true, false or an object";
        return false;
      }
    }
    result.leds.push_back(led);
  }
  const json& d = world.description;
  if (d.is_object()) {
    if (auto it = d.find("audio"); it != d.end() && !ParseAudio(*it, "audio", result.audio, error)) return false;
    if (auto it = d.find("chroma"); it != d.end()) {
      const json& c = *it;
      if (!c.is_object()) {
        error = "chroma: expected an object";
        return false;
      }
      if (auto v = c.find("live"); v != c.end()) {
        if (!v->is_boolean()) {
          error = "chroma.live: expected true or false";
          return false;
        }
        result.chroma.live = v->get<bool>();
      }
      if (auto v = c.find("color"); v != c.end() && !ParseColor(*v, result.chroma.color)) {
        error = "chroma.color: expected [red, green, blue] from 0 to 255";
        return false;
      }
    }
  }
  out = std::move(result);
  return true;
}

struct Lighting::Controller {
  std::mutex mutex;
  std::string key;  // the monitor's display number
  LedSpec spec;
  LedRecord record;
  LedFault fault = LedFault::None;
  SteadyClock::time_point faultReadAt{};
  // The endpoint's polls: every interval from gridStart on the machine's clock. One report per
  // poll; lastSlot is the poll the latest report went out in.
  platform::Clock::TimePoint gridStart{};
  int64_t lastSlot = 0;
  bool slotValid = false;
  // Counted here but not yet in the state.
  uint64_t pendingEffects = 0, pendingLevels = 0, pendingOther = 0, pendingRefused = 0, pendingTimedOut = 0;
  bool effectChanged = false;
  SteadyClock::time_point flushedAt = SteadyClock::now();
  double levelRate = 0;
};

Lighting::Lighting(Machine& machine, LightingWorld world)
    : machine_(machine), worldAudio_(world.audio), worldChroma_(world.chroma) {
  auto input = [&](uint16_t product, const wchar_t* tail, InterfaceKind kind) {
    Interface i;
    i.vendorId = kInputVendor;
    i.productId = product;
    i.kind = kind;
    i.path = L"\\\\?\\hid#vid_" + Hex4(kInputVendor) + L"&pid_" + Hex4(product) + tail + kHidClassGuid;
    if (kind == InterfaceKind::Keyboard) i.path += L"\\kbd";
    interfaces_.push_back(i);
  };
  input(0x0001, L"&mi_00#8&2a5c1e0&0&0000#", InterfaceKind::Keyboard);
  input(0x0001, L"&mi_01&col01#8&1d7e3b2&0&0000#", InterfaceKind::Keyboard);
  input(0x0002, L"&mi_00#8&33b0a41&0&0000#", InterfaceKind::Mouse);

  const auto& monitors = machine.world().monitors;
  for (size_t m = 0; m < world.leds.size() && m < monitors.size(); ++m) {
    if (!world.leds[m]) continue;
    auto c = std::make_unique<Controller>();
    c->key = std::to_string(monitors[m].displayNumber);
    c->spec = *world.leds[m];
    c->fault = c->spec.fault;
    c->record.monitor = m;
    c->record.model = monitors[m].model;
    c->record.vendorId = c->spec.vendorId;
    c->record.productId = c->spec.productId;
    c->record.interfaceIndex = static_cast<uint32_t>(interfaces_.size());
    const int index = static_cast<int>(controllers_.size());
    // The controller shows two top-level collections; only the first takes reports.
    for (int collection = 1; collection <= 2; ++collection) {
      Interface i;
      i.vendorId = c->spec.vendorId;
      i.productId = c->spec.productId;
      i.kind = collection == 1 ? InterfaceKind::LedControl : InterfaceKind::LedSecondary;
      i.controller = index;
      i.path = L"\\\\?\\hid#vid_" + Hex4(i.vendorId) + L"&pid_" + Hex4(i.productId) + L"&col0" +
               std::to_wstring(collection) + L"#9&" + Hex4(0x3c10 + static_cast<unsigned>(m)) + L"e2a&0&000" +
               std::to_wstring(collection - 1) + L"#" + kHidClassGuid;
      interfaces_.push_back(i);
    }
    controllers_.push_back(std::move(c));
  }
}

Lighting::~Lighting() {
  // What was received since the last flush is not lost when the machine goes.
  Flush();
}

int Lighting::ControllerOfMonitor(size_t monitor) const {
  for (size_t i = 0; i < controllers_.size(); ++i) {
    if (controllers_[i]->record.monitor == monitor) return static_cast<int>(i);
  }
  return -1;
}

std::string Lighting::ControllerKey(size_t controller) const { return controllers_.at(controller)->key; }

std::chrono::steady_clock::time_point Lighting::Now() { return SteadyClock::now(); }

LedRecord Lighting::Received(size_t controller) {
  Controller& c = *controllers_.at(controller);
  std::lock_guard<std::mutex> lock(c.mutex);
  return c.record;
}

// Another process (kalio-sim led --fault) may have switched the fault in the state.
void Lighting::RefreshFault(Controller& c, bool force) {
  const auto now = Now();
  if (!force && now - c.faultReadAt < kIdleFaultPeriod) return;
  c.faultReadAt = now;
  const json state = machine_.state().Read("led");
  auto it = state.find(c.key);
  if (it == state.end() || !it->is_object()) return;
  auto f = it->find("fault");
  LedFault fault;
  if (f != it->end() && f->is_string() && ParseLedFault(f->get<std::string>(), fault)) c.fault = fault;
}

LedFault Lighting::Fault(size_t controller) {
  Controller& c = *controllers_.at(controller);
  std::lock_guard<std::mutex> lock(c.mutex);
  RefreshFault(c, true);
  return c.fault;
}

void Lighting::SetFault(size_t controller, LedFault fault) {
  Controller& c = *controllers_.at(controller);
  std::lock_guard<std::mutex> lock(c.mutex);
  c.fault = fault;
  c.faultReadAt = Now();
  machine_.state().Update("led", [&](json& state) {
    json& entry = state[c.key];
    if (!entry.is_object()) entry = json::object();
    entry["fault"] = LedFaultName(fault);
  });
}

void Lighting::SetReportInterval(size_t controller, uint32_t milliseconds) {
  Controller& c = *controllers_.at(controller);
  std::lock_guard<std::mutex> lock(c.mutex);
  c.spec.reportIntervalMs = milliseconds;
  c.slotValid = false;
}

uint32_t Lighting::ReportInterval(size_t controller) {
  Controller& c = *controllers_.at(controller);
  std::lock_guard<std::mutex> lock(c.mutex);
  return c.spec.reportIntervalMs;
}

void Lighting::Flush() {
  for (auto& c : controllers_) {
    std::lock_guard<std::mutex> lock(c->mutex);
    FlushLocked(*c);
  }
}

void Lighting::FlushLocked(Controller& c) {
  const auto now = Now();
  const double seconds = std::chrono::duration<double>(now - c.flushedAt).count();
  if (seconds > 0) c.levelRate = static_cast<double>(c.pendingLevels) / seconds;
  c.flushedAt = now;
  if (c.pendingEffects + c.pendingLevels + c.pendingOther + c.pendingRefused + c.pendingTimedOut == 0 &&
      !c.effectChanged) {
    return;
  }
  const LedRecord& r = c.record;
  machine_.state().Update("led", [&](json& state) {
    json& e = state[c.key];
    if (!e.is_object()) e = json::object();
    auto add = [&](const char* key, uint64_t delta) {
      const uint64_t before = e.contains(key) && e[key].is_number_unsigned() ? e[key].get<uint64_t>() : 0;
      e[key] = before + delta;
    };
    e["model"] = r.model;
    e["vendor_id"] = HexId(r.vendorId);
    e["product_id"] = HexId(r.productId);
    e["interface"] = r.interfaceIndex;
    add("effect_reports", c.pendingEffects);
    add("level_reports", c.pendingLevels);
    add("other_reports", c.pendingOther);
    add("refused", c.pendingRefused);
    add("timed_out", c.pendingTimedOut);
    if (c.effectChanged && r.latestEffect) {
      json zones = json::array();
      for (const LedZone& z : r.latestEffect->zones) zones.push_back({{"effect", z.effect}, {"color", z.color}});
      e["latest_effect"] = {{"kind", r.latestEffect->kind}, {"zones", zones}, {"bytes", r.latestEffect->bytes},
                            {"at", UnixMilliseconds()}};
    }
    if (c.pendingLevels > 0) {
      e["latest_levels"] = r.latestLevels;
      e["sub_mode"] = r.latestSubMode;
      e["levels_at"] = UnixMilliseconds();
    }
    e["level_rate"] = std::round(c.levelRate * 10) / 10;
    LedFault fault;
    if (e.contains("fault") && e["fault"].is_string() && ParseLedFault(e["fault"].get<std::string>(), fault)) {
      c.fault = fault;
    }
  });
  c.faultReadAt = now;
  c.pendingEffects = c.pendingLevels = c.pendingOther = c.pendingRefused = c.pendingTimedOut = 0;
  c.effectChanged = false;
}

bool Lighting::CanOpen(size_t controller) {
  Controller& c = *controllers_.at(controller);
  std::lock_guard<std::mutex> lock(c.mutex);
  RefreshFault(c, true);
  return c.fault != LedFault::Unplugged;
}

void Lighting::Decode(Controller& c, const uint8_t* data, size_t length, bool feature) {
  LedRecord& r = c.record;
  auto effect = [&](const char* kind) {
    LedEffect e;
    e.kind = kind;
    e.bytes.assign(data, data + std::min<size_t>(length, 16));
    if (feature) {
      for (size_t at : {size_t{1}, size_t{8}}) e.zones.push_back({data[at], {data[at + 1], data[at + 2], data[at + 3]}});
    } else {
      e.zones.push_back({data[2], {data[3], data[4], data[5]}});
    }
    r.latestEffect = std::move(e);
    ++r.effectReports;
    ++c.pendingEffects;
    c.effectChanged = true;
  };
  if (feature && length >= 12 && data[0] == 0x02) {
    effect("feature");
  } else if (!feature && length >= 6 && data[0] == 0x03) {
    effect("output");
  } else if (!feature && length >= 6 && data[0] == 0x01 && data[1] == 0xC0) {
    r.latestLevels = {data[3], data[4], data[5]};
    r.latestSubMode = length <= 8 && length >= 7 ? data[6] : 0;
    ++r.levelReports;
    ++c.pendingLevels;
  } else {
    ++r.otherReports;
    ++c.pendingOther;
  }
}

bool Lighting::AcceptFeature(size_t controller, const uint8_t* data, size_t length) {
  Controller& c = *controllers_.at(controller);
  std::lock_guard<std::mutex> lock(c.mutex);
  RefreshFault(c, false);
  if (c.fault == LedFault::Unplugged || c.fault == LedFault::RefuseFeature || !data || length < c.spec.commandSize) {
    ++c.record.refused;
    ++c.pendingRefused;
    FlushLocked(c);
    return false;
  }
  Decode(c, data, length, true);
  FlushLocked(c);
  return true;
}

platform::HidWrite Lighting::AcceptOutput(size_t controller, const uint8_t* data, size_t length, uint32_t timeoutMs,
                                          const std::function<bool()>& aborted, uint32_t& written) {
  using platform::HidWrite;
  written = 0;
  Controller& c = *controllers_.at(controller);
  auto clock = machine_.clock();
  std::chrono::milliseconds wait{0};
  bool timedOut = false;
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    RefreshFault(c, false);
    if (c.fault == LedFault::Unplugged || !data || length == 0 || length > 64) {
      ++c.record.refused;
      ++c.pendingRefused;
      return HidWrite::Failed;
    }
    if (aborted()) return HidWrite::Aborted;
    const auto timeout = std::chrono::milliseconds(timeoutMs);
    if (c.fault == LedFault::Stall) {
      wait = timeout;
      timedOut = true;
    } else {
      // The endpoint takes one report per poll: this one goes out at the next poll that has
      // none yet.
      const auto now = clock->Now();
      const auto interval = std::chrono::milliseconds(c.spec.reportIntervalMs);
      if (!c.slotValid || interval.count() == 0) {
        c.gridStart = now;
        c.lastSlot = -1;
        c.slotValid = true;
      }
      int64_t slot = 0;  // the first poll at or after now
      const int64_t step = std::chrono::duration_cast<std::chrono::nanoseconds>(interval).count();
      const int64_t since = std::chrono::duration_cast<std::chrono::nanoseconds>(now - c.gridStart).count();
      if (step > 0 && since > 0) slot = (since + step - 1) / step;
      if (slot <= c.lastSlot) slot = c.lastSlot + 1;
      const auto due = c.gridStart + interval * slot;
      wait = due > now ? std::chrono::ceil<std::chrono::milliseconds>(due - now) : std::chrono::milliseconds(0);
      if (wait > timeout) {
        wait = timeout;
        timedOut = true;
      } else {
        c.lastSlot = slot;
      }
    }
  }
  if (wait.count() > 0) clock->SleepFor(wait);
  std::lock_guard<std::mutex> lock(c.mutex);
  if (!timedOut && aborted()) return HidWrite::Aborted;
  if (timedOut) {
    ++c.record.timedOut;
    ++c.pendingTimedOut;
    if (Now() - c.flushedAt >= kFlushPeriod) FlushLocked(c);
    return HidWrite::TimedOut;
  }
  Decode(c, data, length, false);
  written = static_cast<uint32_t>(length);
  if (Now() - c.flushedAt >= kFlushPeriod || c.effectChanged) FlushLocked(c);
  return HidWrite::Written;
}

AudioSpec Lighting::Audio() {
  std::lock_guard<std::mutex> lock(audioMutex_);
  const auto now = Now();
  if (!audioCache_ || now - audioReadAt_ >= kRefreshPeriod) {
    AudioSpec audio = worldAudio_;
    const json state = machine_.state().Read("audio");
    std::string error;
    if (!state.empty() && !ParseAudio(state, "state/audio.json", audio, error)) {
      std::fprintf(stderr, "kalio-sim: %s; the world's audio values stay\n", error.c_str());
      audio = worldAudio_;
    }
    audioCache_ = audio;
    audioReadAt_ = now;
  }
  return *audioCache_;
}

void Lighting::SetAudio(const AudioSpec& audio) {
  std::lock_guard<std::mutex> lock(audioMutex_);
  machine_.state().Update("audio", [&](json& state) { state = AudioToJson(audio); });
  audioCache_ = audio;
  audioReadAt_ = Now();
}

ChromaSpec Lighting::Chroma() {
  ChromaSpec chroma = worldChroma_;
  const json state = machine_.state().Read("chroma");
  if (auto v = state.find("live"); v != state.end() && v->is_boolean()) chroma.live = v->get<bool>();
  if (auto v = state.find("color"); v != state.end()) ParseColor(*v, chroma.color);
  if (auto v = state.find("sequence"); v != state.end() && v->is_number_unsigned()) {
    chroma.sequence = v->get<uint64_t>();
  }
  return chroma;
}

void Lighting::SetChroma(bool live, std::array<uint8_t, 3> color) {
  {
    std::lock_guard<std::mutex> lock(chromaMutex_);
    machine_.state().Update("chroma", [&](json& state) {
      const uint64_t sequence =
          state.contains("sequence") && state["sequence"].is_number_unsigned() ? state["sequence"].get<uint64_t>() : 0;
      state["live"] = live;
      state["color"] = color;
      state["sequence"] = sequence + 1;
    });
    ++wakeups_;
  }
  chromaChanged_.notify_all();
}

ChromaSpec Lighting::WaitForChroma(uint64_t seen, std::chrono::milliseconds timeout) {
  ChromaSpec now = Chroma();
  if (now.sequence != seen) return now;
  {
    std::unique_lock<std::mutex> lock(chromaMutex_);
    const uint64_t wakeups = wakeups_;
    chromaChanged_.wait_for(lock, timeout, [&] { return wakeups_ != wakeups; });
  }
  return Chroma();
}

void Lighting::WakeChromaWaiters() {
  {
    std::lock_guard<std::mutex> lock(chromaMutex_);
    ++wakeups_;
  }
  chromaChanged_.notify_all();
}

}  // namespace kalio::sim
