#include <QObject>
#include <QQmlEngine>
#include <QtQuickTest>

#include "KQmlFallback.h"

// Prepares each test's engine the way KalioCenter prepares its own.
class ResourceTestSetup : public QObject
{
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine *engine) { addQmlFallbackImportPath(*engine); }
};

QUICK_TEST_MAIN_WITH_SETUP(kalio_ui_resources, ResourceTestSetup)

#include "main.moc"
