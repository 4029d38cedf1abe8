#include "thread.h"
#include "heldwait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

namespace platform {
namespace {

class PostedCall : public QEvent {
public:
    explicit PostedCall(std::function<void()> fn) : QEvent(type()), fn_(std::move(fn)) {}
    static QEvent::Type type()
    {
        static const auto t = QEvent::Type(QEvent::registerEventType());
        return t;
    }
    std::function<void()> fn_;
};

// Lives on the user-interface thread and is never destroyed, so that a worker
// may post to it whatever the state of the windows.
class Receiver : public QObject {
protected:
    void customEvent(QEvent* e) override
    {
        if (e->type() == PostedCall::type())
            runOutsideHeldWaits(std::move(static_cast<PostedCall*>(e)->fn_));
    }
};

Receiver* receiver()
{
    static Receiver* r = [] {
        auto* made = new Receiver;
        made->moveToThread(QCoreApplication::instance()->thread());
        return made;
    }();
    return r;
}

// Threads still running. An orderly end of the application waits for them,
// so that none is left using what the end takes down; platform::endProcess
// does not wait.
QMutex runningMutex;
QWaitCondition noneRunning;
int running = 0;

void waitForRunningThreads()
{
    QMutexLocker lock(&runningMutex);
    while (running > 0)
        noneRunning.wait(&runningMutex);
}

} // namespace

void startThread(std::function<void()> routine)
{
    static const bool hooked = [] {
        qAddPostRoutine(waitForRunningThreads);
        return true;
    }();
    Q_UNUSED(hooked);
    receiver();  // made here, on the user-interface thread
    {
        QMutexLocker lock(&runningMutex);
        ++running;
    }
    QThread* thread = QThread::create([routine = std::move(routine)] {
        routine();
        QMutexLocker lock(&runningMutex);
        if (--running == 0)
            noneRunning.wakeAll();
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void postToUiThread(std::function<void()> fn)
{
    QCoreApplication::postEvent(receiver(), new PostedCall(std::move(fn)));
}

} // namespace platform
