#pragma once

#include <QString>

class QQmlApplicationEngine;

// For ./scripts/run --screenshot: once the page has loaded and the manager's checks have
// answered, saves a picture of the window as it stands to `file`, then one of each page next to
// it (`<file>-display.png`, `-rgb`, `-alliance`, `-system`), and ends the program. main starts it
// only when KALIO_SCREENSHOT names the file.
void startScreenshotTour(QQmlApplicationEngine& engine, const QString& file);
