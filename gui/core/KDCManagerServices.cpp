// The manager's services besides the monitor settings: the terms-of-use flag, banner content,
// the background checks for new software and firmware, and the launch of the updater.
#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include "ChromaListener.h"
#include "DownloadConfig.h"
#include "FirmwareUpdater.h"
#include "KBackendSystem.h"
#include "KGoogleAnalytics.h"
#include "KDCManager.h"
#include "KRGBManager.h"
#include "SoftwareUpdater.h"
#include "UpdateSite.h"
#include "kalio/platform/platform.h"

namespace {

QString installedConfig() { return UpdateSite::installedConfigPath(UpdateSite::applicationDirectory()); }

QString updaterProgram() {
#if defined(Q_OS_WIN)
  return UpdateSite::applicationDirectory() + "/Relaunchor.exe";
#else
  return UpdateSite::applicationDirectory() + "/Relaunchor";
#endif
}

}  // namespace

// What a check thread shares with the manager: whether the manager still exists, and a way to
// cut the thread's opening pause short. The manager's destruction takes the lock and clears the
// pointer, so a thread that holds the lock may use the manager, and one that finds it gone
// touches nothing.
struct KDCManager::CheckLifetime {
  QMutex mutex;
  KDCManager* manager = nullptr;
  kalio::platform::Cancellation cancel;
};

void KDCManager::checkTermsOfUse() {
  qDebug() << "Start to compare setting";
  showTermOfUse_ = !DownloadConfig(installedConfig()).agreeTermOfUse();
  qDebug() << "The setting value is" << showTermOfUse_;
}

void KDCManager::startCheck(std::function<void()> check) {
  QThread* thread = QThread::create(std::move(check));
  thread->setObjectName("update check");
  checkThreads_.append(thread);
  thread->start();
}

void KDCManager::startUpdateChecks() {
  lifetime_ = std::make_shared<CheckLifetime>();
  lifetime_->manager = this;
  // The threads keep the clock of the machine they started on, whatever the process installs later.
  const std::shared_ptr<kalio::platform::Clock> clock = kalio::platform::Current()->clock;

  softwareUpdater_ = std::make_shared<SoftwareUpdater>();
  startCheck([lifetime = lifetime_, updater = softwareUpdater_, clock] {
    if (!clock->SleepUnless(std::chrono::milliseconds(kSoftwareCheckDelayMs), lifetime->cancel)) return;
    const bool newer = updater->checkSoftwareUpdate();
    QMutexLocker lock(&lifetime->mutex);
    if (!lifetime->manager) return;
    if (newer) {
      qDebug() << "S/W has new version";
      lifetime->manager->hasSoftwareNewVersion_ = true;
      emit lifetime->manager->hasSoftwareNewVersionChanged();
    } else {
      qDebug() << "No S/W new version found";
    }
  });

  if (monitorList_.size() != 1) return;
  firmwareUpdater_ = std::make_shared<FirmwareUpdater>();
  const QMap<int, QString> models = monitorModels_;
  const QMap<int, ValueCache> values = valuesByIndex();
  startCheck([lifetime = lifetime_, updater = firmwareUpdater_, models, values, clock] {
    if (!clock->SleepUnless(std::chrono::milliseconds(kFirmwareCheckDelayMs), lifetime->cancel)) return;
    qDebug() << "CheckFirmwareUpdate is called";
    for (auto it = models.constBegin(); it != models.constEnd(); ++it) {
      qDebug() << it.key() << " " << it.value();
      if (!updater->checkFirmwareVersion(it.value(), it.key(), values)) continue;
      QMutexLocker lock(&lifetime->mutex);
      if (!lifetime->manager) return;
      lifetime->manager->hasFirmwareNewVersion_ = true;
      lifetime->manager->firmwareMonitorIndex_ = it.key();
      emit lifetime->manager->hasFirmwareNewVersionChanged();
      return;
    }
  });
}

void KDCManager::stopUpdateChecks() {
  if (lifetime_) {
    {
      QMutexLocker lock(&lifetime_->mutex);
      lifetime_->manager = nullptr;
    }
    lifetime_->cancel.Cancel();
  }
  // A check in the middle of a download leaves it when its thread's event loops are told to
  // end; the download then counts as failed. The program must not end with a check still using
  // what the end of the process tears down.
  for (QThread* thread : checkThreads_) {
    thread->exit();
    if (thread->wait(kCheckStopTimeoutMs)) {
      delete thread;
    } else {
      qWarning() << "An update check did not stop within" << kCheckStopTimeoutMs << "ms";
    }
  }
  checkThreads_.clear();
  softwareUpdater_.reset();
  firmwareUpdater_.reset();
}

void KDCManager::connectBackend() {
  backend_ = KBackendSystem::instance();
  connect(backend_, &KBackendSystem::FinishBackendSystemUpdate, this, &KDCManager::updateBackendSystem);
}

void KDCManager::requestBackendSystem() {
  backendSystemStatus_ = false;
  if (backend_) backend_->request();
}

void KDCManager::updateBackendSystem(bool result) {
  qDebug() << "update backend system infomation, result= " << result;
  backendSystemStatus_ = result;
  emit backendSystemStatusChanged();
}

QString KDCManager::getBackendLargeImage() { return backend_ ? backend_->largeImage() : QString(); }
QString KDCManager::getBackendLargeTitle() { return backend_ ? backend_->largeTitle() : QString(); }
QString KDCManager::getBackendLargeLink() { return backend_ ? backend_->largeLink() : QString(); }
QString KDCManager::getBackendUpsmallImage() { return backend_ ? backend_->upsmallImage() : QString(); }
QString KDCManager::getBackendUpsmallTitle() { return backend_ ? backend_->upsmallTitle() : QString(); }
QString KDCManager::getBackendUpsmallLink() { return backend_ ? backend_->upsmallLink() : QString(); }
QString KDCManager::getBackendDownsmallImage() { return backend_ ? backend_->downsmallImage() : QString(); }
QString KDCManager::getBackendDownsmallTitle() { return backend_ ? backend_->downsmallTitle() : QString(); }
QString KDCManager::getBackendDownsmallLink() { return backend_ ? backend_->downsmallLink() : QString(); }

void KDCManager::agreeTermOfUse() {
  qDebug() << "AgreeTermOfUse is called";
  DownloadConfig(installedConfig()).setAgreeTermOfUse(true);
}

void KDCManager::launchUpdater(const QStringList& arguments) {
  const QString program = updaterProgram();
  if (QFileInfo::exists(program)) {
    qDebug() << "File Exist";
    QProcess::startDetached(program, arguments);
  } else {
    qDebug() << "File Not Exist";
  }
  QCoreApplication::quit();
}

void KDCManager::updateSoftware() { launchUpdater({"Software"}); }

void KDCManager::updateFirmware() {
  const int installed = firmwareUpdater_ ? firmwareUpdater_->installedFirmwareVersion() : 0;
  const int offered = firmwareUpdater_ ? firmwareUpdater_->newFirmwareVersion() : -1;
  launchUpdater({"Firmware", monitorModels_.value(firmwareMonitorIndex_), monitorSerials_.value(firmwareMonitorIndex_),
                 QString::number(installed), QString::number(offered), QString::number(FirmwareUpdater::FlashArgA),
                 QString::number(FirmwareUpdater::FlashArgB), QString::number(FirmwareUpdater::BootCodeArg),
                 QString::number(FirmwareUpdater::UserCodeArg)});
}

void KDCManager::startLighting() {
  KRGBManager::instance().init(monitorList_);
  ChromaListener::setColourSink([](int red, int green, int blue) {
    KRGBManager::instance().setChromaColour(red, green, blue);
  });
  chromaStarted_ = ChromaListener::instance().init() == ChromaListener::kSuccess;
}

void KDCManager::stopChroma() {
  if (chromaStarted_) ChromaListener::instance().uninit();
  chromaStarted_ = false;
}

void KDCManager::setRGBMode(QString mode) {
  qDebug() << "mode is " << mode;
  KRGBManager::instance().setMode(mode);
  analytics_->CollectFunctionUsage(modelName_, "RGB", mode);
}

void KDCManager::setRGBColor(QString r, QString g, QString b) {
  qDebug() << "setRGBColor is " << r << " " << g << " " << b;
  KRGBManager::instance().setRGB(r, g, b);
  analytics_->CollectFunctionUsage(modelName_, "RGB", "solid");
}

void KDCManager::razorControl(bool condition) { KRGBManager::instance().setRazerChroma(condition); }
