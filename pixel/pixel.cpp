// The pixel converter's life: launched from the main window's menu, it runs
// its own window and loop inside that menu command, and ends with the process.
#include "pixel/globals.h"
#include "pixel/handlers.h"
#include "pixel/pictures.h"
#include "pixel/pixelwindow.h"
#include "platform/droptarget.h"
#include "platform/image.h"
#include "platform/process.h"
#include "platform/window.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace tessaron::pixel {

GbkText currentPicturePath;
int32_t darkThreshold = 0;
GridLines horizontalGridLines;
GridLines verticalGridLines;

GbkText defaultPicturePath()
{
    return platform::fromUnicode(QStringLiteral("\\Vembrix二维码图片转换.svg"));
}

void LaunchPixelConverter(QWidget* mainWindow)
{
    mainWindow->hide();
    RunPixelProgram();
    // Nothing shows the main window again: with the pixel converter's window
    // gone the program has no window left, so its own loop ends too.
    QCoreApplication::quit();
}

void RunPixelProgram()
{
    InitPixelGlobals();
    static const bool registered = [] {
        platform::registerCleanup(ReleasePixelGlobals);
        return true;
    }();
    Q_UNUSED(registered);
    {
        PixelWindow w;
        OnPixelWindowCreated(w);
        w.show();
        QEventLoop loop;
        QObject::connect(&w, &PixelWindow::closed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    ReleasePixelGlobals();
}

void InitPixelGlobals()
{
    horizontalGridLines.create();
    verticalGridLines.create();
}

void ReleasePixelGlobals()
{
    currentPicturePath = GbkText();
    horizontalGridLines.release();
    verticalGridLines.release();
}

void OnPixelWindowCreated(PixelWindow& w)
{
    // The decoding package is linked into the program: the copy under the
    // name "quelt" is that same package, with nothing to load.
    platform::setWindowOutline(&w, platform::readImage(carriedPicture(QStringLiteral("WindowShapeMask.bmp"))),
                               qRgb(0, 0, 0));
    currentPicturePath = defaultPicturePath();
    w.拖放对象1->registerWindow(&w);
    darkThreshold = 50;
    OnModuleCountLostFocus(w);
}

void OnMinimizeClick(PixelWindow& w)
{
    w.setWindowState((w.windowState() & ~Qt::WindowActive) | Qt::WindowMinimized);
}

void OnPixelExitClick(PixelWindow&)
{
    platform::endProcess(0);
}

void OnCancelResultClick(PixelWindow& w)
{
    w.图片框4->hide();
}

} // namespace tessaron::pixel
