#pragma once
// Driving and reading real programs on the X server of a test (Xvfb) with
// xdotool and the screen.
#include <QRect>
#include <QString>
#include <QStringList>

namespace testsupport {

// Runs xdotool and gives its output, trimmed (empty when it fails).
QString xdotool(const QStringList& args);

// The visible windows whose name or class ("--name", "--class") matches.
QStringList windowsMatching(const char* what, const QString& pattern);

QRect windowGeometry(const QString& window);

// White rows from the window's bottom up in pixel column 2, which no control
// of the main window covers: the height of its client area on screen.
int whiteRowsFromBottom(const QRect& window);

} // namespace testsupport
