// Settings by feature and option name: reads answer from the focused monitor's cache, writes go
// to the monitor on a worker task, and some writes are followed by a wait and a full re-read
// because the monitor changes other settings by itself.
#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QtConcurrent>

#include "KDCManager.h"
#include "KGoogleAnalytics.h"
#include "kalio/platform/platform.h"

namespace {

constexpr quint8 kSharpnessCode = 0x87;
constexpr quint8 kModeCode = 0xDC;

void sleepMs(int ms) { kalio::platform::Time().SleepFor(std::chrono::milliseconds(ms)); }

int resyncWaitOf(const QString& model) {
  return (model == "QA530Q" || model == "QA530U" || model == "QA520QC") ? KDCManager::kResyncWaitLongMs
                                                                          : KDCManager::kResyncWaitMs;
}

}  // namespace

const QStringList KDCManager::kResyncFeatures = {"RedaZI", "Adaptive Sync", "DerarAvar", "HDR",
                                                 "FreeSync Premium Pro"};

void KDCManager::runAndWait(const std::function<void()>& task) {
  QFutureWatcher<void> watcher;
  QEventLoop loop;
  QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
  watcher.setFuture(QtConcurrent::run(task));
  // The page's call returns only once the write and its resync are done; meanwhile the window
  // keeps repainting and answering reads.
  if (!watcher.isFinished()) loop.exec();
  watcher.waitForFinished();
}

int KDCManager::cachedValue(quint8 code) const {
  QMutexLocker lock(&cacheMutex_);
  return currentValues_.value(code, 0);
}

void KDCManager::storeValue(quint8 code, int value) {
  QMutexLocker lock(&cacheMutex_);
  currentValues_[code] = value;
  valuesByIndex_[currentIndex_] = currentValues_;
}

void KDCManager::resync(bool reopen) {
  if (reopen) vcp_->setCurrentMonitor(currentIndex_);
  ValueCache values;
  {
    QMutexLocker lock(&cacheMutex_);
    values = currentValues_;
  }
  vcp_->readAllValues(modelName_, values);
  QMutexLocker lock(&cacheMutex_);
  currentValues_ = values;
  valuesByIndex_[currentIndex_] = currentValues_;
}

int KDCManager::getVcpvalueByName(QString vcpDescription) {
  qDebug() << "getVcpvalueByName, vcpDescription is" << vcpDescription << " on " << modelName_;
  const int value = cachedValue(KDCUtils::getVCPCodeByModelname(modelName_, vcpDescription));
  qDebug() << "now value is " << value;
  return value;
}

QString KDCManager::getVcpOptionValueByName(QString vcpDescription) {
  qDebug() << "getVcpOptionValueByName, model is" << modelName_;
  const quint8 code = KDCUtils::getVCPCodeByModelname(modelName_, vcpDescription);
  int value = cachedValue(code);
  qDebug() << "now description is " << vcpDescription << " value is " << value;
  if (code == kSharpnessCode) {
    qDebug() << "Is sharpness ";
    value = value / 25 * 25;
  }
  return KDCUtils::getOptionNameByValue(modelName_, vcpDescription, static_cast<quint8>(value));
}

QStringList KDCManager::getVcpOptionSetListByNmae(QString vcpDescription) {
  qDebug() << "getVcpOptionSetListByNmae, model is" << modelName_;
  KDCUtils::ModelOptionSets sets;
  KDCUtils::getCurrentModelSet(modelName_, sets);
  QMutexLocker lock(&cacheMutex_);
  optionSets_ = sets;
  return optionSets_.value(vcpDescription).values();
}

void KDCManager::setVcpvalueByName(QString vcpDescription, int value) {
  qDebug() << "setVcpvalueByName, model is" << modelName_ << vcpDescription << value;
  runAndWait([this, vcpDescription, value] { valueWriteTask(vcpDescription, value); });
}

void KDCManager::valueWriteTask(const QString& description, int value) {
  const quint8 code = KDCUtils::getVCPCodeByModelname(modelName_, description);
  storeValue(code, value);
  vcp_->setVCP(code, value);
  if (kResyncFeatures.contains(description)) {
    qDebug() << "needs resync";
    sleepMs(resyncWaitOf(modelName_));
    resync(true);
  }
  analytics_->CollectFunctionUsage(modelName_, "[Kalio Display Controller 2.0] set " + description,
                                   QString::number(value));
}

void KDCManager::setOptionValueByName(QString vcpDescription, QString value) {
  qDebug() << "setOptionValueByName, model is" << modelName_ << " Description " << vcpDescription << " value "
           << value;
  runAndWait([this, vcpDescription, value] { optionWriteTask(vcpDescription, value); });
}

void KDCManager::optionWriteTask(const QString& description, const QString& option) {
  const quint8 code = KDCUtils::getVCPCodeByModelname(modelName_, description);
  const bool readBack = modelName_.left(4) == "QA53" && (description == "Response Time" || description == "Hertz Limiter");
  for (int attempt = 0;; ++attempt) {
    int value = 0;
    KDCUtils::OptionSet options;
    {
      QMutexLocker lock(&cacheMutex_);
      options = optionSets_.value(description);
    }
    for (auto it = options.constBegin(); it != options.constEnd(); ++it) {
      qDebug() << int(it.key()) << ": " << it.value();
      if (it.value() == option) {
        qDebug() << "find it, value is" << option;
        value = it.key();
        break;
      }
    }
    storeValue(code, value);
    vcp_->setVCP(code, value);
    if (!readBack) break;

    // Some firmware of the 32-inch models drops these two writes now and then; write again
    // until the monitor confirms, within reason.
    int confirmed = 0;
    vcp_->getVCPWithRetry(code, confirmed);
    qDebug() << value << confirmed;
    if (confirmed == value) break;
    qDebug() << "FW problem, need retry";
    if (attempt >= kReadBackRetries) {
      qWarning() << "FW problem: the monitor did not confirm" << description << "after" << kReadBackRetries
                 << "retries, giving up";
      break;
    }
    sleepMs(kReadBackRetryWaitMs);
  }

  if (description == "Color Temperature" || (description == "Hertz Limiter" && modelName_ == "QA520")) {
    sleepMs(kOptionResyncWaitMs);
    resync(true);
  }
  analytics_->CollectFunctionUsage(modelName_, description, option);
}

int KDCManager::getCurrentMode() {
  const int mode = cachedValue(kModeCode);
  qDebug() << "getCurrentMode, mode is" << mode;
  return mode;
}

void KDCManager::setCurrentMode(int mode) {
  qDebug() << "setCurrentMode, mode is" << mode;
  storeValue(kModeCode, mode);
  if (vcp_->setVCP(kModeCode, mode)) {
    sleepMs(kModeResyncWaitMs);
    resync(false);
  }
  analytics_->CollectFunctionUsage(modelName_, "mode", QString::number(mode));
}
