#include <QtTest>

#include <QFile>
#include <QTemporaryDir>
#include <thread>

#include "KLogger.h"

class KLoggerTest : public QObject {
  Q_OBJECT

  QTemporaryDir temp_;

  static QStringList linesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n");
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }

 private slots:
  void initTestCase() {
    QVERIFY(temp_.isValid());
    qputenv("TMPDIR", temp_.path().toUtf8());
    QVERIFY(KLogger::logDirectory().startsWith(temp_.path()));
  }

  void cleanup() {
    qInstallMessageHandler(nullptr);
    KLogger::setClock(nullptr);
    QDir(KLogger::logDirectory()).removeRecursively();
  }

  void linesCarryTimeTagAndTextInTheDayFile() {
    const QDateTime when(QDate(2026, 12, 8), QTime(8, 15, 2, 117));
    KLogger::setClock([=] { return when; });
    qInstallMessageHandler(writeLogLine);
    qDebug() << "model is " << QString("QA520");
    qWarning("W text");
    qCritical("C text");
    qInfo("I text");
    qInstallMessageHandler(nullptr);
    QCOMPARE(KLogger::logFilePath(when), KLogger::logDirectory() + "/2026-12-08KDCLog.txt");
    QCOMPARE(linesOf(KLogger::logFilePath(when)),
             (QStringList{"[08:15:02.117]  D: model is  \"QA520\"", "[08:15:02.117]  W: W text",
                          "[08:15:02.117]  C: C text", "[08:15:02.117]  I: I text"}));
  }

  void aLineAfterMidnightGoesToTheNewDaysFile() {
    QDateTime when(QDate(2026, 12, 8), QTime(23, 59, 59, 999));
    KLogger::setClock([&] { return when; });
    qInstallMessageHandler(writeLogLine);
    qDebug("before");
    when = when.addMSecs(2);
    qDebug("after");
    qInstallMessageHandler(nullptr);
    QCOMPARE(linesOf(KLogger::logDirectory() + "/2026-12-08KDCLog.txt"), QStringList{"[23:59:59.999]  D: before"});
    QCOMPARE(linesOf(KLogger::logDirectory() + "/2026-12-09KDCLog.txt"), QStringList{"[00:00:00.001]  D: after"});
  }

  void twoThreadsWriteWholeLinesOnly() {
    const QDateTime when(QDate(2026, 12, 8), QTime(9, 0));
    KLogger::setClock([=] { return when; });
    qInstallMessageHandler(writeLogLine);
    const QString payload(200, 'x');
    auto work = [&](char name) {
      for (int i = 0; i < 200; ++i) qDebug("%c %d %s", name, i, qPrintable(payload));
    };
    std::thread a(work, 'a'), b(work, 'b');
    a.join();
    b.join();
    qInstallMessageHandler(nullptr);
    const QStringList lines = linesOf(KLogger::logFilePath(when));
    QCOMPARE(lines.size(), 400);
    QRegularExpression whole("^\\[09:00:00\\.000\\]  D: [ab] \\d+ x{200}$");
    for (const QString& line : lines) QVERIFY2(whole.match(line).hasMatch(), qPrintable(line));
  }

  void nothingReachesTheFileOnceTheHandlerIsRemoved() {
    const QDateTime when(QDate(2026, 12, 8), QTime(10, 0));
    KLogger::setClock([=] { return when; });
    qInstallMessageHandler(writeLogLine);
    qDebug("during start-up");
    qInstallMessageHandler(nullptr);
    qDebug("after the page has loaded");
    QCOMPARE(linesOf(KLogger::logFilePath(when)), QStringList{"[10:00:00.000]  D: during start-up"});
  }
};

QTEST_GUILESS_MAIN(KLoggerTest)
#include "KLoggerTest.moc"
