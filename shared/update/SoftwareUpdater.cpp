#include "SoftwareUpdater.h"

#include <QDebug>
#include <QFile>
#include <QSaveFile>
#include <QVersionNumber>

#include "DownloadConfig.h"
#include "FileDownloader.h"
#include "UpdateSite.h"

SoftwareUpdater::SoftwareUpdater(QObject* parent)
    : QObject(parent),
      m_configDir(UpdateSite::applicationDirectory()),
      m_downloadDir(UpdateSite::applicationDirectory()) {
  qDebug() << "Local config path:" << m_configDir.path();
  qDebug() << "Local download path:" << m_downloadDir.path();
}

bool SoftwareUpdater::checkSoftwareUpdate() {
  FileDownloader downloader;
  downloader.setMaximumSize(MaxConfigSize);

  const DownloadConfig installed(UpdateSite::installedConfigPath(m_configDir.path()));
  const QVersionNumber current = installed.softwareVersion();
  const bool test = installed.isTest();
  qDebug() << "The now version is " << current.toString();

  qDebug() << (test ? "Connect to Test Software Site" : "Connect to Formal Software Site");
  const QString stagedPath = UpdateSite::stagedConfigPath(m_configDir.path());
  if (!downloader.downloadFile(UpdateSite::softwareConfigUrl(test), stagedPath)) {
    // Whatever an earlier check staged is not what the site offers now.
    qWarning() << "Could not fetch the software configuration, no new version";
    return false;
  }

  const QVersionNumber offered = DownloadConfig(stagedPath).softwareVersion();
  qDebug() << "The new version is " << offered.toString();
  const int compared = QVersionNumber::compare(offered, current);
  qDebug() << "Compare result = " << compared;
  if (compared > 0) {
    qDebug() << "New version is available";
    return true;
  }
  qDebug() << "The version is least";
  return false;
}

bool SoftwareUpdater::downloadNewVersion() {
  FileDownloader downloader;
  // Direct, so the last file's Finished (and FinishedSignal) run inside its downloadFile call
  // whatever thread owns this object.
  connect(&downloader, &FileDownloader::ErrorSignal, this, &SoftwareUpdater::ErrorSignal, Qt::DirectConnection);
  connect(&downloader, &FileDownloader::DownloadProgressSignal, this, &SoftwareUpdater::DownloadProgressSignal,
          Qt::DirectConnection);
  connect(&downloader, &FileDownloader::FinishedSignal, this, &SoftwareUpdater::Finished, Qt::DirectConnection);
  m_downloader = &downloader;

  const DownloadConfig staged(UpdateSite::stagedConfigPath(m_configDir.path()));
  const QStringList list = staged.downloadList();
  const bool test = staged.isTest();
  m_totalFileCount = list.size();
  const int failedBefore = m_failedFileCount;

  for (const QString& entry : list) {
    QString why;
    if (!UpdateSite::isSafeRelativeName(entry, &why)) {
      qWarning() << "Refused download entry:" << entry << why;
      fileDone(false, QNetworkReply::UnknownContentError);
      continue;
    }
    const QString localPath = UpdateSite::softwareFilePath(m_downloadDir.path(), entry);
    qDebug() << "Download to: " << localPath;
    const int finishedBefore = m_finishedFileCount;
    downloader.downloadFile(UpdateSite::softwareFileUrl(test, entry), localPath);
    // A download that could not even start (no folder, no file) sends no FinishedSignal; it still
    // counts, as a failure, so the run always comes to its end.
    if (m_finishedFileCount == finishedBefore) fileDone(false, downloader.lastError());
  }

  m_downloader = nullptr;
  return m_failedFileCount == failedBefore && m_finishedFileCount == m_totalFileCount;
}

void SoftwareUpdater::Finished() {
  const bool succeeded = m_downloader && m_downloader->lastDownloadSucceeded();
  fileDone(succeeded, m_downloader ? m_downloader->lastError() : QNetworkReply::UnknownNetworkError);
}

void SoftwareUpdater::fileDone(bool succeeded, QNetworkReply::NetworkError code) {
  ++m_finishedFileCount;
  if (!succeeded) {
    if (m_failedFileCount == 0) m_firstFailure = code;
    ++m_failedFileCount;
  }
  qDebug() << m_finishedFileCount << "/" << m_totalFileCount;
  if (m_finishedFileCount != m_totalFileCount) return;

  qDebug() << "Function - Finished() of SoftwareUpdater is called";
  if (m_failedFileCount > 0) {
    // Installing the new configuration now would claim a version whose files are broken, and the
    // update would never be offered again.
    qWarning() << m_failedFileCount << "of" << m_totalFileCount
               << "files failed, the installed configuration stays";
    emit ErrorSignal(m_firstFailure);
  } else if (!installStagedConfig()) {
    emit ErrorSignal(QNetworkReply::UnknownNetworkError);
  }
  emit FinishedSignal();
}

bool SoftwareUpdater::installStagedConfig() {
  QFile staged(UpdateSite::stagedConfigPath(m_configDir.path()));
  if (!staged.open(QIODevice::ReadOnly)) {
    qWarning() << "Could not read the staged configuration:" << staged.fileName() << staged.errorString();
    return false;
  }
  const QByteArray content = staged.readAll();
  // Written aside and renamed over the old one: there is never a moment without a configuration.
  QSaveFile installed(UpdateSite::installedConfigPath(m_configDir.path()));
  if (!installed.open(QIODevice::WriteOnly) || installed.write(content) != content.size() || !installed.commit()) {
    qWarning() << "Could not install the new configuration:" << installed.fileName() << installed.errorString();
    return false;
  }
  return true;
}
