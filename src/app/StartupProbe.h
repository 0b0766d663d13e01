#pragma once

#include <QString>

class QWidget;

// Start-up helpers for scripts: close the main window once it has been
// painted (start-up timing), or save a picture of it first (the demo run on
// a machine without a display).
namespace StartupProbe {
void closeAfterFirstPaint(QWidget* window);
void screenshotThenClose(QWidget* window, const QString& file);
} // namespace StartupProbe
