// The download site's layout, the local paths, the name check and the configuration files.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "DownloadConfig.h"
#include "LogCapture.h"
#include "TestFiles.h"
#include "UpdateSite.h"

class UpdateSiteTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { qunsetenv(UpdateSite::DownloadBaseUrlVariable); }

  void requestUrlsKeepTheDoubleSlashes_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected");
    qputenv(UpdateSite::DownloadBaseUrlVariable, "http://127.0.0.1:8123/");
    const QString b = "http://127.0.0.1:8123/";
    QTest::newRow("software config, formal") << UpdateSite::softwareConfigUrl(false) << b + "/QA/KalioCenter/DownloadConfig.ini";
    QTest::newRow("software config, test") << UpdateSite::softwareConfigUrl(true) << b + "/Test/QA/KalioCenter/DownloadConfig.ini";
    QTest::newRow("software file, formal") << UpdateSite::softwareFileUrl(false, "Setup.exe") << b + "/QA/KalioCenter/Setup.exe";
    QTest::newRow("software file, test") << UpdateSite::softwareFileUrl(true, "Setup.exe") << b + "/Test/QA/KalioCenter/Setup.exe";
    QTest::newRow("firmware config, formal") << UpdateSite::firmwareConfigUrl(false, "QA520")
                                             << b + "/QA//QA520/Firmware/UserCode/DownloadConfig.ini";
    QTest::newRow("firmware config, test") << UpdateSite::firmwareConfigUrl(true, "QA520")
                                           << b + "/Test/QA//QA520/Firmware/UserCode/DownloadConfig.ini";
    QTest::newRow("user code, formal") << UpdateSite::userCodeUrl(false, "QA530U", 520)
                                       << b + "/QA//QA530U/Firmware/UserCode/520/520.bin";
    QTest::newRow("user code, test") << UpdateSite::userCodeUrl(true, "QA530U", 520)
                                     << b + "/Test/QA//QA530U/Firmware/UserCode/520/520.bin";
    QTest::newRow("boot code, formal") << UpdateSite::bootCodeUrl(false, "QA510") << b + "/QA//QA510/Firmware/BootCode/BootCode.bin";
    QTest::newRow("boot code, test") << UpdateSite::bootCodeUrl(true, "QA510") << b + "/Test/QA//QA510/Firmware/BootCode/BootCode.bin";
    qunsetenv(UpdateSite::DownloadBaseUrlVariable);
  }
  void requestUrlsKeepTheDoubleSlashes() {
    QFETCH(QString, url);
    QFETCH(QString, expected);
    QCOMPARE(url, expected);
  }

  void baseUrlIsAnHttpsSiteUnlessOverridden() {
    QCOMPARE(UpdateSite::DownloadBaseUrl(), QString("https://download.kalio.example/"));
    // An override without the closing slash still yields the "//" the site layout expects.
    qputenv(UpdateSite::DownloadBaseUrlVariable, "http://127.0.0.1:9");
    QCOMPARE(UpdateSite::softwareConfigUrl(false), QString("http://127.0.0.1:9//QA/KalioCenter/DownloadConfig.ini"));
  }

  void localPathsLieUnderTheApplicationDirectory() {
    const QString d = "/opt/kalio";
    QCOMPARE(UpdateSite::installedConfigPath(d), QString("/opt/kalio/DownloadConfig.ini"));
    QCOMPARE(UpdateSite::stagedConfigPath(d), QString("/opt/kalio/NewDownloadConfig.ini"));
    QCOMPARE(UpdateSite::softwareFilePath(d, "platforms/q.dll"), QString("/opt/kalio/platforms/q.dll"));
    QCOMPARE(UpdateSite::firmwareConfigPath(d, "QA520"), QString("/opt/kalio/QA520/DownloadConfig.ini"));
    QCOMPARE(UpdateSite::userCodePath(d, "QA520", 520), QString("/opt/kalio/QA520/Firmware/520.bin"));
    QCOMPARE(UpdateSite::bootCodePath(d, "QA520"), QString("/opt/kalio/QA520/Firmware/BootCode/BootCode.bin"));
  }

  void applicationDirectoryCanBeOverridden() {
    QCOMPARE(UpdateSite::applicationDirectory(), QCoreApplication::applicationDirPath());
    UpdateSite::setApplicationDirectory("/tmp/kalio-app");
    QCOMPARE(UpdateSite::applicationDirectory(), QString("/tmp/kalio-app"));
    UpdateSite::setApplicationDirectory({});
    QCOMPARE(UpdateSite::applicationDirectory(), QCoreApplication::applicationDirPath());
  }

  void namesFromTheNetworkStayInsideTheDirectory_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain file") << "KalioCenter.exe" << true;
    QTest::newRow("sub-folder") << "platforms/qwindows.dll" << true;
    QTest::newRow("sub-folder, backslash") << "platforms\\qwindows.dll" << true;
    QTest::newRow("spaces") << "default value if unset" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("root, backslash") << "\\Windows\\evil.dll" << false;
    QTest::newRow("UNC") << "\\\\server\\share\\evil.exe" << false;
    QTest::newRow("drive") << "C:\\Windows\\evil.dll" << false;
    QTest::newRow("drive-relative") << "C:evil.dll" << false;
    QTest::newRow("stream") << "KalioCenter.exe:payload" << false;
    QTest::newRow("parent") << "../evil.exe" << false;
    QTest::newRow("parent, deeper") << "a/../../evil.exe" << false;
    QTest::newRow("parent, backslash") << "a\\..\\..\\evil.exe" << false;
    QTest::newRow("dots and blanks") << "a/. ./evil.exe" << false;
    QTest::newRow("control character") << "evil\n.exe" << false;
  }
  void namesFromTheNetworkStayInsideTheDirectory() {
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QString why;
    QCOMPARE(UpdateSite::isSafeRelativeName(name, &why), safe);
    QCOMPARE(why.isEmpty(), safe);
  }

  void configurationDefaultsWhenKeysAreMissing() {
    QTemporaryDir dir;
    const DownloadConfig missing(dir.filePath("DownloadConfig.ini"));
    QCOMPARE(missing.version(), QString());
    QVERIFY(missing.softwareVersion().isNull());
    QCOMPARE(missing.firmwareVersion(), -1);
    QCOMPARE(missing.isTest(), false);
    QCOMPARE(missing.downloadList(), QStringList{"default value if unset"});
    QCOMPARE(missing.agreeTermOfUse(), false);
  }

  void configurationReadsTheMakersFormat() {
    QTemporaryDir dir;
    const QString path = dir.filePath("DownloadConfig.ini");
    writeFile(path, "version=1.10.2\r\nis_test=true\r\ndownload_list=KalioCenter.exe, platforms/q.dll\r\n"
                    "agree_term_of_use=true\r\n");
    const DownloadConfig config(path);
    QCOMPARE(config.softwareVersion(), QVersionNumber(1, 10, 2));
    QCOMPARE(config.isTest(), true);
    QCOMPARE(config.downloadList(), (QStringList{"KalioCenter.exe", "platforms/q.dll"}));
    QCOMPARE(config.agreeTermOfUse(), true);
    writeFile(path, "version=520\r\n");
    QCOMPARE(DownloadConfig(path).firmwareVersion(), 520);
  }

  void wrongTypesGiveDefaultsAndALogLine_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("logged");
    QTest::newRow("is_test not a boolean") << QByteArray("is_test=maybe\r\nversion=\r\n") << "not a boolean";
    QTest::newRow("version not a number") << QByteArray("is_test=yes please\r\nversion=seven\r\n") << "not an integer";
    QTest::newRow("version a list") << QByteArray("is_test=2\r\nversion=5, 2\r\n") << "not a text";
    QTest::newRow("serialised variant") << QByteArray("is_test=@Variant(\\0\\0\\0\\x1)\r\nversion=@ByteArray(7)\r\n")
                                        << "not a";
  }
  void wrongTypesGiveDefaultsAndALogLine() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, logged);
    QTemporaryDir dir;
    const QString path = dir.filePath("DownloadConfig.ini");
    writeFile(path, ini);
    kalio::testing::LogCapture log;
    const DownloadConfig config(path);
    QCOMPARE(config.isTest(), false);
    QCOMPARE(config.firmwareVersion(), -1);
    QVERIFY(!log.matching(logged).isEmpty());
  }

  void termsOfUseAgreementIsWrittenAndReadBack() {
    QTemporaryDir dir;
    const QString path = dir.filePath("DownloadConfig.ini");
    writeFile(path, "version=1.9\r\n");
    QVERIFY(DownloadConfig(path).setAgreeTermOfUse(true));
    const DownloadConfig again(path);
    QCOMPARE(again.agreeTermOfUse(), true);
    QCOMPARE(again.version(), QString("1.9"));
  }

 private:
  static void writeFile(const QString& path, const QByteArray& content) {
    QVERIFY(kalio::testing::writeFile(path, content));
  }
};

QTEST_GUILESS_MAIN(UpdateSiteTest)
#include "UpdateSiteTest.moc"
