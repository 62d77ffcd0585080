#include "KLogger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <QTextStream>

namespace {

std::function<QDateTime()>& logClock() {
  static std::function<QDateTime()> now;
  return now;
}

QDateTime now() { return logClock() ? logClock()() : QDateTime::currentDateTime(); }

QString tagOf(QtMsgType type) {
  switch (type) {
    case QtDebugMsg:
      return QStringLiteral("D:");
    case QtWarningMsg:
      return QStringLiteral("W:");
    case QtCriticalMsg:
      return QStringLiteral("C:");
    case QtFatalMsg:
      return QStringLiteral("F:");
    case QtInfoMsg:
      return QStringLiteral("I:");
  }
  return QString();
}

}  // namespace

namespace KLogger {

QString logDirectory() {
  return QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/" +
         QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString logFilePath(const QDateTime& when) {
  return logDirectory() + QStringLiteral("/%1KDCLog.txt").arg(when.toString("yyyy-MM-dd"));
}

void setClock(std::function<QDateTime()> nowFunction) { logClock() = std::move(nowFunction); }

}  // namespace KLogger

void writeLogLine(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  Q_UNUSED(context)
  const QDateTime when = now();
  const QString line = QStringLiteral("%1 %2 %3")
                           .arg("[" + when.toString("HH:mm:ss.zzz") + "] ", tagOf(type), message);
  // The temporary folder exists; the program's folder inside it may not yet.
  QDir().mkpath(KLogger::logDirectory());

  static QMutex mutex;
  QMutexLocker locker(&mutex);
  QFile file(KLogger::logFilePath(when));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;  // the line is lost, as is any log's
  QTextStream out(&file);
  out.setCodec("UTF-8");
  out << line << "\r\n";
  out.flush();
  file.close();
}
