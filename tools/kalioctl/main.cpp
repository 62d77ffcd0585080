// kalioctl: the displays as the display-control library reaches them, and their VCP features.
//
//   kalioctl detect [--json]
//   kalioctl capabilities N [--json]
//   kalioctl getvcp N CODE [--json]
//   kalioctl setvcp N CODE VALUE [--json]
//
// Exit status: 0 done, 1 the display or code does not exist or the monitor does not answer,
// 2 bad usage.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "capabilities.h"
#include "kalio/platform/platform.h"
#include "kalio/platform/text.h"
#include "lumictl/Lumictl.h"
#include "common/number_arg.h"

namespace {

using kalio::platform::WideToUtf8;
using Json = nlohmann::ordered_json;

// The pause between read-backs of a write: DDC/CI asks hosts to leave a monitor 50 ms after a
// write before they ask again.
constexpr int kReadBackDelayMs = 50;

constexpr int kFailed = 1;
constexpr int kUsage = 2;

const char* const kUsageText =
    "usage: kalioctl detect [--json]\n"
    "       kalioctl capabilities N [--json]\n"
    "       kalioctl getvcp N CODE [--json]\n"
    "       kalioctl setvcp N CODE VALUE [--json]\n"
    "N is a display index from detect; CODE is a VCP code (0x10 or 16); VALUE is 0 to 65535.\n";

int Usage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "kalioctl: %s\n", problem.c_str());
  std::fputs(kUsageText, stderr);
  return kUsage;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "kalioctl: %s\n", message.c_str());
  return kFailed;
}

void PrintJson(const Json& j) {
  std::cout << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

std::string Hex(long code) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02lX", code);
  return text;
}

const char* PathName(ControlCommandPath path) {
  switch (path) {
    case PorthexPath:
      return "hub";
    case VidrailPath:
      return "video";
    default:
      return "none";
  }
}

// Tells why a request to `code` got no reply: the monitor lists its codes in its capability
// string, so a monitor that answers that and leaves the code out does not support it.
std::string WhyNoReply(Displayer& d, size_t index, long code) {
  std::string text;
  Capabilities caps;
  if (d.GetDisplayFunctioner()->ReadCapabilityString(text) && ParseCapabilities(text, caps) &&
      !caps.vcp.count(static_cast<uint8_t>(code))) {
    return "display " + std::to_string(index) + " does not support VCP code " + Hex(code);
  }
  return "display " + std::to_string(index) + " does not answer (VCP " + Hex(code) + ")";
}

class Tool {
 public:
  int Run(const std::vector<std::string>& args, bool json) {
    if (args.empty()) return Usage("");
    const std::string& command = args[0];
    const size_t operands = args.size() - 1;
    if (command == "detect") {
      if (operands != 0) return Usage("detect takes no operands");
      if (int failed = Start()) return failed;
      return Detect(json);
    }
    if (command == "capabilities") {
      return operands == 1 ? WithDisplay(args[1], [&](Displayer& d, size_t n) { return CapabilitiesOf(d, n, json); })
                           : Usage("capabilities takes a display index");
    }
    if (command == "getvcp") {
      long code = 0;
      if (operands != 2) return Usage("getvcp takes a display index and a VCP code");
      if (!ParseNumber(args[2], 0, 0xFF, code)) return Usage("\"" + args[2] + "\" is no VCP code (0 to 0xFF)");
      return WithDisplay(args[1], [&](Displayer& d, size_t n) { return GetVcp(d, n, code, json); });
    }
    if (command == "setvcp") {
      long code = 0, value = 0;
      if (operands != 3) return Usage("setvcp takes a display index, a VCP code and a value");
      if (!ParseNumber(args[2], 0, 0xFF, code)) return Usage("\"" + args[2] + "\" is no VCP code (0 to 0xFF)");
      if (!ParseNumber(args[3], 0, 0xFFFF, value)) return Usage("\"" + args[3] + "\" is no value (0 to 65535)");
      return WithDisplay(args[1], [&](Displayer& d, size_t n) { return SetVcp(d, n, code, value, json); });
    }
    return Usage("unknown command \"" + command + "\"");
  }

  ~Tool() { entry_.Destroy(); }

 private:
  // 0 when the library is up and the displayers are built.
  int Start() {
    const std::string backendError = kalio::platform::DefaultBackendError();
    if (!backendError.empty()) return Fail(backendError);
    if (!entry_.Init()) return Fail("the display-control library could not start (see the lines above)");
    if (!entry_.ObtainControlHandler()) return Fail("the display configuration could not be read");
    return 0;
  }

  template <class Action>
  int WithDisplay(const std::string& indexText, Action action) {
    long index = 0;
    if (!ParseNumber(indexText, 0, 1000, index)) return Usage("\"" + indexText + "\" is no display index");
    if (int failed = Start()) return failed;
    if (static_cast<size_t>(index) >= entry_.displayers.size()) {
      return Fail("there is no display " + std::to_string(index) + " (" + std::to_string(entry_.displayers.size()) +
                  " found; see kalioctl detect)");
    }
    return action(*entry_.displayers[static_cast<size_t>(index)], static_cast<size_t>(index));
  }

  int Detect(bool json) {
    Json list = Json::array();
    if (!json) std::printf("%-3s %-10s %-14s %-14s %-6s %-8s %-8s\n", "#", "model", "serial", "device", "path", "video", "hub");
    for (size_t i = 0; i < entry_.displayers.size(); ++i) {
      Displayer& d = *entry_.displayers[i];
      DisplayInfoWin info;
      d.GetDisplayInfo(info);
      const bool video = d.IsChannelBound(VidrailPath);
      const bool hub = d.IsChannelBound(PorthexPath);
      if (json) {
        list.push_back(Json{{"index", i},
                            {"model", WideToUtf8(info.modelName)},
                            {"serial", WideToUtf8(info.serialNumber)},
                            {"deviceName", WideToUtf8(info.deviceName)},
                            {"path", PathName(d.GetCurrentControlCommandPath())},
                            {"videoBound", video},
                            {"hubBound", hub}});
      } else {
        std::printf("%-3zu %-10s %-14s %-14s %-6s %-8s %-8s\n", i, WideToUtf8(info.modelName).c_str(),
                    WideToUtf8(info.serialNumber).c_str(), WideToUtf8(info.deviceName).c_str(),
                    PathName(d.GetCurrentControlCommandPath()), video ? "bound" : "unbound", hub ? "bound" : "unbound");
      }
    }
    if (json) PrintJson(Json{{"displays", list}});
    if (!json && entry_.displayers.empty()) std::printf("no display found\n");
    return 0;
  }

  int CapabilitiesOf(Displayer& d, size_t index, bool json) {
    std::string text;
    if (!d.GetDisplayFunctioner()->ReadCapabilityString(text)) {
      return Fail("display " + std::to_string(index) + " does not answer the capabilities request");
    }
    Capabilities caps;
    const bool wellFormed = ParseCapabilities(text, caps);
    if (!wellFormed) std::fprintf(stderr, "kalioctl: display %zu sent a malformed capability string\n", index);
    if (json) {
      Json vcp = Json::object();
      for (const auto& [code, values] : caps.vcp) vcp[Hex(code)] = values;
      PrintJson(Json{{"display", index},
                     {"capabilities", text},
                     {"wellFormed", wellFormed},
                     {"model", caps.model},
                     {"mccsVersion", caps.mccsVersion},
                     {"vcp", vcp}});
      return 0;
    }
    std::printf("%s\n", text.c_str());
    if (wellFormed) {
      std::printf("model %s, MCCS %s, %zu VCP codes:", caps.model.c_str(), caps.mccsVersion.c_str(), caps.vcp.size());
      for (const auto& entry : caps.vcp) std::printf(" %02X", entry.first);
      std::printf("\n");
    }
    return 0;
  }

  int GetVcp(Displayer& d, size_t index, long code, bool json) {
    int current = 0, maximum = 0;
    if (!d.GetDisplayFunctioner()->ReadFeature(static_cast<uint8_t>(code), current, maximum)) {
      return Fail(WhyNoReply(d, index, code));
    }
    if (json) {
      PrintJson(Json{{"display", index}, {"code", Hex(code)}, {"current", current}, {"maximum", maximum}});
    } else {
      std::printf("display %zu VCP %s: current %d, maximum %d\n", index, Hex(code).c_str(), current, maximum);
    }
    return 0;
  }

  int SetVcp(Displayer& d, size_t index, long code, long value, bool json) {
    int readBack = -1;
    const bool read = d.GetDisplayFunctioner()->WriteFeatureVerified(static_cast<uint8_t>(code), static_cast<int>(value),
                                                                     kReadBackDelayMs, readBack);
    if (!read) return Fail(WhyNoReply(d, index, code));
    const bool kept = readBack == value;
    if (json) {
      PrintJson(Json{{"display", index}, {"code", Hex(code)}, {"written", value}, {"readBack", readBack}, {"kept", kept}});
    } else {
      std::printf("display %zu VCP %s: wrote %ld, the monitor reads back %d\n", index, Hex(code).c_str(), value, readBack);
    }
    if (!kept) {
      return Fail("display " + std::to_string(index) + " did not take " + std::to_string(value) + " for VCP " + Hex(code) +
                  " (it holds " + std::to_string(readBack) + ")");
    }
    return 0;
  }

  LumictlEntry entry_;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args;
  bool json = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--json") {
      json = true;
    } else if (arg == "-h" || arg == "--help") {
      std::fputs(kUsageText, stdout);
      return 0;
    } else if (arg.size() > 1 && arg[0] == '-' && !std::isdigit(static_cast<unsigned char>(arg[1]))) {
      return Usage("unknown option \"" + arg + "\"");
    } else {
      args.push_back(arg);
    }
  }
  Tool tool;
  return tool.Run(args, json);
}
