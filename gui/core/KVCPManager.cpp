#include "KVCPManager.h"

#include <QDebug>

#include "PhysicalMonitorHolder.h"
#include "kalio/platform/platform.h"

KVCPManager::KVCPManager(QObject* parent) : QObject(parent) {}

void KVCPManager::setCurrentMonitor(int index) {
  currentIndex_ = index;
  PhysicalMonitorHolder::instance().openDisplay(index + 1);
}

bool KVCPManager::setVCP(quint8 code, int value) {
  return PhysicalMonitorHolder::instance().setVcp(code, static_cast<quint32>(value)) != 0;
}

bool KVCPManager::getVCPWithRetry(quint8 code, int& value) {
  PhysicalMonitorHolder& holder = PhysicalMonitorHolder::instance();
  for (int attempt = 1; attempt <= kReadAttempts; ++attempt) {
    quint32 current = 0;
    if (holder.getVcp(code, current)) {
      value = static_cast<int>(current);
      return true;
    }
    if (attempt < kReadAttempts) {
      kalio::platform::Time().SleepFor(std::chrono::milliseconds(kRetryDelayMs));
    }
  }
  value = 0;
  return false;
}

void KVCPManager::readAllValues(const QString& modelName, ValueCache& values) {
  KDCUtils::VcpMap map;
  KDCUtils::getMonitorVCPMap(map, modelName);
  for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
    if (it.key() == KDCUtils::kRgbOnly) continue;
    int value = 0;
    getVCPWithRetry(it.value(), value);
    qDebug() << it.key() << int(it.value()) << value;
    values[it.value()] = value;
  }
}

void KVCPManager::readAllMonitors(const QMap<int, QString>& models, QMap<int, ValueCache>& valuesByIndex) {
  for (auto it = models.constBegin(); it != models.constEnd(); ++it) {
    vcpMap_.clear();
    values_.clear();
    setCurrentMonitor(it.key());
    KDCUtils::getMonitorVCPMap(vcpMap_, it.value());
    const int rgbOnly = vcpMap_.value(KDCUtils::kRgbOnly, 0);
    qDebug() << "VCPmap.value RGBonly" << rgbOnly;
    if (rgbOnly != 0) {
      qDebug() << "only support RGB";
      continue;
    }
    readAllValues(it.value(), values_);
    valuesByIndex[it.key()] = values_;
  }
}
