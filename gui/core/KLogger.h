#pragma once

#include <functional>

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// The GUI program's file log: one file a day in "<temp>/<exe base name>/yyyy-MM-ddKDCLog.txt",
// each line "[HH:mm:ss.zzz]  <tag> <text>" ended by CRLF. Installed as Qt's message handler
// during start-up; safe to enter from any thread.
void writeLogLine(QtMsgType type, const QMessageLogContext& context, const QString& message);

namespace KLogger {

// The folder the day files go to.
QString logDirectory();
// The day file a line stamped `when` goes to.
QString logFilePath(const QDateTime& when);
// Tests stamp lines with a clock of their own; null restores the real one.
void setClock(std::function<QDateTime()> now);

}  // namespace KLogger
