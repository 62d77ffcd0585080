#include "KScreenshotTour.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <cstdio>
#include <iterator>

#include "KDCManager.h"

namespace {

constexpr int kPollMs = 200;
// The checks start 2 s (software) and 5 s (firmware) after start-up; a site that does not answer
// is given up on after this long, and the window is shot as it stands.
constexpr int kDefaultTimeoutMs = 30000;
// Notices fade in, pictures arrive from the site, previews start.
constexpr int kSettleMs = 1500;
constexpr int kPageSettleMs = 900;

struct Page {
  const char* name;
  const char* part;  // of the DISPLAY page
  const char* suffix;
};
constexpr Page kPages[] = {{"DISPLAY", "Image Adjust", "display"},
                           {"RGB", "", "rgb"},
                           {"RGB ALLIANCE", "", "alliance"},
                           {"SYSTEM", "", "system"}};

class ScreenshotTour : public QObject {
 public:
  ScreenshotTour(QQuickWindow* window, KDCManager* manager, const QString& file)
      : QObject(window), window_(window), manager_(manager), file_(file) {
    bool ok = false;
    timeoutMs_ = qEnvironmentVariableIntValue("KALIO_SCREENSHOT_TIMEOUT_MS", &ok);
    if (!ok) timeoutMs_ = kDefaultTimeoutMs;
    clock_.start();
    // The pointer rests outside the window, so nothing in the pictures shows hovered.
    if (QScreen* screen = window_->screen()) QCursor::setPos(screen, screen->geometry().bottomRight());
    poll();
  }

 private:
  QString missingAnswers() const {
    if (!manager_ || manager_->monitorList().isEmpty()) return {};
    QStringList missing;
    if (!manager_->backendSystemStatus()) missing << "banners";
    if (!manager_->hasSoftwareNewVersion()) missing << "software check";
    if (manager_->monitorList().size() == 1 && !manager_->hasFirmwareNewVersion()) missing << "firmware check";
    return missing.join(", ");
  }

  void poll() {
    const QString missing = missingAnswers();
    if (!missing.isEmpty() && clock_.elapsed() < timeoutMs_) {
      QTimer::singleShot(kPollMs, this, [this] { poll(); });
      return;
    }
    if (!missing.isEmpty()) {
      std::fprintf(stderr, "screenshot: no answer after %d ms from: %s\n", timeoutMs_, qPrintable(missing));
    }
    QTimer::singleShot(kSettleMs, this, [this] { shoot(file_, [this] { nextPage(0); }); });
  }

  void nextPage(int i) {
    if (i == 0) QMetaObject::invokeMethod(window_, "closeNotices");
    if (i >= int(std::size(kPages))) {
      QCoreApplication::exit(failed_ ? 1 : 0);
      return;
    }
    QMetaObject::invokeMethod(window_, "showPage", Q_ARG(QVariant, QString(kPages[i].name)),
                              Q_ARG(QVariant, *kPages[i].part ? QVariant(QString(kPages[i].part)) : QVariant()));
    const QFileInfo info(file_);
    const QString path = info.dir().filePath(info.completeBaseName() + "-" + kPages[i].suffix + ".png");
    QTimer::singleShot(kPageSettleMs, this, [this, path, i] { shoot(path, [this, i] { nextPage(i + 1); }); });
  }

  template <typename Next>
  void shoot(const QString& path, Next next) {
    const QImage image = window_->grabWindow();
    if (image.isNull() || !image.save(path)) {
      std::fprintf(stderr, "screenshot: could not save %s\n", qPrintable(path));
      failed_ = true;
    } else {
      std::printf("screenshot: %s\n", qPrintable(path));
      std::fflush(stdout);
    }
    next();
  }

  QQuickWindow* window_;
  KDCManager* manager_;
  QString file_;
  QElapsedTimer clock_;
  int timeoutMs_ = kDefaultTimeoutMs;
  bool failed_ = false;
};

}  // namespace

void startScreenshotTour(QQmlApplicationEngine& engine, const QString& file) {
  QQuickWindow* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
  if (!window) {
    std::fprintf(stderr, "screenshot: the main page did not load\n");
    QTimer::singleShot(0, [] { QCoreApplication::exit(1); });
    return;
  }
  new ScreenshotTour(window, window->findChild<KDCManager*>(), file);
}
