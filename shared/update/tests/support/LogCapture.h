#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace kalio::testing {

// Collects every Qt log message of the process (from any thread) while it exists, and still
// passes them on, so a failing test shows what the code said.
class LogCapture {
 public:
  LogCapture() {
    QMutexLocker lock(&mutex());
    current() = this;
    m_previous = qInstallMessageHandler(&LogCapture::handle);
  }
  ~LogCapture() {
    QMutexLocker lock(&mutex());
    qInstallMessageHandler(m_previous);
    current() = nullptr;
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  QStringList lines() const {
    QMutexLocker lock(&mutex());
    return m_lines;
  }
  // True when one line is exactly `line`.
  bool has(const QString& line) const { return lines().contains(line); }
  // The lines that contain `text`.
  QStringList matching(const QString& text) const { return lines().filter(text); }
  void clear() {
    QMutexLocker lock(&mutex());
    m_lines.clear();
  }

 private:
  static QMutex& mutex() {
    static QMutex m;
    return m;
  }
  static LogCapture*& current() {
    static LogCapture* c = nullptr;
    return c;
  }
  static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    QtMessageHandler previous = nullptr;
    {
      QMutexLocker lock(&mutex());
      if (current()) {
        current()->m_lines << message;
        previous = current()->m_previous;
      }
    }
    if (previous) previous(type, context, message);
  }

  QtMessageHandler m_previous = nullptr;
  QStringList m_lines;
};

}  // namespace kalio::testing
