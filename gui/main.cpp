// KalioCenter: logs start-up to the day's file, runs once per session, and shows the pages.
#include <QApplication>
#include <QDebug>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "KDCManager.h"
#include "KQmlFallback.h"
#include "KLogger.h"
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
  // For measurements and smoke tests: end as soon as the page has loaded.
  if (qEnvironmentVariableIsSet("KALIO_QUIT_AFTER_LOAD")) QTimer::singleShot(0, &app, &QCoreApplication::quit);

  const int result = app.exec();
  engine.reset();
  return result;
}
