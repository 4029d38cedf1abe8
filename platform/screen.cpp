#include "screen.h"

#include "files.h"
#include "image.h"
#include "paths.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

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

QByteArray captureWindowArea(QWidget* window, int left, int top, int right, int bottom)
{
    const QRect area = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1))
                           .translated(-window->mapToGlobal(QPoint(0, 0)));
    if (area.isEmpty())
        return {};
    ImageObject shot;
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(window->palette().color(window->backgroundRole()));
    window->render(&image, QPoint(), QRegion(area));
    shot.setImage(image);
    return shot.encode(ImageBmp);
}

} // namespace platform
