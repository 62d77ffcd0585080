#pragma once

#include <QDir>
#include <QMap>
#include <QObject>
#include <QString>

#include <atomic>

// Finds out whether the download site offers newer scaler firmware for a monitor, and keeps the
// numbers KalioCenter hands to Relaunchor for the flashing. Made on the GUI thread; the check runs
// on a worker thread of its own, and the versions it stores may be read from any thread after it.
class FirmwareUpdater : public QObject {
  Q_OBJECT

 public:
  // Monitor index -> (VCP code -> current value), as the manager caches them.
  using VcpValues = QMap<quint8, int>;
  using VcpValuesByIndex = QMap<int, VcpValues>;

  static constexpr quint32 FlashArgA = 65062;
  static constexpr quint32 FlashArgB = 4150;
  static constexpr quint16 BootCodeArg = 0;
  static constexpr quint16 UserCodeArg = 16;
  static constexpr qint64 MaxConfigSize = 1024 * 1024;

  explicit FirmwareUpdater(QObject* parent = nullptr);

  // True when the site offers a newer firmware for `model` than the monitor's "Firmware Version"
  // value under `monitorIndex`; stores both versions.
  bool checkFirmwareVersion(const QString& model, int monitorIndex, VcpValuesByIndex valuesByIndex);
  // The firmware version the site offers for `model`; -1 when it offers none or cannot be reached.
  int fetchNewFirmwareVersion(const QString& model);

  int installedFirmwareVersion() const { return m_installedFirmwareVersion; }
  int newFirmwareVersion() const { return m_newFirmwareVersion; }
  quint32 flashArgA() const { return FlashArgA; }
  quint32 flashArgB() const { return FlashArgB; }
  quint16 bootCodeArg() const { return BootCodeArg; }
  quint16 userCodeArg() const { return UserCodeArg; }

 private:
  QDir m_configDir;
  QDir m_downloadDir;
  std::atomic<int> m_installedFirmwareVersion{0};
  std::atomic<int> m_newFirmwareVersion{-1};
};
