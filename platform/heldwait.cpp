#include "heldwait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <vector>

namespace platform {
namespace {

// User-interface thread only.
int heldDepth = 0;
std::vector<std::function<void()>>& deferredCalls()
{
    static std::vector<std::function<void()>> calls;
    return calls;
}

// Holds back close requests for the application's windows while it exists
// and passes them on afterwards, as a busy user-interface thread would.
class HeldCloses : public QObject {
public:
    HeldCloses() { QCoreApplication::instance()->installEventFilter(this); }
    ~HeldCloses() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        for (const QPointer<QWindow>& w : held_)
            if (w)
                QTimer::singleShot(0, w, [w] { w->close(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && watched->isWindowType()) {
            auto* w = static_cast<QWindow*>(watched);
            if (!held_.contains(w))
                held_.append(w);
            event->ignore();
            return true;
        }
        return false;
    }

private:
    QList<QPointer<QWindow>> held_;
};

void runDeferredCalls()
{
    std::vector<std::function<void()>> calls;
    calls.swap(deferredCalls());
    for (auto& call : calls)
        runOutsideHeldWaits(std::move(call));
}

} // namespace

bool onUiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void HeldWait::run()
{
    if (finished_)
        return;
    if (!onUiThread()) {
        loop_.exec();
        return;
    }
    ++heldDepth;
    {
        // A local loop that leaves user input queued.
        HeldCloses held;
        loop_.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (--heldDepth == 0 && !deferredCalls().empty())
        QTimer::singleShot(0, QCoreApplication::instance(), runDeferredCalls);
    // Some event dispatchers look at the input they held again only when woken.
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
        d->wakeUp();
}

bool inHeldWait()
{
    return heldDepth > 0;
}

void HeldWait::finish()
{
    finished_ = true;
    loop_.quit();
}

void runOutsideHeldWaits(std::function<void()> fn)
{
    if (heldDepth > 0)
        deferredCalls().push_back(std::move(fn));
    else
        fn();
}

void raiseOutsideHeldWaits(QObject* source, std::function<void()> raise)
{
    if (heldDepth == 0)
        return raise();
    runOutsideHeldWaits([source = QPointer<QObject>(source), raise = std::move(raise)] {
        if (source)
            raise();
    });
}

} // namespace platform
