#include "screen.h"

#include "files.h"
#include "image.h"
#include "paths.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace platform {
namespace {

int codeForName(const GbkText& path)
{
    const QString suffix = QFileInfo(hostPath(path)).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return ImageJpg;
    if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff"))
        return ImageTif;
    return ImageBmp;
}

} // namespace

bool captureScreen(const GbkText& path, int formatCode)
{
    QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen)
        return false;
    ImageObject shot;
    shot.setImage(screen->grabWindow(0).toImage());
    if (shot.isNull())
        return false;
    if (shot.save(path, formatCode == ImageByContent ? codeForName(path) : formatCode))
        return true;
    deleteFile(path);
    return false;
}

} // namespace platform
