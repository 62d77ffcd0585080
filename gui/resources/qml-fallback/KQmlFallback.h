#pragma once

#include <QQmlEngine>
#include <QString>
#include <QStringList>

// Makes our own QML modules (compiled in from qml-fallback.qrc) importable for modules the
// installed Qt lacks, such as QtQuick.Timeline on Qt 5 builds that do not package it. The folder is
// appended to the END of the engine's import path list: Qt searches the list in order, so wherever
// the real module is installed it wins and ours is never loaded.
//
// QQmlEngine::addImportPath() would put the folder FIRST; that is why the list is set as a whole.
inline void addQmlFallbackImportPath(QQmlEngine &engine)
{
    const QString fallback = QStringLiteral("qrc:/Resources/qml-fallback");
    QStringList paths = engine.importPathList();
    if (paths.contains(fallback))
        return;
    paths.append(fallback);
    engine.setImportPathList(paths);
}
