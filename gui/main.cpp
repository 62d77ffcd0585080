// KalioCenter: logs start-up to the day's file, runs once per session, and shows the pages.
#include <QApplication>
#include <QDebug>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <cstdio>
#include <memory>

#include "KDCManager.h"
#include "KLogger.h"
#include "KQmlFallback.h"
#include "KScreenshotTour.h"
#include "kalio/platform/platform.h"

int main(int argc, char* argv[]) {
  qInstallMessageHandler(writeLogLine);
  QCoreApplication::setApplicationName("Kalio Display Controller");

  long lastError = 0;
  std::unique_ptr<kalio::platform::NamedMutex> instance =
      kalio::platform::Mutexes().Create(L"Kalio_Display_Controller", lastError);
  if (lastError == kalio::platform::kErrorAlreadyExists) return 0;

  QApplication app(argc, argv);
  app.setWindowIcon(QIcon(":/Resources/images/Icon.png"));

  qDebug() << "before qmlRegisterType";
  qmlRegisterType<KDCManager>("KDCManager", 1, 0, "KDCManager");

  auto engine = std::make_unique<QQmlApplicationEngine>();
  addQmlFallbackImportPath(*engine);
  engine->load(QUrl("qrc:/Resources/main.qml"));
  // From here on the log goes to Qt's default output, not to the day's file.
  qInstallMessageHandler(nullptr);
  // For measurements and smoke tests: say when the page had loaded (on the monotonic clock every
  // process shares), then end.
  if (qEnvironmentVariableIsSet("KALIO_QUIT_AFTER_LOAD")) {
    const auto loaded = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("page loaded at %lld ns\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(loaded).count()));
    std::fflush(stdout);
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
  }
  // For ./scripts/run --screenshot: pictures of the window once it has settled, then the end.
  if (qEnvironmentVariableIsSet("KALIO_SCREENSHOT")) startScreenshotTour(*engine, qEnvironmentVariable("KALIO_SCREENSHOT"));

  const int result = app.exec();
  engine.reset();
  return result;
}
