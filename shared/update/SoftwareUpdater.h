#pragma once

#include <QDir>
#include <QNetworkReply>
#include <QObject>

class FileDownloader;

// Finds out whether the download site offers a newer KalioCenter, and downloads the files of that
// version. KalioCenter only checks (on a worker thread of its own; the object is used by that one
// thread while the check runs); Relaunchor downloads, on its main thread.
class SoftwareUpdater : public QObject {
  Q_OBJECT

 public:
  // The server's configuration is a few lines; anything much larger is not one.
  static constexpr qint64 MaxConfigSize = 1024 * 1024;

  explicit SoftwareUpdater(QObject* parent = nullptr);

  // True when the site's configuration names a newer version than the installed one. Stages the
  // site's configuration as "NewDownloadConfig.ini"; a configuration that could not be fetched
  // means no new version.
  bool checkSoftwareUpdate();

  // Downloads every file of the staged configuration's "download_list" into the application
  // directory, one after another, and returns when all have been tried. The installed
  // configuration is replaced only when every file arrived; then the result is true.
  bool downloadNewVersion();

  int totalFileCount() const { return m_totalFileCount; }
  int finishedFileCount() const { return m_finishedFileCount; }
  int failedFileCount() const { return m_failedFileCount; }

 signals:
  void ErrorSignal(QNetworkReply::NetworkError code);
  void DownloadProgressSignal(qint64 bytesReceived, qint64 bytesTotal);
  void FinishedSignal();

 public slots:
  // Runs once per file of the list, when its download has ended. After the last one it installs
  // the new configuration (or, when a file failed, keeps the old one and emits ErrorSignal with the
  // first failure) and emits FinishedSignal.
  void Finished();

 private:
  void fileDone(bool succeeded, QNetworkReply::NetworkError code);
  bool installStagedConfig();

  int m_totalFileCount = 0;
  int m_finishedFileCount = 0;
  QDir m_configDir;
  QDir m_downloadDir;

  int m_failedFileCount = 0;
  QNetworkReply::NetworkError m_firstFailure = QNetworkReply::NoError;
  FileDownloader* m_downloader = nullptr;
};
