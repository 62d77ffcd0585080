#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class QNetworkAccessManager;
class QSaveFile;

// Downloads one URL into one local file with a blocking call that runs a nested event loop. The
// file is written beside its target and put in place only when the whole body arrived with a 2xx
// status, so a failed download never destroys the file that was there. Lives on, and is used from,
// the thread that created it; one download at a time.
class FileDownloader : public QObject {
  Q_OBJECT

 public:
  // How long a transfer may go without receiving a byte before it is ended as a network error.
  static constexpr int DefaultTransferTimeoutMs = 60000;

  explicit FileDownloader(QObject* parent = nullptr);
  ~FileDownloader() override;

  // Blocks until the transfer has ended. True only when the file at `localPath` now holds the
  // complete body of a 2xx answer; on any failure the file that was there before is left alone.
  bool downloadFile(const QString& url, const QString& localPath);

  // The code of the last download: NoError after success, the reply's error, TimeoutError when no
  // data came for the transfer time-out, UnknownContentError for a non-2xx status without an error,
  // a short or an oversized body, and UnknownNetworkError when nothing could be sent or stored.
  QNetworkReply::NetworkError lastError() const { return m_lastError; }
  bool lastDownloadSucceeded() const { return m_lastSucceeded; }

  void setTransferTimeout(int milliseconds) { m_transferTimeoutMs = milliseconds; }
  int transferTimeout() const { return m_transferTimeoutMs; }
  // The time-out new downloaders start with; lets a test shorten every downloader of the process.
  static void setDefaultTransferTimeout(int milliseconds);
  static int defaultTransferTimeout();

  // A body larger than this ends the transfer as a failure; 0 (the default) means no limit.
  void setMaximumSize(qint64 bytes) { m_maximumSize = bytes; }

 signals:
  void ErrorSignal(QNetworkReply::NetworkError code);
  void DownloadProgressSignal(qint64 bytesReceived, qint64 bytesTotal);
  void FinishedSignal();

 public slots:
  void Error(QNetworkReply::NetworkError code);
  void ProgressBar(qint64 bytesSent, qint64 bytesTotal);
  void ReadyToRead();
  void Finish();

 private:
  void failTransfer(QNetworkReply::NetworkError code);
  bool bodyIsComplete() const;

  std::unique_ptr<QSaveFile> m_file;
  QNetworkAccessManager* m_manager;
  QNetworkReply* m_reply = nullptr;

  QTimer m_idleTimer;
  int m_transferTimeoutMs;
  qint64 m_maximumSize = 0;
  qint64 m_bytesWritten = 0;
  QString m_url;
  QNetworkReply::NetworkError m_failure = QNetworkReply::NoError;
  QNetworkReply::NetworkError m_lastError = QNetworkReply::NoError;
  bool m_lastSucceeded = false;
};
