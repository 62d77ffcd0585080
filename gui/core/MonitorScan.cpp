#include "MonitorScan.h"

#include <QDebug>

#include "lumictl/LumictlEntry.h"

MonitorScanResults& scanResults() {
  static MonitorScanResults results;
  return results;
}

void scanMonitors() {
  LumictlEntry entry;
  entry.Init();
  entry.GetTopology();
  entry.ObtainControlHandler();

  MonitorScanResults& results = scanResults();
  for (int i = 0; i < static_cast<int>(entry.displayers.size()); ++i) {
    DisplayInfoWin info;
    entry.displayers[static_cast<size_t>(i)]->GetDisplayInfo(info);
    const QString version = QString::fromStdWString(info.edid.GetEDIDVersion());
    const QString serial = QString::fromStdWString(info.edid.GetSN());
    const QString model = QString::fromStdWString(info.edid.GetModelName());
    qDebug() << "I: " << i << " Output is " << version << " " << serial << " " << model;
    qDebug() << "I: x is" << info.positionX << " y is " << info.positionY;
    if (!model.contains("QA")) continue;
    results.monitorModelByIndex[i] = model;
    results.monitorSerialByIndex[i] = serial;
    results.monitorPositionByIndex[i] = qMakePair(info.positionX, info.positionY);
  }
  entry.Destroy();
}
