#pragma once
// Helpers of the tests that run under a real X server (linked into each of them).
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

namespace testsupport {

// Runs xdotool with the arguments and gives what it printed, trimmed.
QString xdotool(const QStringList& args);

// The visible windows whose name (what "--name") or class ("--class") matches.
QStringList windowsMatching(const char* what, const QString& pattern);

// A window's place and size on the screen.
QRect geometryOf(const QString& window);

// White rows from a screen rectangle's bottom up in pixel column 2, where no
// control of the main window lies: the height of its client area on screen.
int whiteRowsFromBottom(const QRect& window);

// Asks find() for a window id until it gives one or timeoutMs have passed, and
// returns that id (empty on time-out). find() runs once per try, so a search
// with side effects is never repeated after it has succeeded.
QString waitForWindow(const std::function<QString()>& find, int timeoutMs);

} // namespace testsupport
