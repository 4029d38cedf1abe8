/*
 * Drives the X server through the xdotool program and Qt's screen grab. Window ids travel as the
 * strings xdotool prints: windowsMatching finds them, geometryOf turns one into a rectangle and
 * whiteRowsFromBottom reads the pixels there. QT_QPA_PLATFORM is set before main runs, because Qt
 * reads it when the application object is built.
 */
#include "xserver.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QProcess>
#include <QTest>

namespace {
// These tests need the X server whatever platform the caller's environment names.
void useXcb() { qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb")); }
}
Q_CONSTRUCTOR_FUNCTION(useXcb)

namespace testsupport {

QString xdotool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    // A program that cannot start or runs past ten seconds gives an empty string, which
    // windowsMatching turns into an empty list.
    if (!p.waitForFinished(10000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QStringList windowsMatching(const char* what, const QString& pattern)
{
    return xdotool({"search", "--onlyvisible", QString::fromLatin1(what), pattern}).split(u'\n', Qt::SkipEmptyParts);
}

QRect geometryOf(const QString& window)
{
    QRect r;
    for (const QString& line : xdotool({"getwindowgeometry", "--shell", window}).split(u'\n')) {
        const QString key = line.section(u'=', 0, 0);
        const int value = line.section(u'=', 1).toInt();
        // moveLeft and moveTop keep the size, so the lines may come in any order.
        if (key == QLatin1String("X")) r.moveLeft(value);
        else if (key == QLatin1String("Y")) r.moveTop(value);
        else if (key == QLatin1String("WIDTH")) r.setWidth(value);
        else if (key == QLatin1String("HEIGHT")) r.setHeight(value);
    }
    return r;
}

int whiteRowsFromBottom(const QRect& window)
{
    const QImage img = QGuiApplication::primaryScreen()->grabWindow(0, window.x(), window.y(), window.width(),
                                                                    window.height()).toImage();
    int rows = 0;
    // The test of y comes first, so an empty grab counts 0 rows.
    for (int y = img.height() - 1; y >= 0 && img.pixelColor(2, y) == QColor(Qt::white); --y)
        ++rows;
    return rows;
}

QString waitForWindow(const std::function<QString()>& find, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const QString id = find();
        // find() runs at least once, even with a time-out of 0.
        if (!id.isEmpty() || deadline.hasExpired())
            return id;
        QTest::qWait(50);
    }
}

} // namespace testsupport
