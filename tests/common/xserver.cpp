#include "xserver.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>

namespace testsupport {

QString xdotool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(10000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QStringList windowsMatching(const char* what, const QString& pattern)
{
    return xdotool({"search", "--onlyvisible", QString::fromLatin1(what), pattern}).split(u'\n', Qt::SkipEmptyParts);
}

QRect windowGeometry(const QString& window)
{
    QRect r;
    for (const QString& line : xdotool({"getwindowgeometry", "--shell", window}).split(u'\n')) {
        const QString key = line.section(u'=', 0, 0);
        const int value = line.section(u'=', 1).toInt();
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
    for (int y = img.height() - 1; y >= 0 && img.pixelColor(2, y) == QColor(Qt::white); --y)
        ++rows;
    return rows;
}

} // namespace testsupport
