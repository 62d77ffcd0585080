#pragma once

#include <QMap>
#include <QObject>

#include "KDCUtils.h"

// Selects a monitor by index, reads all settings of a monitor into a value cache, forwards
// writes. Owned by KDCManager; used from the GUI thread and from the settings worker, one at a
// time.
class KVCPManager : public QObject {
  Q_OBJECT

 public:
  using ValueCache = QMap<quint8, int>;

  // A monitor that does not answer is asked this often, with this pause after each failure.
  static constexpr int kReadAttempts = 50;
  static constexpr int kRetryDelayMs = 100;

  explicit KVCPManager(QObject* parent = nullptr);

  // Opens the monitor of `index` (Windows display number index + 1).
  void setCurrentMonitor(int index);
  bool setVCP(quint8 code, int value);
  // True at the first answer; false (value 0) when every attempt failed.
  bool getVCPWithRetry(quint8 code, int& value);
  // Reads every feature of the model's map from the open monitor into `values`.
  void readAllValues(const QString& modelName, ValueCache& values);
  // Opens each monitor in index order and reads it; lighting-only models get no cache.
  void readAllMonitors(const QMap<int, QString>& models, QMap<int, ValueCache>& valuesByIndex);

  int currentIndex() const { return currentIndex_; }

 private:
  KDCUtils::VcpMap vcpMap_;
  ValueCache values_;
  int currentIndex_ = -1;
};
