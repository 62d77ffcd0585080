#include <QtTest>

#include "CoreTestWorld.h"
#include "KVCPManager.h"
#include "LogCapture.h"

using Faults = kalio::sim::DdcFaults;

class KVCPManagerTest : public QObject {
  Q_OBJECT

 private slots:
  void displayNumbersEndingInOneShareTheirDigit() {
    CoreTestWorld world(R"({"model": "QA520", "serial": "A", "display": 1},
                           {"model": "QA510", "serial": "B", "display": 11, "position": [2560, 0]})");
    QCOMPARE(PhysicalMonitorHolder::instance().displayNumbers(), (QList<int>{1, 1}));
    KVCPManager vcp;
    vcp.setCurrentMonitor(0);
    QVERIFY(vcp.setVCP(0x10, 33));
    QCOMPARE(world.valueOn(0, 0x10), 33);
    QVERIFY(world.valueOn(1, 0x10) != 33);
    vcp.setCurrentMonitor(10);  // display number 11 cannot be reached
    QVERIFY(vcp.setVCP(0x10, 44));
    QCOMPARE(world.valueOn(0, 0x10), 44);  // the open monitor stayed
  }

  void anOfficeMonitorKeepsItsIndexOutOfTheMaps() {
    CoreTestWorld world(R"({"name": "OFFICE 24", "serial": "OF1", "manufacturer": "OFC", "mode": [1920, 1080, 60]},
                           {"model": "QA520Q", "serial": "KAL2", "position": [1920, 0]})");
    scanMonitors();
    QCOMPARE(scanResults().monitorModelByIndex, (QMap<int, QString>{{1, "QA520Q"}}));
    QCOMPARE(scanResults().monitorSerialByIndex, (QMap<int, QString>{{1, "KAL2"}}));
    QCOMPARE(scanResults().monitorPositionByIndex.value(1), qMakePair(1920, 0));
    KVCPManager vcp;
    vcp.setCurrentMonitor(1);
    QVERIFY(vcp.setVCP(0x12, 61));
    QCOMPARE(world.valueOn(1, 0x12), 61);
  }

  void aMonitorThatAnswersOnTheThirdAttempt() {
    CoreTestWorld world(R"({"model": "QA520", "serial": "A"})");
    Faults faults;
    faults.dropReplies = 2;
    world.setFaults(0, faults);
    KVCPManager vcp;
    vcp.setCurrentMonitor(0);
    int value = -1;
    QVERIFY(vcp.getVCPWithRetry(0x10, value));
    QCOMPARE(value, world.valueOn(0, 0x10));
    QCOMPARE(world.clock().Sleeps(), (std::vector<std::chrono::milliseconds>(2, std::chrono::milliseconds(100))));
  }

  void aMonitorThatNeverAnswersReadsZeroAfterFiftyAttempts() {
    CoreTestWorld world(R"({"model": "QA520", "serial": "A"})");
    Faults faults;
    faults.failAll = true;
    world.setFaults(0, faults);
    KVCPManager vcp;
    vcp.setCurrentMonitor(0);
    int value = -1;
    QVERIFY(!vcp.getVCPWithRetry(0x10, value));
    QCOMPARE(value, 0);
    QCOMPARE(world.sleepsOf(100), KVCPManager::kReadAttempts - 1);
    kalio::testing::LogCapture log;
    QVERIFY(!vcp.setVCP(0x10, 5));
  }

  void readAllMonitorsSkipsLightingOnlyModels() {
    CoreTestWorld world(R"({"model": "QA520QG", "serial": "G"}, {"model": "QA510", "serial": "B", "position": [2560, 0]})");
    kalio::testing::LogCapture log;
    KVCPManager vcp;
    QMap<int, KVCPManager::ValueCache> values;
    vcp.readAllMonitors({{0, "QA520QG"}, {1, "QA510"}}, values);
    QCOMPARE(values.keys(), QList<int>{1});
    QCOMPARE(values[1].size(), 15);  // map A without RGBonly
    QCOMPARE(values[1].value(0x10), world.valueOn(1, 0x10));
    QVERIFY(log.has("VCPmap.value RGBonly 255"));
    QVERIFY(log.has("only support RGB"));
    QVERIFY(log.has(QString("\"Brightness\" 16 %1").arg(world.valueOn(1, 0x10))));
    QCOMPARE(vcp.currentIndex(), 1);
  }
};

QTEST_GUILESS_MAIN(KVCPManagerTest)
#include "KVCPManagerTest.moc"
