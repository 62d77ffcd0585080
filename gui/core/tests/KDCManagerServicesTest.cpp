#include <QtTest>

#include "CoreTestWorld.h"
#include "DownloadConfig.h"
#include "KDCManager.h"
#include "LogCapture.h"
#include "UpdateTestFixture.h"

using kalio::testing::LogCapture;
using kalio::testing::HttpFault;
using kalio::testing::MakerSite;
using Site = MakerSite::Site;

// The manager's services against a local maker site: the terms of use, the update checks and
// launches, the banners.
class KDCManagerServicesTest : public QObject {
  Q_OBJECT

  kalio::testing::UpdateTestFixture fixture_;

  const QString kOneMonitor = R"({"model": "QA520", "serial": "KAL52000001", "firmware": 514})";
  const QString kTwoMonitors =
      R"({"model": "QA520", "serial": "A", "firmware": 514}, {"model": "QA530U", "serial": "B", "position": [2560, 0]})";

  // The launches end the program with QCoreApplication::quit, which makes every later event loop
  // of this process return at once; one run of the application loop clears that again.
  static void resumeAfterQuit() {
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
  }

  QStringList launchedArguments() {
    QFile file(fixture_.appFile("launched.txt"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    lines.removeAll(QString());
    return lines;
  }

 private slots:
  void initTestCase() {
    qputenv("KALIO_ANALYTICS_URL", "off");
    QVERIFY(fixture_.site().start(0, true));  // answers while the test thread waits
    fixture_.site().exportEnvironment();
    FileDownloader::setDefaultTransferTimeout(300);
  }

  void init() { QVERIFY(fixture_.reset()); }

  void termsOfUseComeFromTheInstalledConfiguration() {
    CoreTestWorld world(kOneMonitor);
    {
      KDCManager manager;
      QVERIFY(manager.showTermOfUse());  // nothing installed reads as not agreed
      manager.agreeTermOfUse();
      QVERIFY(manager.showTermOfUse());  // the page hides them; the flag is read at start-up only
    }
    QVERIFY(DownloadConfig(fixture_.appFile("DownloadConfig.ini")).agreeTermOfUse());
    CoreTestWorld again(kOneMonitor);
    KDCManager next;
    QVERIFY(!next.showTermOfUse());
  }

  void newSoftwareAndFirmwareRaiseTheirFlags() {
    fixture_.site().offerSoftware(Site::Formal, "9.0.0", {{"KalioCenter.exe", "new program"}});
    fixture_.site().offerFirmware(Site::Formal, "QA520", 520);
    CoreTestWorld world(kOneMonitor);
    LogCapture log;
    KDCManager manager;
    QTRY_VERIFY_WITH_TIMEOUT(manager.hasSoftwareNewVersion(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(manager.hasFirmwareNewVersion(), 10000);
    QCOMPARE(manager.firmwareMonitorIndex(), 0);
    QVERIFY(log.has("S/W has new version"));
    QVERIFY(log.has("CheckFirmwareUpdate is called"));
    QCOMPARE(world.sleepsOf(KDCManager::kSoftwareCheckDelayMs), 1);
    QCOMPARE(world.sleepsOf(KDCManager::kFirmwareCheckDelayMs), 1);
  }

  void twoMonitorsGetNoFirmwareCheck() {
    fixture_.site().offerFirmware(Site::Formal, "QA520", 520);
    CoreTestWorld world(kTwoMonitors);
    LogCapture log;
    KDCManager manager;
    QTRY_VERIFY_WITH_TIMEOUT(log.has("No S/W new version found") || log.has("S/W has new version"), 10000);
    QTest::qWait(200);
    QVERIFY(!log.has("CheckFirmwareUpdate is called"));
    QVERIFY(!manager.hasFirmwareNewVersion());
    QCOMPARE(world.sleepsOf(KDCManager::kFirmwareCheckDelayMs), 0);
  }

  void updateLaunchesPassTheirArguments() {
    QVERIFY(QFile::copy(RELAUNCHOR_RECORDER, fixture_.appFile("Relaunchor")));
    fixture_.site().offerFirmware(Site::Formal, "QA520", 520);
    CoreTestWorld world(kOneMonitor);
    KDCManager manager;
    QTRY_VERIFY_WITH_TIMEOUT(manager.hasFirmwareNewVersion(), 10000);

    manager.updateSoftware();
    resumeAfterQuit();
    QTRY_COMPARE_WITH_TIMEOUT(launchedArguments(), QStringList{"Software"}, 10000);
    QFile::remove(fixture_.appFile("launched.txt"));
    manager.updateFirmware();
    resumeAfterQuit();
    QTRY_COMPARE_WITH_TIMEOUT(launchedArguments(), (QStringList{"Firmware", "QA520", "KAL52000001", "514", "520", "65062",
                                                                "4150", "0", "16"}),
                              10000);
  }

  void aMissingUpdaterIsLoggedAndTheProgramStillQuits() {
    CoreTestWorld world(kOneMonitor);
    KDCManager manager;
    LogCapture log;
    manager.updateSoftware();
    resumeAfterQuit();
    QVERIFY(log.has("File Not Exist"));
  }

  void destroyingTheManagerWhileACheckRuns() {
    const QString config = MakerSite::softwareConfigPath(Site::Formal);
    fixture_.site().offerSoftware(Site::Formal, "9.0.0", {{"KalioCenter.exe", "x"}});
    fixture_.site().server().setFault(config, HttpFault::Stall);
    CoreTestWorld world(kOneMonitor);
    LogCapture log;
    auto manager = std::make_unique<KDCManager>();
    QTRY_VERIFY_WITH_TIMEOUT(fixture_.site().server().requestedPaths().contains(config.section('?', 0, 0).replace("//", "/")) ||
                                 fixture_.site().server().openConnections() > 0,
                             10000);
    manager.reset();  // the check is still waiting for the site: it is stopped, not waited out
    QVERIFY(log.matching("did not stop").isEmpty());
    QTest::qWait(500);
    QVERIFY(!log.has("S/W has new version"));
    QVERIFY(!log.has("No S/W new version found"));
  }

  void quittingDuringTheOpeningPauseEndsTheChecksAtOnce() {
    // The real clock: the checks are still in their 2 s and 5 s pauses when the manager goes.
    CoreTestWorld world(kOneMonitor);
    world.machine().SetClock(std::make_shared<kalio::platform::SystemClock>());
    world.machine().Install();
    LogCapture log;
    QElapsedTimer timer;
    timer.start();
    { KDCManager manager; }
    QVERIFY(timer.elapsed() < KDCManager::kSoftwareCheckDelayMs);
    QVERIFY(log.matching("did not stop").isEmpty());
    QVERIFY(!log.has("CheckFirmwareUpdate is called"));
  }

  void bannersArriveThroughTheBackend() {
    fixture_.site().setBannerAnswer(MakerSite::bannerJson({"large.png", "Large", "https://l"}, {"up.png", "Up", "https://u"},
                                                          {"down.png", "Down", "https://d"}));
    CoreTestWorld world(kOneMonitor);
    KDCManager manager;
    QSignalSpy status(&manager, &KDCManager::backendSystemStatusChanged);
    manager.requestBackendSystem();
    QVERIFY(status.wait(10000));
    QVERIFY(manager.backendSystemStatus());
    QCOMPARE(manager.getBackendLargeTitle(), QString("Large"));
    QCOMPARE(manager.getBackendUpsmallLink(), QString("https://u"));
    QCOMPARE(manager.getBackendDownsmallImage(), QString("down.png"));
  }
};

QTEST_GUILESS_MAIN(KDCManagerServicesTest)
#include "KDCManagerServicesTest.moc"
