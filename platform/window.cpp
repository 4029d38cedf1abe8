#include "window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QImage>
#include <QRegion>
#include <QLayout>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace platform {
namespace {

const QWidget* clientOf(const QWidget* window)
{
    if (auto* main = qobject_cast<const QMainWindow*>(window))
        if (QWidget* central = main->centralWidget()) {
            // A hidden window lays its children out only when shown.
            if (QLayout* l = window->layout()) {
                l->invalidate();
                l->activate();
            }
            return central;
        }
    return window;
}

void setInnerSize(QWidget* window, QSize size)
{
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(size);
    else
        window->resize(size);
}

// Quits a loop once its window is exposed.
class ExposeWatch : public QObject {
public:
    ExposeWatch(QWindow* window, QEventLoop* loop) : window_(window), loop_(loop) { window->installEventFilter(this); }
    ~ExposeWatch() override { window_->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && window_->isExposed())
            loop_->quit();
        return false;
    }

private:
    QWindow* window_;
    QEventLoop* loop_;
};

// Sets a window's outer size again once it has been exposed for the first time.
class LaidOutSize : public QObject {
public:
    LaidOutSize(QWidget* window, QSize outer) : QObject(window), window_(window), outer_(outer)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Show && window_->windowHandle()) {
            window_->removeEventFilter(this);
            window_->windowHandle()->installEventFilter(this);
        } else if (watched != window_ && event->type() == QEvent::Expose && window_->windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    setOuterHeight(window_, outer_.height());
                    setOuterWidth(window_, outer_.width());
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget* window_;
    QSize outer_;
};

} // namespace

void setLaidOutOuterSize(QWidget* window, int width, int height)
{
    window->setFixedSize(width, height);  // no frame is known yet
    new LaidOutSize(window, QSize(width, height));
}

int outerWidth(const QWidget* window) { return window->frameGeometry().width(); }
int outerHeight(const QWidget* window) { return window->frameGeometry().height(); }

// The frame is whatever lies around the window now; it is added back by the
// window system, so the inner size is what changes.
void setOuterWidth(QWidget* window, int width)
{
    const int frame = window->frameGeometry().width() - window->width();
    setInnerSize(window, QSize(width - frame, window->height()));
}

void setOuterHeight(QWidget* window, int height)
{
    const int frame = window->frameGeometry().height() - window->height();
    setInnerSize(window, QSize(window->width(), height - frame));
}

int clientWidth(const QWidget* window) { return clientOf(window)->width(); }
int clientHeight(const QWidget* window) { return clientOf(window)->height(); }

void showSettled(QWidget* window)
{
    window->show();
    QWindow* handle = window->windowHandle();
    if (!handle || !QCoreApplication::instance())
        return;
    if (!handle->isExposed()) {
        QEventLoop loop;
        ExposeWatch watch(handle, &loop);
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // What the window system said along with the exposure (frame extents,
    // placement) is handled before anyone reads the geometry.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool setWindowOutline(QWidget* window, const QImage& outline, QRgb transparent)
{
    if (outline.isNull())
        return false;
    const QImage rgb = outline.convertToFormat(QImage::Format_RGB32);
    QRegion shape(rgb.rect());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (transparent & 0xFFFFFF))
                shape -= QRect(x, y, 1, 1);
    }
    window->setMask(shape);
    return true;
}

} // namespace platform
