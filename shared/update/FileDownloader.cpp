#include "FileDownloader.h"

#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QUrl>

#include <atomic>

namespace {

std::atomic<int> g_defaultTransferTimeoutMs{FileDownloader::DefaultTransferTimeoutMs};

// Download servers hand files out through mirrors; a loop or a chain longer than this is broken.
constexpr int kMaxRedirects = 5;

// Enough to keep the transfer streaming, small enough that memory stays flat for any file size.
constexpr qint64 kReadBufferSize = 2 * 1024 * 1024;

}  // namespace

FileDownloader::FileDownloader(QObject* parent)
    : QObject(parent),
      m_manager(new QNetworkAccessManager(this)),
      m_idleTimer(this),
      m_transferTimeoutMs(g_defaultTransferTimeoutMs.load()) {
  // Following a redirect from https to http would hand the download to anybody on the path.
  m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
  m_idleTimer.setSingleShot(true);
  connect(&m_idleTimer, &QTimer::timeout, this, [this] {
    qWarning() << "Download timed out, no data for" << m_transferTimeoutMs << "ms:" << m_url;
    failTransfer(QNetworkReply::TimeoutError);
  });
}

FileDownloader::~FileDownloader() = default;

void FileDownloader::setDefaultTransferTimeout(int milliseconds) { g_defaultTransferTimeoutMs = milliseconds; }

int FileDownloader::defaultTransferTimeout() { return g_defaultTransferTimeoutMs.load(); }

bool FileDownloader::downloadFile(const QString& url, const QString& localPath) {
  m_lastSucceeded = false;
  m_lastError = QNetworkReply::UnknownNetworkError;
  m_failure = QNetworkReply::NoError;
  m_bytesWritten = 0;
  m_url = url;

  const QString directory = QFileInfo(localPath).path();
  if (!QDir(directory).exists()) {
    qDebug() << "Prepare to make path: " << directory;
    if (!QDir().mkpath(directory)) {
      qDebug() << "Fail to Make Path";
      return false;
    }
  }

  // The body goes to a temporary file beside the target; Finish puts it in place only when the
  // transfer succeeded, so whatever stood at localPath survives a failed download.
  m_file = std::make_unique<QSaveFile>(localPath);
  if (!m_file->open(QIODevice::WriteOnly)) {
    qDebug() << "Open Fail";
    m_file.reset();
    return false;
  }

  QNetworkRequest request{QUrl(url)};
  request.setMaximumRedirectsAllowed(kMaxRedirects);
  m_reply = m_manager->get(request);
  // Qt's network thread would otherwise buffer as much of the body as it can get ahead of us:
  // a whole installer in memory.
  m_reply->setReadBufferSize(kReadBufferSize);
  QPointer<QNetworkReply> reply = m_reply;

  // The order matters: Finish closes the file before anybody who listens to FinishedSignal runs.
  connect(m_reply, &QNetworkReply::errorOccurred, this, &FileDownloader::Error);
  connect(m_reply, &QNetworkReply::downloadProgress, this, &FileDownloader::ProgressBar);
  connect(m_reply, &QNetworkReply::readyRead, this, &FileDownloader::ReadyToRead);
  connect(m_reply, &QNetworkReply::finished, this, &FileDownloader::Finish);
  connect(m_reply, &QNetworkReply::errorOccurred, this, &FileDownloader::ErrorSignal);
  connect(m_reply, &QNetworkReply::downloadProgress, this, &FileDownloader::DownloadProgressSignal);
  connect(m_reply, &QNetworkReply::finished, this, &FileDownloader::FinishedSignal);

  QEventLoop loop;
  connect(m_reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  if (m_transferTimeoutMs > 0) m_idleTimer.start(m_transferTimeoutMs);
  if (!reply->isFinished()) loop.exec();
  m_idleTimer.stop();

  // Finish released the reply with deleteLater, but a thread that only ever runs nested loops
  // would never get to deleting it.
  delete reply.data();
  m_reply = nullptr;
  return m_lastSucceeded;
}

void FileDownloader::ReadyToRead() {
  if (!m_reply || !m_file) return;
  if (m_idleTimer.isActive()) m_idleTimer.start(m_transferTimeoutMs);
  const QByteArray data = m_reply->readAll();
  if (m_failure != QNetworkReply::NoError) return;
  if (m_maximumSize > 0 && m_bytesWritten + data.size() > m_maximumSize) {
    qWarning() << "Download larger than" << m_maximumSize << "bytes:" << m_url;
    failTransfer(QNetworkReply::UnknownContentError);
    return;
  }
  if (m_file->write(data) != data.size()) {
    qWarning() << "Write Fail" << m_file->fileName() << m_file->errorString();
    failTransfer(QNetworkReply::UnknownNetworkError);
    return;
  }
  m_bytesWritten += data.size();
}

void FileDownloader::ProgressBar(qint64 bytesSent, qint64 bytesTotal) {
  if (m_idleTimer.isActive()) m_idleTimer.start(m_transferTimeoutMs);
  // The total is -1 until the server has said how long the body is.
  const float percentage = bytesTotal > 0 ? float(bytesSent) / float(bytesTotal) * 100 : 0.0f;
  qDebug() << "Download Prograss = " << percentage << "%";
  qDebug() << "Bytes Sent = " << bytesSent;
  qDebug() << "Byte Total" << bytesTotal;
  if (m_maximumSize > 0 && bytesTotal > m_maximumSize && m_failure == QNetworkReply::NoError) {
    qWarning() << "Download larger than" << m_maximumSize << "bytes:" << m_url;
    failTransfer(QNetworkReply::UnknownContentError);
  }
}

void FileDownloader::Error(QNetworkReply::NetworkError code) {
  if (code != QNetworkReply::NoError) {
    qDebug() << "Error = " << code;
  } else {
    qDebug() << "No Error";
  }
}

void FileDownloader::Finish() {
  qDebug() << "Finish";
  m_idleTimer.stop();
  // Whatever arrived after the last readyRead belongs to the file too.
  if (m_reply && m_reply->bytesAvailable() > 0) ReadyToRead();

  QNetworkReply::NetworkError outcome = m_failure;
  const char* reason = nullptr;
  if (outcome == QNetworkReply::NoError && m_reply && m_reply->error() != QNetworkReply::NoError) {
    outcome = m_reply->error();
    reason = "network error";
  }
  const int status = m_reply ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
  if (outcome == QNetworkReply::NoError && (status < 200 || status > 299)) {
    outcome = QNetworkReply::UnknownContentError;
    reason = "HTTP status is not 2xx";
  }
  if (outcome == QNetworkReply::NoError && !bodyIsComplete()) {
    outcome = QNetworkReply::UnknownContentError;
    reason = "body shorter than announced";
  }

  if (m_file) {
    if (outcome == QNetworkReply::NoError) {
      if (!m_file->commit()) {
        qWarning() << "Could not put the download in place:" << m_file->fileName() << m_file->errorString();
        outcome = QNetworkReply::UnknownNetworkError;
      }
    }
    m_file.reset();  // without a commit this removes the temporary file
  }
  if (outcome != QNetworkReply::NoError) {
    qWarning() << "Download failed, the previous file stays:" << m_url << "status" << status << outcome
               << (reason ? reason : "");
  }
  m_lastError = outcome;
  m_lastSucceeded = outcome == QNetworkReply::NoError;

  if (m_reply) {
    m_reply->close();
    m_reply->deleteLater();
  }
}

void FileDownloader::failTransfer(QNetworkReply::NetworkError code) {
  if (m_failure != QNetworkReply::NoError) return;
  m_failure = code;
  if (m_reply && m_reply->isRunning()) m_reply->abort();
}

bool FileDownloader::bodyIsComplete() const {
  if (!m_reply) return false;
  const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
  // With a content coding the announced length counts encoded bytes, not what we stored.
  const QByteArray coding = m_reply->rawHeader("Content-Encoding").trimmed().toLower();
  if (!announced.isValid() || (!coding.isEmpty() && coding != "identity")) return true;
  return m_bytesWritten == announced.toLongLong();
}
