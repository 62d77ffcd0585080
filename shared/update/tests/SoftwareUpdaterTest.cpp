// SoftwareUpdater against a local maker site: the version check, the download of a version's
// files, and what stays installed when something goes wrong.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "FileDownloader.h"
#include "LogCapture.h"
#include "SoftwareUpdater.h"
#include "TestFiles.h"
#include "UpdateTestFixture.h"

using kalio::testing::HttpFault;
using kalio::testing::mergeSlashes;
using kalio::testing::readFile;
using kalio::testing::UpdateTestFixture;
using kalio::testing::LogCapture;
using kalio::testing::MakerSite;
using Site = MakerSite::Site;

class SoftwareUpdaterTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(m_fixture.start()); }
  void init() { QVERIFY(m_fixture.reset()); }

  void logsWhereItKeepsItsFiles() {
    LogCapture log;
    SoftwareUpdater updater;
    QVERIFY(log.has("Local config path: \"" + m_fixture.appPath() + "\""));
    QVERIFY(log.has("Local download path: \"" + m_fixture.appPath() + "\""));
  }

  void comparesVersionsSegmentBySegment_data() {
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<bool>("newer");
    QTest::addColumn<QString>("compared");
    QTest::newRow("1.9 -> 1.9.0: longer is newer") << "1.9" << "1.9.0" << true << "1";
    QTest::newRow("1.10 -> 1.9: numbers, not text") << "1.10" << "1.9" << false << "-1";
    QTest::newRow("equal") << "1.5.0.4" << "1.5.0.4" << false << "0";
    QTest::newRow("nothing installed") << "" << "1.0" << true << "1";
    QTest::newRow("nothing offered") << "1.0" << "" << false << "-1";
  }
  void comparesVersionsSegmentBySegment() {
    QFETCH(QString, installed);
    QFETCH(QString, offered);
    QFETCH(bool, newer);
    QFETCH(QString, compared);
    writeInstalled(installed.isEmpty() ? QByteArray("is_test=false\r\n") : "version=" + installed.toUtf8() + "\r\n");
    m_site.setSoftwareConfig(Site::Formal, offered.isEmpty() ? QByteArray("is_test=false\r\n")
                                                             : MakerSite::softwareConfig(offered, false, {"a.exe"}));
    LogCapture log;
    SoftwareUpdater updater;
    QCOMPARE(updater.checkSoftwareUpdate(), newer);
    QVERIFY(log.has("The now version is  \"" + installed + "\""));
    QVERIFY(log.has("The new version is  \"" + offered + "\""));
    QVERIFY(!log.matching("Compare result =  ").filter(QRegularExpression("=  " + compared + "$")).isEmpty());
    QVERIFY(log.has(newer ? "New version is available" : "The version is least"));
  }

  // The installed configuration picks the site; the site's copy is staged, the installed one
  // stays.
  void checkStagesTheSitesConfiguration_data() {
    QTest::addColumn<bool>("test");
    QTest::newRow("formal site") << false;
    QTest::newRow("test site") << true;
  }
  void checkStagesTheSitesConfiguration() {
    QFETCH(bool, test);
    const QByteArray installed = test ? "version=1.5\r\nis_test=true\r\n" : "version=1.5\r\n";
    writeInstalled(installed);
    const Site site = test ? Site::Test : Site::Formal;
    m_site.setSoftwareConfig(site, MakerSite::softwareConfig("1.6", test, {"a.exe"}));
    LogCapture log;
    SoftwareUpdater updater;
    QVERIFY(updater.checkSoftwareUpdate());
    QVERIFY(log.has(test ? "Connect to Test Software Site" : "Connect to Formal Software Site"));
    QCOMPARE(m_site.server().requestedPaths(), QStringList{mergeSlashes(MakerSite::softwareConfigPath(site))});
    QCOMPARE(readFile(m_fixture.appFile("NewDownloadConfig.ini")), MakerSite::softwareConfig("1.6", test, {"a.exe"}));
    QCOMPARE(readFile(m_fixture.appFile("DownloadConfig.ini")), installed);
  }

  // A configuration that cannot be fetched or read is no new version, even when an earlier check
  // left a newer one staged.
  void aBrokenAnswerMeansNoNewVersion_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("logged");
    const QByteArray good = MakerSite::softwareConfig("2.0", false, {"a.exe"});
    QTest::newRow("error status with a body") << int(HttpFault::ErrorStatus) << good << "Could not fetch";
    QTest::newRow("truncated body") << int(HttpFault::TruncatedBody) << good << "Could not fetch";
    QTest::newRow("stall") << int(HttpFault::Stall) << good << "Could not fetch";
    QTest::newRow("huge body") << int(HttpFault::None) << QByteArray(2 * 1024 * 1024, '9') << "Could not fetch";
    QTest::newRow("bad INI") << int(HttpFault::None) << QByteArray("version=2.0\r\n[General\r\nis_test=true\r\n")
                             << "Malformed configuration";
    QTest::newRow("HTML page") << int(HttpFault::None) << QByteArray("<html><body>Maintenance</body></html>")
                               << "The version is least";
    QTest::newRow("version not a number") << int(HttpFault::None) << QByteArray("version=latest\r\n")
                                          << "not a dotted number";
  }
  void aBrokenAnswerMeansNoNewVersion() {
    QFETCH(int, fault);
    QFETCH(QByteArray, answer);
    QFETCH(QString, logged);
    writeInstalled("version=1.5\r\n");
    writeFile(m_fixture.appFile("NewDownloadConfig.ini"), "version=9.9\r\n");
    m_site.setSoftwareConfig(Site::Formal, answer);
    m_site.server().setFault(MakerSite::softwareConfigPath(Site::Formal), HttpFault(fault), 500, "<html>oops</html>");
    LogCapture log;
    SoftwareUpdater updater;
    QVERIFY(!updater.checkSoftwareUpdate());
    QVERIFY2(!log.matching(logged).isEmpty(), qPrintable(logged));
  }

  void downloadsEveryFileThenInstallsTheConfiguration_data() {
    QTest::addColumn<bool>("test");
    QTest::newRow("formal site") << false;
    QTest::newRow("test site") << true;
  }
  void downloadsEveryFileThenInstallsTheConfiguration() {
    QFETCH(bool, test);
    const Site site = test ? Site::Test : Site::Formal;
    writeInstalled("version=1.5\r\n");
    m_site.offerSoftware(site, "1.6", {{"KalioCenter.exe", "exe 1.6"}, {"platforms/qwindows.dll", "dll 1.6"},
                                       {"ReleaseNotes.txt", "notes 1.6"}});
    writeFile(m_fixture.appFile("NewDownloadConfig.ini"), readSite(MakerSite::softwareConfigPath(site)));
    SoftwareUpdater updater;
    QSignalSpy finished(&updater, &SoftwareUpdater::FinishedSignal);
    QSignalSpy errors(&updater, &SoftwareUpdater::ErrorSignal);
    // The installed configuration as each file's progress sees it: replaced only at the very end.
    QList<QByteArray> installedDuringDownloads;
    connect(&updater, &SoftwareUpdater::DownloadProgressSignal, this,
            [&] { installedDuringDownloads << readFile(m_fixture.appFile("DownloadConfig.ini")); });
    LogCapture log;

    QVERIFY(updater.downloadNewVersion());

    QCOMPARE(m_site.server().requestedPaths(),
             (QStringList{mergeSlashes(MakerSite::softwareFilePath(site, "KalioCenter.exe")),
                          mergeSlashes(MakerSite::softwareFilePath(site, "platforms/qwindows.dll")),
                          mergeSlashes(MakerSite::softwareFilePath(site, "ReleaseNotes.txt"))}));
    QCOMPARE(readFile(m_fixture.appFile("KalioCenter.exe")), QByteArray("exe 1.6"));
    QCOMPARE(readFile(m_fixture.appFile("platforms/qwindows.dll")), QByteArray("dll 1.6"));
    QCOMPARE(readFile(m_fixture.appFile("ReleaseNotes.txt")), QByteArray("notes 1.6"));
    QCOMPARE(log.lines().filter(QRegularExpression("^\\d+ / 3$")), (QStringList{"1 / 3", "2 / 3", "3 / 3"}));
    QCOMPARE(log.matching("Function - Finished() of SoftwareUpdater is called").size(), 1);
    QVERIFY(log.has("Download to:  \"" + m_fixture.appFile("platforms/qwindows.dll") + "\""));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(errors.count(), 0);
    QVERIFY(!installedDuringDownloads.isEmpty());
    for (const QByteArray& seen : installedDuringDownloads) QCOMPARE(seen, QByteArray("version=1.5\r\n"));
    QCOMPARE(readFile(m_fixture.appFile("DownloadConfig.ini")), readFile(m_fixture.appFile("NewDownloadConfig.ini")));
  }

  void missingListDownloadsTheDefaultName() {
    writeFile(m_fixture.appFile("NewDownloadConfig.ini"), "version=1.6\r\n");
    m_site.setSoftwareFile(Site::Formal, "default value if unset", "what the site has under that name");
    SoftwareUpdater updater;
    QVERIFY(updater.downloadNewVersion());
    QCOMPARE(m_site.server().requestedPaths(), QStringList{"/QA/KalioCenter/default value if unset"});
    QCOMPARE(readFile(m_fixture.appFile("default value if unset")), QByteArray("what the site has under that name"));
  }

  // One broken file: the others arrive, the old file of the broken one stays, and the installed
  // configuration still names the old version, so the update is offered again.
  void aFailedFileKeepsTheInstalledConfiguration_data() {
    QTest::addColumn<int>("fault");
    QTest::newRow("error status with a body") << int(HttpFault::ErrorStatus);
    QTest::newRow("truncated body") << int(HttpFault::TruncatedBody);
    QTest::newRow("stall") << int(HttpFault::Stall);
  }
  void aFailedFileKeepsTheInstalledConfiguration() {
    QFETCH(int, fault);
    writeInstalled("version=1.5\r\n");
    writeFile(m_fixture.appFile("KalioCenter.exe"), "exe 1.5");
    m_site.offerSoftware(Site::Formal, "1.6", {{"Readme.txt", "readme"}, {"KalioCenter.exe", QByteArray(4096, 'x')},
                                               {"Notes.txt", "notes"}});
    writeFile(m_fixture.appFile("NewDownloadConfig.ini"), readSite(MakerSite::softwareConfigPath(Site::Formal)));
    m_site.server().setFault(MakerSite::softwareFilePath(Site::Formal, "KalioCenter.exe"), HttpFault(fault), 404,
                             "<html>Not here</html>");
    SoftwareUpdater updater;
    QSignalSpy finished(&updater, &SoftwareUpdater::FinishedSignal);
    QSignalSpy errors(&updater, &SoftwareUpdater::ErrorSignal);
    LogCapture log;

    QVERIFY(!updater.downloadNewVersion());
    QCOMPARE(readFile(m_fixture.appFile("KalioCenter.exe")), QByteArray("exe 1.5"));
    QCOMPARE(readFile(m_fixture.appFile("Notes.txt")), QByteArray("notes"));
    QCOMPARE(readFile(m_fixture.appFile("DownloadConfig.ini")), QByteArray("version=1.5\r\n"));
    QCOMPARE(log.lines().filter(QRegularExpression("^\\d+ / 3$")), (QStringList{"1 / 3", "2 / 3", "3 / 3"}));
    QVERIFY(!log.matching("files failed, the installed configuration stays").isEmpty());
    QCOMPARE(finished.count(), 1);
    QVERIFY(errors.count() >= 1);
    QVERIFY(errors.last().at(0).value<QNetworkReply::NetworkError>() != QNetworkReply::NoError);
  }

  void refusesNamesThatLeaveTheApplicationDirectory() {
    writeInstalled("version=1.5\r\n");
    const QStringList hostile = {"../outside.exe", "/tmp/kalio-absolute.exe", "C:\\Windows\\evil.dll",
                                 "\\\\server\\share\\evil.exe", "sub/../../outside2.exe"};
    writeFile(m_fixture.appFile("NewDownloadConfig.ini"),
              MakerSite::softwareConfig("1.6", false, QStringList{"good.txt"} + hostile));
    m_site.setSoftwareFile(Site::Formal, "good.txt", "good");
    for (const QString& name : hostile) m_site.setSoftwareFile(Site::Formal, name, "evil");
    SoftwareUpdater updater;
    QSignalSpy finished(&updater, &SoftwareUpdater::FinishedSignal);
    LogCapture log;

    QVERIFY(!updater.downloadNewVersion());
    QCOMPARE(m_site.server().requestedPaths(), QStringList{"/QA/KalioCenter/good.txt"});
    QCOMPARE(log.matching("Refused download entry:").size(), hostile.size());
    QCOMPARE(updater.failedFileCount(), hostile.size());
    QVERIFY(!QFile::exists(m_fixture.appFile("../outside.exe")));
    QVERIFY(!QFile::exists("/tmp/kalio-absolute.exe"));
    QCOMPARE(QDir(m_fixture.appPath()).entryList(QDir::Files | QDir::NoDotAndDotDot),
             (QStringList{"DownloadConfig.ini", "good.txt", "NewDownloadConfig.ini"}));
    QCOMPARE(readFile(m_fixture.appFile("DownloadConfig.ini")), QByteArray("version=1.5\r\n"));
    QCOMPARE(finished.count(), 1);
  }

 private:
  void writeInstalled(const QByteArray& ini) { writeFile(m_fixture.appFile("DownloadConfig.ini"), ini); }

  // What the site serves under a path, fetched the way a person would.
  QByteArray readSite(const QString& path) {
    QTemporaryDir dir;
    FileDownloader downloader;
    downloader.downloadFile(m_site.downloadBaseUrl() + path.mid(1), dir.filePath("f"));
    m_site.server().clearRequests();
    return readFile(dir.filePath("f"));
  }

  static void writeFile(const QString& path, const QByteArray& content) {
    QVERIFY(kalio::testing::writeFile(path, content));
  }

  UpdateTestFixture m_fixture;
  MakerSite& m_site = m_fixture.site();
};

QTEST_GUILESS_MAIN(SoftwareUpdaterTest)
#include "SoftwareUpdaterTest.moc"
