#include "droptarget.h"
#include "heldwait.h"
#include "paths.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace platform {

DropTarget::DropTarget(QObject* parent) : QObject(parent) {}

bool DropTarget::registerWindow(QWidget* window)
{
    if (!window)
        return false;
    window_ = window;
    window->setAcceptDrops(true);
    // Children that take drops themselves (edit boxes) hand them to the window.
    const auto children = window->findChildren<QWidget*>();
    for (QWidget* w : children) {
        w->setAcceptDrops(false);
    }
    window->installEventFilter(this);
    return true;
}

GbkText DropTarget::joinNames(const QStringList& hostFiles)
{
    return hostNameText(hostFiles.join(QStringLiteral("\r\n")));
}

bool DropTarget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* e = static_cast<QDropEvent*>(event);
        if (e->mimeData()->hasUrls()) {
            e->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        QStringList names;
        for (const QUrl& url : e->mimeData()->urls())
            if (url.isLocalFile())
                names << url.toLocalFile();
        // Taken now; a wait that holds the program's handlers hands the names
        // over once it has ended.
        e->acceptProposedAction();
        raiseOutsideHeldWaits(this, [this, text = joinNames(names)] { emit filesDropped(text); });
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

GbkText DropTarget::firstName(const GbkText& names)
{
    const qsizetype end = names.indexOf("\r\n");
    return end < 0 ? names : names.left(end);
}

} // namespace platform
