/*
 * Reads the converter's pictures and icon from the Qt resources compiled into the program,
 * registering them before the first lookup.
 */
#include "pictures.h"

#include <QFile>

// Stays in the global namespace, because Q_INIT_RESOURCE does not work inside another.
static void initPixelResource()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(pixel);
        return true;
    }();
    Q_UNUSED(done);
}

namespace tessaron::pixel {

// A name that is not there gives an empty array.
QByteArray carriedPicture(const QString& name)
{
    initPixelResource();
    QFile f(QStringLiteral(":/pixel/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QIcon pixelIcon()
{
    initPixelResource();
    return QIcon(QStringLiteral(":/pixel/pixel.ico"));
}

} // namespace tessaron::pixel
