// monidex-displays [--json]: the displays of this machine as Monidex sees them.
#include <cstdio>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "kalio/platform/platform.h"
#include "kalio/platform/text.h"
#include "monidex/Monidex.h"

namespace {

using kalio::platform::WideToUtf8;

std::string Refresh(double hz) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", hz);
  return text;
}

void PrintTable(const std::vector<DisplayInfoWin>& infos, Topology topology) {
  std::printf("%-3s %-14s %-12s %-14s %-8s %-11s %-17s %-8s %-4s %-7s %-3s %-5s %-5s %-6s %-7s\n", "#", "device",
              "model", "serial", "edid", "position", "mode", "rotation", "bpp", "primary", "dpi", "inst",
              "state", "output", "scaling");
  for (size_t i = 0; i < infos.size(); ++i) {
    const DisplayInfoWin& d = infos[i];
    const std::string position = std::to_string(d.positionX) + "," + std::to_string(d.positionY);
    const std::string mode = std::to_string(d.width) + "x" + std::to_string(d.height) + "@" + Refresh(d.refreshRate);
    const std::string edid =
        d.edid.GetRaw().empty() ? "-" : WideToUtf8(d.edid.GetEDIDVersion() + L"." + d.edid.GetEDIDRevision());
    std::printf("%-3zu %-14s %-12s %-14s %-8s %-11s %-17s %-8d %-4d %-7s %-3d %-5d 0x%-3X %-6d %-7d\n", i,
                WideToUtf8(d.deviceName).c_str(), WideToUtf8(d.modelName).c_str(),
                WideToUtf8(d.serialNumber).c_str(), edid.c_str(), position.c_str(), mode.c_str(), d.rotation,
                d.bitsPerPixel, d.isPrimary ? "yes" : "no", d.dpiScaleStep, d.instance,
                static_cast<unsigned>(d.stateFlags), d.outputTechnology, d.scaling);
  }
  const std::wstring name = TopologyName(topology);
  std::printf("topology: %d%s%s\n", topology, name.empty() ? "" : " ", WideToUtf8(name).c_str());
}

nlohmann::ordered_json AsJson(const std::vector<DisplayInfoWin>& infos, Topology topology) {
  nlohmann::ordered_json out;
  out["topology"] = topology;
  out["topologyName"] = WideToUtf8(TopologyName(topology));
  out["displays"] = nlohmann::json::array();
  for (const DisplayInfoWin& d : infos) {
    nlohmann::ordered_json j;
    j["deviceName"] = WideToUtf8(d.deviceName);
    j["modelName"] = WideToUtf8(d.modelName);
    j["serialNumber"] = WideToUtf8(d.serialNumber);
    j["id"] = WideToUtf8(d.id);
    j["positionX"] = d.positionX;
    j["positionY"] = d.positionY;
    j["width"] = d.width;
    j["height"] = d.height;
    j["refreshRate"] = d.refreshRate;
    j["rotation"] = d.rotation;
    j["bitsPerPixel"] = d.bitsPerPixel;
    j["isPrimary"] = d.isPrimary;
    j["instance"] = d.instance;
    j["stateFlags"] = d.stateFlags;
    j["dpiScaleStep"] = d.dpiScaleStep;
    j["outputTechnology"] = d.outputTechnology;
    j["scaling"] = d.scaling;
    j["edidVersion"] = WideToUtf8(d.edid.GetEDIDVersion());
    j["edidRevision"] = WideToUtf8(d.edid.GetEDIDRevision());
    j["edidBytes"] = d.edid.GetRaw().size();
    out["displays"].push_back(j);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  bool json = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--json") {
      json = true;
    } else {
      std::fprintf(stderr, "usage: monidex-displays [--json]\n");
      return arg == "--help" || arg == "-h" ? 0 : 2;
    }
  }
  const std::string backendError = kalio::platform::DefaultBackendError();
  if (!backendError.empty()) {
    std::fprintf(stderr, "monidex-displays: %s\n", backendError.c_str());
    return 1;
  }
  Monidex monidex;
  std::vector<DisplayInfoWin> infos;
  const bool complete = monidex.ObtainDisplayInfo(infos);
  if (json) {
    std::cout << AsJson(infos, monidex.GetTopology()).dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
              << '\n';
  } else if (infos.empty()) {
    std::printf("no active display found\n");
  } else {
    PrintTable(infos, monidex.GetTopology());
  }
  if (!complete && !infos.empty()) {
    std::fprintf(stderr, "monidex-displays: the display configuration could not be read; positions and modes are missing\n");
  }
  return complete ? 0 : 1;
}
