// kalio-lighting: runs the monitor lighting on this machine's family monitors, the way the
// control centre starts it, and takes commands on standard input, one per line:
//   mode NAME        the focused monitor's effect ("Rainbow", "Music Pulse", ...)
//   rgb R G B        a Solid effect of that colour (decimal texts)
//   focus N          the monitor the commands address
//   chroma on|off    the focused monitor follows the broadcast colour, or stops
//   quit             (or the end of the input)
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "ChromaListener.h"
#include "KRGBManager.h"
#include "kalio/sim/machine.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList models;
  if (auto machine = kalio::sim::ActiveMachine()) {
    for (const auto& monitor : machine->world().monitors) {
      if (!monitor.model.empty()) models << QString::fromStdString(monitor.model);
    }
  }
  if (models.isEmpty()) {
    std::fprintf(stderr, "kalio-lighting: no family monitor on this machine\n");
    return 1;
  }
  KRGBManager manager;
  manager.init(models);
  ChromaListener::setColourSink([&manager](int r, int g, int b) { manager.setChromaColour(r, g, b); });
  ChromaListener& listener = ChromaListener::instance();
  listener.init();

  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    std::string rest;
    std::getline(words >> std::ws, rest);
    if (command == "quit") break;
    if (command == "mode") {
      manager.setMode(QString::fromStdString(rest));
    } else if (command == "rgb") {
      std::istringstream rgb(rest);
      std::string r, g, b;
      rgb >> r >> g >> b;
      manager.setRGB(QString::fromStdString(r), QString::fromStdString(g), QString::fromStdString(b));
    } else if (command == "focus") {
      bool ok = false;
      const int index = QString::fromStdString(rest).toInt(&ok);
      if (ok && index >= 0 && index < manager.controlCount()) {
        manager.setCurrentIndex(index);
      } else {
        std::fprintf(stderr, "kalio-lighting: no monitor %s\n", rest.c_str());
      }
    } else if (command == "chroma" && (rest == "on" || rest == "off")) {
      manager.setRazerChroma(rest == "on");
    } else if (!command.empty()) {
      std::fprintf(stderr, "kalio-lighting: unknown command \"%s\"\n", line.c_str());
    }
  }
  listener.uninit();
  ChromaListener::setColourSink(nullptr);
  return 0;
}
