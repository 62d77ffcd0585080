#include <QtTest>

#include "CoreTestWorld.h"
#include "KDCManager.h"
#include "LogCapture.h"

using Faults = kalio::sim::DdcFaults;
using kalio::testing::LogCapture;

class KDCManagerTest : public QObject {
  Q_OBJECT

  QTemporaryDir appDir_;

  // The lines between two markers, in order, ignoring what lies between the wanted ones.
  static bool inOrder(const QStringList& lines, const QStringList& wanted) {
    int at = 0;
    for (const QString& line : lines) {
      if (at < wanted.size() && line == wanted[at]) ++at;
    }
    return at == wanted.size();
  }

 private slots:
  void initTestCase() {
    qputenv("KALIO_ANALYTICS_URL", "off");
    // The manager's background checks go nowhere: nothing listens on the discard port.
    qputenv("KALIO_APP_DIR", appDir_.path().toUtf8());
    qputenv("KALIO_DOWNLOAD_BASE_URL", "http://127.0.0.1:9/");
    qputenv("KALIO_CONTENT_BASE_URL", "http://127.0.0.1:9");
  }

  void startUpWithOneMonitor() {
    CoreTestWorld world(R"({"model": "QA520", "serial": "KAL52000001"})");
    LogCapture log;
    KDCManager manager;
    QCOMPARE(manager.monitorList(), QStringList{"QA520"});
    QCOMPARE(manager.model(), QString("QA520"));
    QCOMPARE(manager.currentIndex(), 0);
    QCOMPARE(manager.valuesByIndex().keys(), QList<int>{0});
    QCOMPARE(manager.currentValues().size(), 16);
    QCOMPARE(manager.getVcpvalueByName("Brightness"), world.valueOn(0, 0x10));
    QVERIFY2(inOrder(log.lines(), {"I:  0  Output is  \"1\"   \"KAL52000001\"   \"QA520\"", "I: x is 0  y is  0",
                                   "0   \"QA520\"", "VCPmap.value RGBonly 0", "isFreeSync is  false",
                                   "isQA520QC is  false", "QA531UG is  false", "model is  \"QA520\"",
                                   "mIsGameMode false", "0   \"QA520\""}),
             qPrintable(log.lines().join('\n')));
    QCOMPARE(log.matching("Output is").size(), 2);  // scanned twice
  }

  void startUpWithTwoMonitorsReadsBothAndFocusesTheFirst() {
    CoreTestWorld world(R"({"model": "QA520QC", "serial": "C1"},
                           {"model": "QA530U", "serial": "U2", "position": [2560, 0]})");
    LogCapture log;
    KDCManager manager;
    QCOMPARE(manager.monitorList(), (QStringList{"QA520QC", "QA530U"}));
    QCOMPARE(manager.valuesByIndex().keys(), (QList<int>{0, 1}));
    QVERIFY(manager.isQA520QC());
    QVERIFY(manager.isFreeSync());
    QVERIFY(!manager.isGameMode());
    QCOMPARE(manager.getMonitorPositionXbyIndex(1), 2560);
    QCOMPARE(manager.getMonitorPositionXbyIndex(7), 0);
    QCOMPARE(log.matching("VCPmap.value RGBonly").size(), 2);

    manager.setFocusIndex(1);
    QCOMPARE(manager.model(), QString("QA530U"));
    QCOMPARE(manager.currentIndex(), 1);
    QVERIFY(manager.isFreeSync());
    QVERIFY(!manager.isQA520QC());
    manager.setVcpvalueByName("Brightness", 12);
    QCOMPARE(world.valueOn(1, 0x10), 12);
    QVERIFY(world.valueOn(0, 0x10) != 12);
  }

  void twoMonitorsOfOneModelShareTheLowerIndex() {
    CoreTestWorld world(R"({"model": "QA520", "serial": "A"}, {"model": "QA520", "serial": "B", "position": [2560, 0]})");
    KDCManager manager;
    manager.setFocusIndex(1);
    QCOMPARE(manager.focusIndex(), 1);
    QCOMPARE(manager.currentIndex(), 0);
    manager.setVcpvalueByName("Contrast", 41);
    QCOMPARE(world.valueOn(0, 0x12), 41);
  }

  void flagsFollowTheFocusedModel() {
    CoreTestWorld world(R"({"model": "QA520QG", "serial": "G"}, {"model": "QA531UG", "serial": "U", "position": [2560, 0]})");
    LogCapture log;
    KDCManager manager;
    QVERIFY(manager.isGameMode());
    QVERIFY(!manager.isFreeSync());
    QVERIFY(log.has("only support RGB"));
    QVERIFY(manager.valuesByIndex().isEmpty());
    QCOMPARE(manager.getVcpvalueByName("Brightness"), 0);
    manager.setFocusIndex(1);
    QVERIFY(manager.isQA531UG());
  }

  void noFamilyMonitorLeavesEverythingEmpty() {
    CoreTestWorld world(R"({"name": "OFFICE 24", "serial": "OF1", "manufacturer": "OFC"})");
    KDCManager manager;
    QVERIFY(manager.monitorList().isEmpty());
    QCOMPARE(manager.model(), QString());
    QCOMPARE(manager.getVcpvalueByName("Brightness"), 0);
    QCOMPARE(manager.getVcpOptionValueByName("Gamma"), QString());
    QVERIFY(manager.getVcpOptionSetListByNmae("Gamma").isEmpty());
    manager.setFocusIndex(0);  // refused, no crash
    QCOMPARE(manager.currentIndex(), -1);
  }

  void resyncFeaturesWaitPerModelBeforeReadingAgain_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("feature");
    QTest::addColumn<int>("wait");
    QTest::newRow("HDR on QA520QC") << "QA520QC" << "HDR" << 10000;
    QTest::newRow("HDR on QA510") << "QA510" << "HDR" << 5000;
    QTest::newRow("FreeSync on QA530U") << "QA530U" << "FreeSync Premium Pro" << 10000;
    QTest::newRow("RedaZI on QA520") << "QA520" << "RedaZI" << 5000;
    QTest::newRow("Brightness on QA520QC") << "QA520QC" << "Brightness" << 0;
  }

  void resyncFeaturesWaitPerModelBeforeReadingAgain() {
    QFETCH(QString, model);
    QFETCH(QString, feature);
    QFETCH(int, wait);
    // A second monitor keeps the firmware check (and its own pause) out of the count.
    CoreTestWorld world(QString(R"({"model": "%1", "serial": "S"}, {"model": "QA520Q", "serial": "T", "position": [3840, 0]})").arg(model));
    KDCManager manager;
    // Something the monitor changed by itself is only seen after a resync.
    world.ddc(0).Set(0x12, 3);
    world.clock().ClearSleeps();
    LogCapture log;
    manager.setVcpvalueByName(feature, 1);
    const bool resynced = wait > 0;
    QCOMPARE(log.has("needs resync"), resynced);
    QCOMPARE(world.sleepsOf(wait), resynced ? 1 : 0);
    QCOMPARE(manager.getVcpvalueByName("Contrast") == 3, resynced);
    QCOMPARE(manager.valuesByIndex()[0], manager.currentValues());
  }

  void sharpnessShowsTheOptionBelowItsValue() {
    CoreTestWorld world(R"({"model": "QA520", "serial": "S"})");
    KDCManager manager;
    for (auto [value, option] : {std::pair<int, const char*>{60, "50"}, {101, "100"}, {24, "0"}, {75, "75"}}) {
      manager.setVcpvalueByName("Sharpness", value);
      QCOMPARE(manager.getVcpOptionValueByName("Sharpness"), QString(option));
    }
  }

  void optionWritesAndTheirReReads() {
    CoreTestWorld world(R"({"model": "QA520", "serial": "S"}, {"model": "QA520Q", "serial": "Q", "position": [2560, 0]})");
    KDCManager manager;
    // Before any option list was asked for, no option is known: 0 is written.
    manager.setOptionValueByName("Response Time", "Fast");
    QCOMPARE(world.valueOn(0, 0xE3), 0);
    QCOMPARE(manager.getVcpOptionValueByName("Response Time"), QString("Standard"));

    QCOMPARE(manager.getVcpOptionSetListByNmae("Color Temperature"),
             (QStringList{"sRGB", "Warm", "Native", "Cool", "Bluish", "Full Color Control"}));
    world.clock().ClearSleeps();
    manager.setOptionValueByName("Color Temperature", "Warm");
    QCOMPARE(world.valueOn(0, 0x14), 4);
    QCOMPARE(manager.getVcpOptionValueByName("Color Temperature"), QString("Warm"));
    QCOMPARE(world.sleepsOf(2500), 1);

    manager.getVcpOptionSetListByNmae("Hertz Limiter");
    world.clock().ClearSleeps();
    manager.setOptionValueByName("Hertz Limiter", "180Hz");
    QCOMPARE(world.valueOn(0, 0xE5), 4);
    QCOMPARE(world.sleepsOf(2500), 1);  // the QA520 reads itself again after a limiter change

    manager.setFocusIndex(1);
    manager.getVcpOptionSetListByNmae("Hertz Limiter");
    world.clock().ClearSleeps();
    LogCapture log;
    manager.setOptionValueByName("Hertz Limiter", "165Hz");
    QCOMPARE(world.valueOn(1, 0xE5), 4);
    QCOMPARE(world.sleepsOf(2500), 0);
    QVERIFY(log.matching("FW problem").isEmpty());  // no read-back on a 27-inch model
  }

  void thirtyTwoInchModelsConfirmResponseAndLimiterWrites() {
    CoreTestWorld world(R"({"model": "QA530Q", "serial": "S"})");
    KDCManager manager;
    manager.getVcpOptionSetListByNmae("Hertz Limiter");

    // The monitor answers a wrong value once: one retry after 50 ms, then it is confirmed.
    Faults once;
    once.wrongOnce = {0xE5};
    world.setFaults(0, once);
    world.clock().ClearSleeps();
    LogCapture log;
    manager.setOptionValueByName("Hertz Limiter", "144Hz");
    QCOMPARE(log.matching("FW problem, need retry").size(), 1);
    QCOMPARE(world.sleepsOf(KDCManager::kReadBackRetryWaitMs), 1);
    QCOMPARE(world.valueOn(0, 0xE5), 3);

    // A monitor that never takes the write is given up on after a bounded number of retries.
    Faults ignore;
    ignore.ignoreWrites = {0xE5};
    world.setFaults(0, ignore);
    log.clear();
    world.clock().ClearSleeps();
    manager.setOptionValueByName("Hertz Limiter", "60Hz");
    QCOMPARE(log.matching("FW problem, need retry").size(), KDCManager::kReadBackRetries + 1);
    QCOMPARE(log.matching("giving up").size(), 1);
    QCOMPARE(world.sleepsOf(KDCManager::kReadBackRetryWaitMs), KDCManager::kReadBackRetries);
  }

  void modeWritesReReadAfterTheirPause() {
    CoreTestWorld world(R"({"model": "QA520", "serial": "S"})");
    KDCManager manager;
    world.clock().ClearSleeps();
    manager.setCurrentMode(3);
    QCOMPARE(world.valueOn(0, 0xDC), 3);
    QCOMPARE(manager.getCurrentMode(), 3);
    QCOMPARE(world.sleepsOf(200), 1);

    Faults dead;
    dead.failAll = true;
    world.setFaults(0, dead);
    world.clock().ClearSleeps();
    manager.setCurrentMode(5);
    QCOMPARE(manager.getCurrentMode(), 5);  // the cache keeps what the user chose
    QCOMPARE(world.sleepsOf(200), 0);
  }

  void theCallReturnsOnlyAfterTheWriteAndItsResync() {
    CoreTestWorld world(R"({"model": "QA520QC", "serial": "S"})");
    KDCManager manager;
    int eventsServed = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] { ++eventsServed; });
    ticker.start(0);
    world.clock().ClearSleeps();
    manager.setVcpvalueByName("HDR", 1);
    ticker.stop();
    QCOMPARE(world.sleepsOf(10000), 1);
    QCOMPARE(world.valueOn(0, 0xE7), 1);
    QCOMPARE(manager.getVcpvalueByName("HDR"), 1);
    Q_UNUSED(eventsServed)
  }
};

QTEST_GUILESS_MAIN(KDCManagerTest)
#include "KDCManagerTest.moc"
