#include "KDCManager.h"

#include <QCoreApplication>
#include <QDebug>

#include "KGoogleAnalytics.h"
#include "KRGBManager.h"
#include "MonitorScan.h"
#include "kalio/platform/platform.h"

KDCManager::KDCManager(QObject* parent)
    : QObject(parent), vcp_(new KVCPManager(this)), analytics_(new KGoogleAnalytics) {
  init();
}

KDCManager::~KDCManager() {
  stopChroma();
  stopUpdateChecks();
  delete analytics_;
}

void KDCManager::init() {
  if (initialized_) {
    qDebug() << "init has already run";
    return;
  }
  initialized_ = true;

  checkTermsOfUse();

  monitorModels_.clear();
  monitorPositions_.clear();
  scanMonitors();
  monitorModels_ = scanResults().monitorModelByIndex;
  scanMonitors();
  monitorSerials_ = scanResults().monitorSerialByIndex;

  for (auto it = monitorModels_.constBegin(); it != monitorModels_.constEnd(); ++it) {
    qDebug() << it.key() << " " << it.value();
    monitorList_.append(it.value());
  }
  if (monitorList_.isEmpty()) return;

  QMap<int, ValueCache> values;
  vcp_->readAllMonitors(monitorModels_, values);
  {
    QMutexLocker lock(&cacheMutex_);
    valuesByIndex_ = values;
    currentValues_ = valuesByIndex_.value(monitorModels_.firstKey());
  }
  monitorPositions_ = scanResults().monitorPositionByIndex;

  startLighting();

  focusIndex_ = 0;
  selectFocusedMonitor();
  emit monitorListChanged();

  startUpdateChecks();
  connectBackend();
}

void KDCManager::selectFocusedMonitor() {
  modelName_ = monitorList_.value(focusIndex_);
  isQA520QC_ = modelName_ == "QA520QC";
  isQA510_ = modelName_ == "QA510";
  isQA531UG_ = modelName_ == "QA531UG";
  isQA530U_ = modelName_ == "QA530U";
  isGameMode_ = modelName_.endsWith('G');
  isFreeSync_ = isQA520QC_ || isQA530U_;

  qDebug() << "isFreeSync is " << isFreeSync_;
  emit isFreeSyncChanged();
  qDebug() << "isQA520QC is " << isQA520QC_;
  emit isQA520QCChanged();
  qDebug() << "QA531UG is " << isQA531UG_;
  emit isQA531UGChanged();
  qDebug() << "model is " << modelName_;
  emit modelChanged();
  qDebug() << "mIsGameMode" << isGameMode_;
  emit isGameModeChanged();

  // Two monitors of one model: the lower index is always the one whose settings are shown.
  for (auto it = monitorModels_.constBegin(); it != monitorModels_.constEnd(); ++it) {
    qDebug() << it.key() << " " << it.value();
    if (it.value() == modelName_) {
      currentIndex_ = it.key();
      vcp_->setCurrentMonitor(currentIndex_);
      break;
    }
  }
  QMutexLocker lock(&cacheMutex_);
  currentValues_.clear();
  currentValues_ = valuesByIndex_.value(currentIndex_);
}

void KDCManager::setFocusIndex(int index) {
  qDebug() << "setFocusIndex";
  if (index < 0 || index >= monitorList_.size()) {
    qWarning() << "setFocusIndex: no monitor at position" << index;
    return;
  }
  focusIndex_ = index;
  selectFocusedMonitor();
  KRGBManager::instance().setCurrentIndex(index);
}

int KDCManager::getMonitorPositionXbyIndex(int index) { return monitorPositions_.value(index).first; }

int KDCManager::getMonitorPositionYbyIndex(int index) { return monitorPositions_.value(index).second; }

void KDCManager::quitProgram() {
  qDebug() << "QuitProgram() is called ";
  kalio::platform::Time().SleepFor(std::chrono::milliseconds(kQuitDelayMs));
  QCoreApplication::quit();
}

QString KDCManager::getCurrentModel() { return modelName_; }

KDCManager::ValueCache KDCManager::currentValues() const {
  QMutexLocker lock(&cacheMutex_);
  return currentValues_;
}

QMap<int, KDCManager::ValueCache> KDCManager::valuesByIndex() const {
  QMutexLocker lock(&cacheMutex_);
  return valuesByIndex_;
}
