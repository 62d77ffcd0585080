#pragma once

#include <QMap>
#include <QPair>
#include <QString>

// What the last monitor scans found, by monitor index: the position of a displayer in the
// display-control library's list. Process-wide; a later scan overwrites entries by index and
// leaves the others in place.
struct MonitorScanResults {
  QMap<int, QString> monitorModelByIndex;
  QMap<int, QString> monitorSerialByIndex;
  QMap<int, QPair<int, int>> monitorPositionByIndex;
};

MonitorScanResults& scanResults();

// Asks the display-control and display-information libraries for the attached displays and
// records those of the family ("QA" in their EDID model name).
void scanMonitors();
