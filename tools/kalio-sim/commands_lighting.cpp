// kalio-sim's lighting commands: what the LED controllers received, the audio endpoint, and the
// broadcast source.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "commands.h"
#include "kalio/sim/lighting.h"

namespace kaliosim {
namespace {

using kalio::sim::Lighting;
using kalio::sim::Machine;

// Level reports older than this are no longer streaming.
constexpr int64_t kStaleMs = 2000;

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string Colour(const Json& rgb) {
  if (!rgb.is_array() || rgb.size() != 3) return "?";
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb[0].get<unsigned>() & 0xFF, rgb[1].get<unsigned>() & 0xFF,
                rgb[2].get<unsigned>() & 0xFF);
  return text;
}

std::string Ago(const Json& entry, const char* key) {
  if (!entry.contains(key) || !entry[key].is_number_integer()) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s ago", static_cast<double>(NowMs() - entry[key].get<int64_t>()) / 1000.0);
  return text;
}

uint64_t Count(const Json& entry, const char* key) {
  return entry.contains(key) && entry[key].is_number_unsigned() ? entry[key].get<uint64_t>() : 0;
}

// The state section entry of the controller of `monitor`, with what the machine itself knows.
Json LedJson(const std::shared_ptr<Machine>& machine, size_t monitor) {
  Lighting& lighting = machine->lighting();
  const int controller = lighting.ControllerOfMonitor(monitor);
  if (controller < 0) return nullptr;
  const auto index = static_cast<size_t>(controller);
  const Json state = machine->state().Read("led");
  Json entry = Json::object();
  if (auto it = state.find(lighting.ControllerKey(index)); it != state.end() && it->is_object()) entry = *it;
  const kalio::sim::LedRecord identity = lighting.Received(index);
  char ids[16];
  std::snprintf(ids, sizeof ids, "%04X:%04X", identity.vendorId, identity.productId);
  entry["controller"] = ids;
  entry["interfaces"] = {identity.interfaceIndex, identity.interfaceIndex + 1};
  entry["fault"] = kalio::sim::LedFaultName(lighting.Fault(index));
  entry["report_interval_ms"] = lighting.ReportInterval(index);
  const bool streaming = entry.contains("levels_at") && entry["levels_at"].is_number_integer() &&
                         NowMs() - entry["levels_at"].get<int64_t>() < kStaleMs && entry.value("level_rate", 0.0) > 0;
  entry["streaming"] = streaming;
  return entry;
}

std::vector<std::string> LedText(const std::shared_ptr<Machine>& machine, size_t monitor) {
  const Json e = LedJson(machine, monitor);
  if (e.is_null()) return {"no LED controller"};
  std::vector<std::string> lines;
  std::ostringstream head;
  head << "LED controller " << e["controller"].get<std::string>() << " at HID interfaces " << e["interfaces"][0]
       << "-" << e["interfaces"][1] << ", fault " << e["fault"].get<std::string>() << ", one report per "
       << e["report_interval_ms"] << " ms";
  lines.push_back(head.str());

  std::ostringstream effect;
  effect << "effect reports: " << Count(e, "effect_reports");
  if (e.contains("latest_effect") && e["latest_effect"].is_object()) {
    const Json& latest = e["latest_effect"];
    effect << ", latest " << latest.value("kind", "?") << " report:";
    const char* names[] = {"zone A", "zone B"};
    size_t z = 0;
    for (const Json& zone : latest.value("zones", Json::array())) {
      effect << (z ? ", " : " ") << (latest["zones"].size() > 1 ? names[z < 2 ? z : 1] : "effect") << " "
             << Hex(zone.value("effect", 0u)) << " " << Colour(zone.value("color", Json::array()));
      ++z;
    }
    const std::string ago = Ago(latest, "at");
    if (!ago.empty()) effect << " (" << ago << ")";
  }
  lines.push_back(effect.str());

  std::ostringstream levels;
  levels << "level reports: " << Count(e, "level_reports");
  if (e.contains("latest_levels")) {
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.1f", e.value("level_rate", 0.0));
    if (e["streaming"].get<bool>()) {
      levels << ", streaming at " << rate << " per second";
    } else {
      levels << ", not streaming (last " << Ago(e, "levels_at") << ")";
    }
    const Json& l = e["latest_levels"];
    levels << ", latest levels " << l[0] << " " << l[1] << " " << l[2];
    if (e.value("sub_mode", 0) != 0) levels << ", sub-mode " << e["sub_mode"];
  }
  lines.push_back(levels.str());
  if (Count(e, "refused") || Count(e, "timed_out") || Count(e, "other_reports")) {
    lines.push_back("refused: " + std::to_string(Count(e, "refused")) +
                    ", timed out: " + std::to_string(Count(e, "timed_out")) +
                    ", not understood: " + std::to_string(Count(e, "other_reports")));
  }
  return lines;
}

std::string MonitorTitle(const Machine& machine, size_t monitor) {
  const auto& m = machine.world().monitors[monitor];
  return "monitor " + std::to_string(monitor) + " (" + (m.model.empty() ? m.name : m.model) + ", display " +
         std::to_string(m.displayNumber) + ")";
}

int RunLed(const std::vector<std::string>& operands, const Options& options) {
  auto machine = OpenMachine(options);
  if (!machine) return kFailed;
  if (!operands.empty()) {
    if (operands.size() != 3 || operands[1] != "--fault") return UsageError("led takes N --fault FAULT");
    size_t monitor = 0;
    if (!ParseMonitor(*machine, operands[0], monitor)) return kFailed;
    kalio::sim::LedFault fault;
    if (!kalio::sim::ParseLedFault(operands[2], fault)) {
      return UsageError("a fault is none, unplugged, stall or refuse-feature");
    }
    const int controller = machine->lighting().ControllerOfMonitor(monitor);
    if (controller < 0) return Fail(MonitorTitle(*machine, monitor) + " has no LED controller");
    machine->lighting().SetFault(static_cast<size_t>(controller), fault);
  }
  const size_t count = machine->world().monitors.size();
  if (options.json) {
    Json all = Json::object();
    for (size_t m = 0; m < count; ++m) all[std::to_string(m)] = LedJson(machine, m);
    PrintJson(all);
    return 0;
  }
  for (size_t m = 0; m < count; ++m) {
    std::printf("%s\n", MonitorTitle(*machine, m).c_str());
    for (const std::string& line : LedText(machine, m)) std::printf("  %s\n", line.c_str());
  }
  if (count == 0) std::printf("the world has no monitors\n");
  return 0;
}

bool ParsePeak(const std::string& text, float& out) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || !end || *end != '\0' || !(value >= 0.0 && value <= 1.0)) return false;
  out = static_cast<float>(value);
  return true;
}

int RunAudio(const std::vector<std::string>& operands, const Options& options) {
  auto machine = OpenMachine(options);
  if (!machine) return kFailed;
  kalio::sim::AudioSpec audio = machine->lighting().Audio();
  bool changed = false;
  for (size_t i = 0; i < operands.size(); ++i) {
    const std::string& o = operands[i];
    changed = true;
    if (o == "--mute" || o == "--unmute") {
      audio.muted = o == "--mute";
    } else if (o == "--present" || o == "--absent") {
      audio.present = o == "--present";
    } else if (o == "--peak" && i + 1 < operands.size()) {
      if (!ParsePeak(operands[++i], audio.peak)) return UsageError("a peak is a number from 0 to 1");
    } else if (o == "--channels" && i + 1 < operands.size()) {
      std::vector<float> channels;
      std::stringstream list(operands[++i]);
      std::string item;
      while (std::getline(list, item, ',')) {
        float peak = 0;
        if (!ParsePeak(item, peak)) return UsageError("channels are peaks from 0 to 1, separated by commas");
        channels.push_back(peak);
      }
      if (channels.size() > 8) return UsageError("at most 8 channels");
      audio.channels = channels;
    } else {
      return UsageError("audio takes --mute, --unmute, --peak P, --channels P,P,..., --present, --absent");
    }
  }
  if (changed) machine->lighting().SetAudio(audio);
  if (options.json) {
    PrintJson({{"present", audio.present}, {"muted", audio.muted}, {"peak", audio.peak}, {"channels", audio.channels}});
    return 0;
  }
  if (!audio.present) {
    std::printf("default render endpoint: none\n");
    return 0;
  }
  std::printf("default render endpoint: %s, peak %.2f, %zu channel%s:", audio.muted ? "muted" : "not muted",
              audio.peak, audio.channels.size(), audio.channels.size() == 1 ? "" : "s");
  for (float c : audio.channels) std::printf(" %.2f", c);
  std::printf("\n");
  return 0;
}

bool ParseColour(const std::string& text, std::array<uint8_t, 3>& out) {
  if (text.size() == 7 && text[0] == '#') {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str() + 1, &end, 16);
    if (!end || *end != '\0') return false;
    out = {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    return true;
  }
  std::stringstream list(text);
  std::string item;
  size_t i = 0;
  while (std::getline(list, item, ',')) {
    long v = 0;
    if (i >= 3 || !ParseNumber(item, 0, 255, v)) return false;
    out[i++] = static_cast<uint8_t>(v);
  }
  return i == 3;
}

int RunChroma(const std::vector<std::string>& operands, const Options& options) {
  auto machine = OpenMachine(options);
  if (!machine) return kFailed;
  kalio::sim::ChromaSpec chroma = machine->lighting().Chroma();
  bool changed = false;
  for (const std::string& o : operands) {
    changed = true;
    if (o == "--live" || o == "--not-live") {
      chroma.live = o == "--live";
    } else if (ParseColour(o, chroma.color)) {
      chroma.live = true;
    } else {
      return UsageError("chroma takes a colour (R,G,B or #RRGGBB), --live or --not-live");
    }
  }
  // A colour and --not-live together: the colour is kept for when the broadcast goes live.
  for (const std::string& o : operands) {
    if (o == "--not-live") chroma.live = false;
  }
  if (changed) machine->lighting().SetChroma(chroma.live, chroma.color);
  if (options.json) {
    PrintJson({{"live", chroma.live}, {"color", chroma.color}});
    return 0;
  }
  char colour[16];
  std::snprintf(colour, sizeof colour, "#%02X%02X%02X", chroma.color[0], chroma.color[1], chroma.color[2]);
  std::printf("broadcast: %s, colour %s\n", chroma.live ? "live" : "not live", colour);
  return 0;
}

}  // namespace

Area LightingArea() {
  return Area{
      {
          {"led", "[N --fault none|unplugged|stall|refuse-feature]  what each LED controller received",
           RunLed},
          {"audio", "[--mute|--unmute] [--peak P] [--channels P,P,...] [--present|--absent]  the audio endpoint",
           RunAudio},
          {"chroma", "[R,G,B|#RRGGBB] [--live|--not-live]  the broadcast colour and status", RunChroma},
      },
      {{"led", LedJson, LedText}},
  };
}

}  // namespace kaliosim
