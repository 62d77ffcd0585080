// FileDownloader against a local HTTP server: what lands on disk, what is signalled and logged,
// and what a broken transfer leaves behind.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

#include "FileDownloader.h"
#include "HttpTestServer.h"
#include "LogCapture.h"
#include "TestFiles.h"

using kalio::testing::HttpFault;
using kalio::testing::HttpTestServer;
using kalio::testing::LogCapture;
using kalio::testing::readFile;

class FileDownloaderTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(m_server.start()); }

  void init() {
    m_server.clearFaults();
    m_server.clearRequests();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
  }

  void downloadsTheBodyAndSignalsInOrder() {
    const QByteArray body(300 * 1024, 'k');
    m_server.setResource("/files/a.bin", body);
    FileDownloader downloader;
    QStringList order;
    connect(&downloader, &FileDownloader::ErrorSignal, this, [&] { order << "error"; });
    connect(&downloader, &FileDownloader::DownloadProgressSignal, this, [&] {
      if (order.isEmpty() || order.last() != "progress") order << "progress";
    });
    // Whoever listens to FinishedSignal finds the file complete and closed.
    QByteArray seenAtFinish;
    connect(&downloader, &FileDownloader::FinishedSignal, this, [&] {
      order << "finished";
      seenAtFinish = readFile(m_folder->filePath("a.bin"));
    });
    LogCapture log;

    QVERIFY(downloader.downloadFile(url("/files/a.bin"), m_folder->filePath("a.bin")));
    QCOMPARE(readFile(m_folder->filePath("a.bin")), body);
    QCOMPARE(seenAtFinish, body);
    QCOMPARE(order, (QStringList{"progress", "finished"}));
    QCOMPARE(downloader.lastError(), QNetworkReply::NoError);
    QVERIFY(log.has("Finish"));
    QVERIFY(log.has("Download Prograss =  100 %"));
    QVERIFY(log.has(QString("Bytes Sent =  %1").arg(body.size())));
    QVERIFY(log.has(QString("Byte Total %1").arg(body.size())));
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList{"a.bin"});
  }

  void createsTheWholeDirectoryChainAndReplacesAnOldFile() {
    m_server.setResource("/files/boot.bin", "new boot code");
    const QString target = m_folder->filePath("QA520/Firmware/BootCode/BootCode.bin");
    FileDownloader downloader;
    LogCapture log;
    QVERIFY(downloader.downloadFile(url("/files/boot.bin"), target));
    QVERIFY(log.has("Prepare to make path:  \"" + m_folder->filePath("QA520/Firmware/BootCode") + "\""));
    m_server.setResource("/files/boot.bin", "newer");
    // The same object serves any number of downloads, one after another.
    QVERIFY(downloader.downloadFile(url("/files/boot.bin"), target));
    QCOMPARE(readFile(target), QByteArray("newer"));
  }

  // Every way a transfer can go wrong leaves the old file exactly as it was, no temporary file,
  // a false result and one FinishedSignal.
  void aFailedTransferKeepsTheOldFile_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("expectedError");
    QTest::newRow("error status with a body")
        << int(HttpFault::ErrorStatus) << 404 << QByteArray("<html>gone</html>") << int(QNetworkReply::ContentNotFoundError);
    QTest::newRow("server error") << int(HttpFault::ErrorStatus) << 503 << QByteArray("busy")
                                  << int(QNetworkReply::ServiceUnavailableError);
    // Qt reports a body cut short by a closing server as a closed connection, or (depending on
    // timing) as a success that only the length check sees; 0 takes either.
    QTest::newRow("truncated body") << int(HttpFault::TruncatedBody) << 0 << QByteArray() << 0;
    QTest::newRow("stall") << int(HttpFault::Stall) << 0 << QByteArray() << int(QNetworkReply::TimeoutError);
    QTest::newRow("redirect loop") << int(HttpFault::Redirect) << 302 << QByteArray("/files/new.bin")
                                   << int(QNetworkReply::TooManyRedirectsError);
  }
  void aFailedTransferKeepsTheOldFile() {
    QFETCH(int, fault);
    QFETCH(int, status);
    QFETCH(QByteArray, data);
    QFETCH(int, expectedError);
    m_server.setResource("/files/new.bin", QByteArray(200 * 1024, 'n'));
    m_server.setFault("/files/new.bin", HttpFault(fault), status, data);
    const QString target = m_folder->filePath("old.bin");
    writeFile(target, "the good old file");

    FileDownloader downloader;
    downloader.setTransferTimeout(300);
    QSignalSpy finished(&downloader, &FileDownloader::FinishedSignal);
    QSignalSpy errors(&downloader, &FileDownloader::ErrorSignal);
    LogCapture log;
    QVERIFY(!downloader.downloadFile(url("/files/new.bin"), target));

    if (expectedError) {
      QCOMPARE(int(downloader.lastError()), expectedError);
    } else {
      QVERIFY(downloader.lastError() == QNetworkReply::RemoteHostClosedError ||
              downloader.lastError() == QNetworkReply::UnknownContentError);
    }
    QCOMPARE(readFile(target), QByteArray("the good old file"));
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList{"old.bin"});
    QCOMPARE(finished.count(), 1);
    QVERIFY(!log.matching("Download failed, the previous file stays:").isEmpty());
    if (HttpFault(fault) != HttpFault::TruncatedBody) {
      QCOMPARE(errors.count(), 1);
      QVERIFY(!log.matching("Error =  QNetworkReply::").isEmpty());
    }
  }

  void followsARedirectToTheFile() {
    m_server.setResource("/mirror/a.bin", "from the mirror");
    m_server.setFault("/files/a.bin", HttpFault::Redirect, 302, "/mirror/a.bin");
    FileDownloader downloader;
    QVERIFY(downloader.downloadFile(url("/files/a.bin"), m_folder->filePath("a.bin")));
    QCOMPARE(readFile(m_folder->filePath("a.bin")), QByteArray("from the mirror"));
  }

  void refusesABodyOverTheLimit() {
    m_server.setResource("/files/huge.ini", QByteArray(3 * 1024 * 1024, 'x'));
    FileDownloader downloader;
    downloader.setMaximumSize(1024 * 1024);
    LogCapture log;
    QVERIFY(!downloader.downloadFile(url("/files/huge.ini"), m_folder->filePath("huge.ini")));
    QVERIFY(!QFile::exists(m_folder->filePath("huge.ini")));
    QVERIFY(!log.matching("Download larger than").isEmpty());
  }

  void sendsNothingWhenTheFileCannotBeWritten() {
    m_server.setResource("/files/a.bin", "data");
    writeFile(m_folder->filePath("plain-file"), "x");
    FileDownloader downloader;
    QSignalSpy finished(&downloader, &FileDownloader::FinishedSignal);
    LogCapture log;
    // A file where a folder should be.
    QVERIFY(!downloader.downloadFile(url("/files/a.bin"), m_folder->filePath("plain-file/sub/a.bin")));
    QVERIFY(log.has("Fail to Make Path"));
    // A folder where the file should be.
    QVERIFY(QDir(m_folder->path()).mkpath("taken/a.bin"));
    QVERIFY(!downloader.downloadFile(url("/files/a.bin"), m_folder->filePath("taken/a.bin")));
    QVERIFY(log.has("Open Fail"));
    QCOMPARE(finished.count(), 0);
    QCOMPARE(m_server.requests().size(), 0);
  }

  // The update checks run on detached threads that have no event loop of their own.
  void worksOnAThreadWithoutAnEventLoop() {
    HttpTestServer server;
    QVERIFY(server.start(0, true));
    server.setResource("/files/a.bin", "from a worker");
    const QString target = m_folder->filePath("worker.bin");
    bool ok = false;
    std::thread worker([&] {
      FileDownloader downloader;
      ok = downloader.downloadFile(server.origin() + "/files/a.bin", target);
    });
    worker.join();
    QVERIFY(ok);
    QCOMPARE(readFile(target), QByteArray("from a worker"));
  }

 private:
  QString url(const QString& path) const { return m_server.origin() + path; }

  static void writeFile(const QString& path, const QByteArray& content) {
    QVERIFY(kalio::testing::writeFile(path, content));
  }

  HttpTestServer m_server;
  std::unique_ptr<QTemporaryDir> m_folder;
};

QTEST_GUILESS_MAIN(FileDownloaderTest)
#include "FileDownloaderTest.moc"
