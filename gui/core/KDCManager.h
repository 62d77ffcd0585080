#pragma once

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

#include "KDCUtils.h"
#include "KVCPManager.h"

class FirmwareUpdater;
class KBackendSystem;
class KGoogleAnalytics;
class QThread;
class SoftwareUpdater;

// The object the QML pages see the monitors through: which monitors exist, which one has the
// focus, and its settings by feature and option name. Lives on the GUI thread; settings writes
// run on a worker task while the GUI thread keeps serving events.
class KDCManager : public QObject {
  Q_OBJECT
  Q_PROPERTY(QStringList monitorList READ monitorList NOTIFY monitorListChanged)
  Q_PROPERTY(QString version READ version NOTIFY versionChanged)
  Q_PROPERTY(int focusIndex READ focusIndex WRITE setFocusIndex NOTIFY focusIndexChanged)
  Q_PROPERTY(int currentMode READ getCurrentMode WRITE setCurrentMode NOTIFY currentModeChanged)
  Q_PROPERTY(bool backendSystemStatus READ backendSystemStatus NOTIFY backendSystemStatusChanged)
  Q_PROPERTY(bool isQA520QC READ isQA520QC NOTIFY isQA520QCChanged)
  Q_PROPERTY(bool isQA531UG READ isQA531UG NOTIFY isQA531UGChanged)
  Q_PROPERTY(bool isQA510 READ isQA510 NOTIFY isQA510Changed)
  Q_PROPERTY(bool hasSoftwareNewVersion READ hasSoftwareNewVersion NOTIFY hasSoftwareNewVersionChanged)
  Q_PROPERTY(bool hasFirmwareNewVersion READ hasFirmwareNewVersion NOTIFY hasFirmwareNewVersionChanged)
  Q_PROPERTY(QString model READ model NOTIFY modelChanged)
  Q_PROPERTY(bool showTermOfUse READ showTermOfUse CONSTANT)
  Q_PROPERTY(bool isGameMode READ isGameMode NOTIFY isGameModeChanged)
  Q_PROPERTY(bool isFreeSync READ isFreeSync NOTIFY isFreeSyncChanged)

 public:
  using ValueCache = KVCPManager::ValueCache;

  // Writes that make the monitor change other settings by itself; the whole monitor is read
  // again after them.
  static const QStringList kResyncFeatures;
  static constexpr int kResyncWaitLongMs = 10000;  // QA530Q, QA530U, QA520QC
  static constexpr int kResyncWaitMs = 5000;
  static constexpr int kOptionResyncWaitMs = 2500;
  static constexpr int kModeResyncWaitMs = 200;
  static constexpr int kReadBackRetryWaitMs = 50;
  // A monitor that never confirms an option write is not asked for ever.
  static constexpr int kReadBackRetries = 5;
  static constexpr int kQuitDelayMs = 1000;
  static constexpr int kSoftwareCheckDelayMs = 2000;
  static constexpr int kFirmwareCheckDelayMs = 5000;
  // How long quitting waits for a check to leave its download.
  static constexpr int kCheckStopTimeoutMs = 5000;

  explicit KDCManager(QObject* parent = nullptr);
  ~KDCManager() override;

  Q_INVOKABLE void init();
  Q_INVOKABLE void requestBackendSystem();
  Q_INVOKABLE QString getBackendLargeImage();
  Q_INVOKABLE QString getBackendLargeTitle();
  Q_INVOKABLE QString getBackendLargeLink();
  Q_INVOKABLE QString getBackendUpsmallImage();
  Q_INVOKABLE QString getBackendUpsmallTitle();
  Q_INVOKABLE QString getBackendUpsmallLink();
  Q_INVOKABLE QString getBackendDownsmallImage();
  Q_INVOKABLE QString getBackendDownsmallTitle();
  Q_INVOKABLE QString getBackendDownsmallLink();
  Q_INVOKABLE int getVcpvalueByName(QString vcpDescription);
  Q_INVOKABLE void setVcpvalueByName(QString vcpDescription, int value);
  Q_INVOKABLE QString getVcpOptionValueByName(QString vcpDescription);
  Q_INVOKABLE QStringList getVcpOptionSetListByNmae(QString vcpDescription);
  Q_INVOKABLE void setOptionValueByName(QString vcpDescription, QString value);
  Q_INVOKABLE int getMonitorPositionXbyIndex(int index);
  Q_INVOKABLE int getMonitorPositionYbyIndex(int index);
  Q_INVOKABLE void setRGBMode(QString mode);
  Q_INVOKABLE void setRGBColor(QString r, QString g, QString b);
  Q_INVOKABLE void razorControl(bool condition);
  Q_INVOKABLE void updateSoftware();
  Q_INVOKABLE void updateFirmware();
  Q_INVOKABLE void agreeTermOfUse();
  Q_INVOKABLE void quitProgram();
  Q_INVOKABLE QString getCurrentModel();

  QStringList monitorList() const { return monitorList_; }
  QString version() const { return version_; }
  int focusIndex() const { return focusIndex_; }
  void setFocusIndex(int index);
  int getCurrentMode();
  void setCurrentMode(int mode);
  bool backendSystemStatus() const { return backendSystemStatus_; }
  bool isQA520QC() const { return isQA520QC_; }
  bool isQA531UG() const { return isQA531UG_; }
  bool isQA510() const { return isQA510_; }
  bool hasSoftwareNewVersion() const { return hasSoftwareNewVersion_; }
  bool hasFirmwareNewVersion() const { return hasFirmwareNewVersion_; }
  QString model() const { return modelName_; }
  bool showTermOfUse() const { return showTermOfUse_; }
  bool isGameMode() const { return isGameMode_; }
  bool isFreeSync() const { return isFreeSync_; }

  // For tests and tools: the focused monitor's index and the caches.
  int currentIndex() const { return currentIndex_; }
  int firmwareMonitorIndex() const { return firmwareMonitorIndex_; }
  ValueCache currentValues() const;
  QMap<int, ValueCache> valuesByIndex() const;

 signals:
  void monitorListChanged();
  void versionChanged();
  void focusIndexChanged();
  void currentModeChanged();
  void backendSystemStatusChanged();
  void isQA520QCChanged();
  void isQA510Changed();
  void isQA531UGChanged();
  void isRGBonlyChanged();
  void hasSoftwareNewVersionChanged();
  void hasFirmwareNewVersionChanged();
  void modelChanged();
  void isGameModeChanged();
  void isFreeSyncChanged();

 private slots:
  void updateBackendSystem(bool result);

 private:
  struct CheckLifetime;

  // Start-up services.
  void checkTermsOfUse();
  void startLighting();
  void stopChroma();
  void startUpdateChecks();
  void startCheck(std::function<void()> check);
  void stopUpdateChecks();
  void connectBackend();
  void launchUpdater(const QStringList& arguments);

  void selectFocusedMonitor();
  // Runs `task` on the global thread pool; the calling thread keeps processing its events
  // until the task has finished.
  static void runAndWait(const std::function<void()>& task);
  void valueWriteTask(const QString& description, int value);
  void optionWriteTask(const QString& description, const QString& option);
  // Reads every feature of the focused monitor again into the caches, reopening it first when
  // `reopen` is set.
  void resync(bool reopen);
  void storeValue(quint8 code, int value);
  int cachedValue(quint8 code) const;

  QMap<int, QString> monitorModels_;
  QMap<int, QPair<int, int>> monitorPositions_;
  QStringList monitorList_;
  // Guards the caches and the option sets: the GUI thread reads them while it serves events
  // and the settings worker writes them.
  mutable QMutex cacheMutex_;
  ValueCache currentValues_;
  QMap<int, ValueCache> valuesByIndex_;
  KBackendSystem* backend_ = nullptr;
  bool backendSystemStatus_ = false;
  KDCUtils::ModelOptionSets optionSets_;
  int currentIndex_ = -1;
  int focusIndex_ = 0;
  QString modelName_;
  QString version_ = QStringLiteral("1.5.0.4");
  KVCPManager* vcp_;
  bool isQA520QC_ = false;
  bool isQA510_ = false;
  bool isQA531UG_ = false;
  bool isQA530U_ = false;
  bool isGameMode_ = false;
  bool isFreeSync_ = false;
  // Written by the update-check threads.
  std::atomic<bool> hasSoftwareNewVersion_{false};
  std::atomic<bool> hasFirmwareNewVersion_{false};
  std::atomic<int> firmwareMonitorIndex_{-1};
  QMap<int, QString> monitorSerials_;
  KGoogleAnalytics* analytics_;
  bool showTermOfUse_ = false;
  bool initialized_ = false;
  bool chromaStarted_ = false;
  // Shared with the update-check threads, which may outlive the manager.
  std::shared_ptr<CheckLifetime> lifetime_;
  std::shared_ptr<SoftwareUpdater> softwareUpdater_;
  std::shared_ptr<FirmwareUpdater> firmwareUpdater_;
  QList<QThread*> checkThreads_;
};
