// Automatic location: the module count of the symbol in the frame, found by
// sizing the frame for each candidate count and testing the three finder
// rings on what the frame then shows.
#include "pixel/geometry.h"
#include "pixel/globals.h"
#include "pixel/handlers.h"
#include "pixel/pixelwindow.h"
#include "platform/misc.h"
#include "platform/msgbox.h"
#include "platform/screen.h"

#include <QSignalBlocker>

namespace tessaron::pixel {
namespace {

bool TryCandidate(PixelWindow& w, int t)
{
    w.画板1->hide();
    w.画板1->clear(0, 0, w.画板1->width(), w.画板1->height());
    w.编辑框1->setGbkText(platform::numberToText(qint64(t)));
    w.图片框1->resize(10 * t, 10 * t);
    const QByteArray capture = captureFrame(w);
    platform::waitWithoutInput(50);
    w.画板1->resize(w.图片框1->size());
    w.画板1->show();
    w.画板1->setPicture(capture);
    for (const QPoint& p : finderTestPoints(10 * t))
        if (!isDark(w.画板1->pixel(p.x(), p.y()), darkThreshold))
            return false;
    return true;
}

} // namespace

CaptureRect captureRect(const PixelWindow& w)
{
    CaptureRect r;
    r.left = w.x() + 20;
    r.top = w.y() + 65;
    r.right = r.left + w.图片框1->width();
    r.bottom = r.top + w.图片框1->height();
    return r;
}

QByteArray captureFrame(PixelWindow& w)
{
    const CaptureRect r = captureRect(w);
    return platform::captureWindowArea(&w, r.left, r.top, r.right, r.bottom);
}

void AutoLocate(PixelWindow& w)
{
    // Qt moves the focus off a box it disables, where the focus would stay on
    // Windows: the search does not count as leaving the box, and gives the focus
    // back to the box where an intake left it.
    const bool hadFocus = w.focusWidget() == w.编辑框1;
    auto enable = [&w, hadFocus] {
        w.编辑框1->setEnabled(true);
        if (hadFocus)
            w.编辑框1->setFocus();
    };
    {
        const QSignalBlocker quiet(w.编辑框1);
        w.编辑框1->setEnabled(false);
    }
    ClearModuleGrid();
    const LocateOutcome found = searchModuleCount([&w](int t) { return TryCandidate(w, t); });
    if (found.found) {
        w.编辑框1->setGbkText(platform::numberToText(qint64(found.moduleCount)));
        ApplyModuleCount(w);
        enable();
        return;
    }
    enable();
    platform::showTip(platform::fromUnicode(QStringLiteral("自动寻位失败！图片可能不符合转换要求。")), platform::MessageOk);
}

void OnLocateTimer(PixelWindow& w)
{
    w.时钟1->setInterval(0);
    AutoLocate(w);
}

} // namespace tessaron::pixel
