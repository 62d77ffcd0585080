// FirmwareUpdater against a local maker site: installed against offered versions, the site the
// installed configuration picks, and what a failed fetch means.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "FirmwareUpdater.h"
#include "LogCapture.h"
#include "TestFiles.h"
#include "UpdateTestFixture.h"

using kalio::testing::HttpFault;
using kalio::testing::LogCapture;
using kalio::testing::MakerSite;
using kalio::testing::mergeSlashes;
using kalio::testing::readFile;
using kalio::testing::UpdateTestFixture;
using Site = MakerSite::Site;

namespace {

// "Firmware Version" on the models that have it; "QA510" has none.
constexpr quint8 kFirmwareCode = 0xC9;

FirmwareUpdater::VcpValuesByIndex cacheWithFirmware(int index, int version) {
  FirmwareUpdater::VcpValuesByIndex values;
  values[index] = {{0x10, 50}, {kFirmwareCode, version}};
  return values;
}

}  // namespace

class FirmwareUpdaterTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(m_fixture.start()); }
  void init() { QVERIFY(m_fixture.reset()); }

  void comparesInstalledWithOffered_data() {
    QTest::addColumn<int>("installed");
    QTest::addColumn<int>("offered");
    QTest::addColumn<bool>("newer");
    QTest::newRow("514 offered 514") << 514 << 514 << false;
    QTest::newRow("514 offered 520") << 514 << 520 << true;
    QTest::newRow("520 offered 514") << 520 << 514 << false;
  }
  void comparesInstalledWithOffered() {
    QFETCH(int, installed);
    QFETCH(int, offered);
    QFETCH(bool, newer);
    m_site.offerFirmware(Site::Formal, "QA520", offered);
    FirmwareUpdater updater;
    LogCapture log;
    QCOMPARE(updater.checkFirmwareVersion("QA520", 1, cacheWithFirmware(1, installed)), newer);
    QCOMPARE(updater.installedFirmwareVersion(), installed);
    QCOMPARE(updater.newFirmwareVersion(), offered);
    QVERIFY(log.has(QString("Old firmware version is %1").arg(installed)));
    QVERIFY(log.has(QString("New firmware version is %1").arg(offered)));
    QVERIFY(log.has(newer ? "Firmware new version is available" : "Firmware version is least"));
    QCOMPARE(readFile(m_fixture.appFile("QA520/DownloadConfig.ini")), MakerSite::firmwareConfig(offered));
  }

  // No value for the monitor (another index, or a model without the feature) reads as 0.
  void aMissingInstalledVersionReadsAsZero() {
    m_site.offerFirmware(Site::Formal, "QA520", 1);
    m_site.offerFirmware(Site::Formal, "QA510", 1);
    FirmwareUpdater updater;
    QVERIFY(updater.checkFirmwareVersion("QA520", 0, cacheWithFirmware(1, 514)));
    QCOMPARE(updater.installedFirmwareVersion(), 0);
    QVERIFY(updater.checkFirmwareVersion("QA510", 1, cacheWithFirmware(1, 514)));
    QCOMPARE(updater.installedFirmwareVersion(), 0);
  }

  void formalSiteUrlIsLoggedInFull() {
    m_site.offerFirmware(Site::Formal, "QA530U", 700);
    FirmwareUpdater updater;
    LogCapture log;
    QCOMPARE(updater.fetchNewFirmwareVersion("QA530U"), 700);
    QVERIFY(log.has("Connect to Formal Firmware Site"));
    QVERIFY(log.has("\"" + m_site.downloadBaseUrl() + "/QA//QA530U/Firmware/UserCode/DownloadConfig.ini\""));
    QVERIFY(log.has("FW config location:  \"" + m_fixture.appFile("QA530U/DownloadConfig.ini") + "\""));
    QVERIFY(log.has("New F/W version is  700"));
    QCOMPARE(m_site.server().requestedPaths(), QStringList{mergeSlashes(MakerSite::firmwareConfigPath(Site::Formal, "QA530U"))});
  }

  void testSiteIsAskedWhenTheInstalledConfigurationSaysSo() {
    writeFile(m_fixture.appFile("DownloadConfig.ini"), "version=1.5\r\nis_test=true\r\n");
    m_site.offerFirmware(Site::Test, "QA530U", 701);
    FirmwareUpdater updater;
    LogCapture log;
    QCOMPARE(updater.fetchNewFirmwareVersion("QA530U"), 701);
    QVERIFY(log.has("Connect to Test Firmware Site"));
    QVERIFY(log.matching("/Firmware/UserCode/DownloadConfig.ini").filter("http").isEmpty());
    QCOMPARE(m_site.server().requestedPaths(), QStringList{mergeSlashes(MakerSite::firmwareConfigPath(Site::Test, "QA530U"))});
  }

  // Nothing usable from the site is -1, "no new firmware", even with an older answer on disk.
  void aMissingOrBrokenConfigurationOffersNothing_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("missing on the site") << int(HttpFault::None) << QByteArray();
    QTest::newRow("error status with a body") << int(HttpFault::ErrorStatus) << MakerSite::firmwareConfig(999);
    QTest::newRow("truncated body") << int(HttpFault::TruncatedBody) << MakerSite::firmwareConfig(999);
    QTest::newRow("stall") << int(HttpFault::Stall) << MakerSite::firmwareConfig(999);
    QTest::newRow("no version") << int(HttpFault::None) << QByteArray("is_test=false\r\n");
    QTest::newRow("version not a number") << int(HttpFault::None) << QByteArray("version=5.20\r\n");
    QTest::newRow("bad INI") << int(HttpFault::None) << QByteArray("[General\r\nversion=999\r\n");
  }
  void aMissingOrBrokenConfigurationOffersNothing() {
    QFETCH(int, fault);
    QFETCH(QByteArray, answer);
    if (!answer.isEmpty()) m_site.setFirmwareConfig(Site::Formal, "QA520", answer);
    else m_site.server().removeResource(MakerSite::firmwareConfigPath(Site::Formal, "QA520"));
    m_site.server().setFault(MakerSite::firmwareConfigPath(Site::Formal, "QA520"), HttpFault(fault), 500, "<html>down</html>");
    QDir(m_fixture.appPath()).mkpath("QA520");
    writeFile(m_fixture.appFile("QA520/DownloadConfig.ini"), "version=999\r\n");
    FirmwareUpdater updater;
    LogCapture log;
    QVERIFY(!updater.checkFirmwareVersion("QA520", 0, cacheWithFirmware(0, 514)));
    QCOMPARE(updater.newFirmwareVersion(), -1);
    QVERIFY(log.has("New F/W version is  -1"));
  }

  void refusesAModelNameThatIsNoFolderName() {
    FirmwareUpdater updater;
    LogCapture log;
    QCOMPARE(updater.fetchNewFirmwareVersion("../QA520"), -1);
    QCOMPARE(updater.fetchNewFirmwareVersion("QA520/x"), -1);
    QCOMPARE(m_site.server().requests().size(), 0);
    QCOMPARE(log.matching("Refused model name").size(), 2);
  }

  void flashingValuesAreFixed() {
    const FirmwareUpdater updater;
    QCOMPARE(updater.flashArgA(), quint32(65062));
    QCOMPARE(updater.flashArgB(), quint32(4150));
    QCOMPARE(updater.bootCodeArg(), quint16(0));
    QCOMPARE(updater.userCodeArg(), quint16(16));
  }

 private:
  static void writeFile(const QString& path, const QByteArray& content) {
    QVERIFY(kalio::testing::writeFile(path, content));
  }

  UpdateTestFixture m_fixture;
  MakerSite& m_site = m_fixture.site();
};

QTEST_GUILESS_MAIN(FirmwareUpdaterTest)
#include "FirmwareUpdaterTest.moc"
