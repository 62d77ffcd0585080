#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>

#include "KDCManager.h"
#include "MonitorScan.h"
#include "PhysicalMonitorHolder.h"
#include "kalio/sim/machine.h"

// The program itself, started as a person would start it, on a world folder of the test's own.
class KalioCenterTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  QString world() const { return dir_.path() + "/world"; }
  QString temp() const { return dir_.path() + "/tmp"; }

  QProcessEnvironment environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KALIO_QUIT_AFTER_LOAD", "1");
    env.insert("KALIO_SIM_WORLD", world());
    env.insert("TMPDIR", temp());
    env.insert("XDG_RUNTIME_DIR", dir_.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_QUICK_BACKEND", "software");
    env.insert("KALIO_ANALYTICS_URL", "off");
    return env;
  }

  QString logText() const {
    QFile log(temp() + "/KalioCenter/" + QDate::currentDate().toString("yyyy-MM-dd") + "KDCLog.txt");
    if (!log.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(log.readAll());
  }

 private slots:
  void initTestCase() {
    QVERIFY(QDir().mkpath(world()));
    QVERIFY(QDir().mkpath(temp()));
    QFile file(world() + "/world.json");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"ddc_reply_delay_ms": 0, "monitors": [{"model": "QA520", "serial": "KAL52000001"}]})");
  }

  void startsLogsTheStartUpAndLoadsThePage() {
    QProcess program;
    program.setProcessEnvironment(environment());
    program.start(KALIO_CENTER, QStringList());
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 0);
    const QString log = logText();
    for (const char* line : {"]  D: before qmlRegisterType\r\n", "]  D: I:  0  Output is  \"1\"   \"KAL52000001\"   \"QA520\"\r\n",
                             "]  D: VCPmap.value RGBonly 0\r\n", "]  D: model is  \"QA520\"\r\n"}) {
      QVERIFY2(log.contains(line), line);
    }
    QVERIFY2(!log.contains("]  W: "), qPrintable(log));  // the page loads without warnings
  }

  void aValueWrittenByNameIsWhatTheNextProcessReads() {
    std::string error;
    auto machine = kalio::sim::Machine::Open(world().toStdString(), error);
    QVERIFY2(machine, error.c_str());
    machine->Install();
    PhysicalMonitorHolder::resetInstance();
    qputenv("KALIO_ANALYTICS_URL", "off");
    {
      KDCManager manager;
      manager.setVcpvalueByName("Brightness", 37);
    }
    kalio::platform::Install(nullptr);

    QProcess kalioctl;
    kalioctl.setProcessEnvironment(environment());
    kalioctl.start(KALIOCTL, {"getvcp", "0", "0x10", "--json"});
    QVERIFY(kalioctl.waitForFinished(20000));
    QCOMPARE(kalioctl.exitCode(), 0);
    const QJsonObject answer = QJsonDocument::fromJson(kalioctl.readAllStandardOutput()).object();
    QCOMPARE(answer.value("current").toInt(), 37);
  }

  void aSecondInstanceEndsAtOnce() {
    std::string error;
    auto running = kalio::sim::Machine::Open(world().toStdString(), error);
    QVERIFY(running);
    long lastError = 0;
    auto holder = running->MakeBackend()->mutexes->Create(L"Kalio_Display_Controller", lastError);
    QCOMPARE(lastError, 0L);

    QProcessEnvironment env = environment();
    env.remove("KALIO_QUIT_AFTER_LOAD");  // a first instance would keep running
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(KALIO_CENTER, QStringList());
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
  }
};

QTEST_GUILESS_MAIN(KalioCenterTest)
#include "KalioCenterTest.moc"
