#pragma once
// A wait that holds the user-interface thread the way a busy thread would: the
// windows go on repainting and the layer's own work (processes, replies) goes
// on, but no user input is taken and none of the program's handlers runs. A
// window closed meanwhile is closed once the wait has ended; calls handed to
// the user-interface thread (postToUiThread) and the events the controls
// raise for the program (raiseOutsideHeldWaits) run after it too.
#include <QEventLoop>

#include <functional>

namespace platform {

// True on the thread of the application object (false when there is none).
bool onUiThread();

class HeldWait {
public:
    HeldWait() = default;
    HeldWait(const HeldWait&) = delete;
    HeldWait& operator=(const HeldWait&) = delete;

    // Waits until finish() is called; returns at once when it has been already.
    // Off the user-interface thread it is a plain wait for finish().
    void run();
    // Ends the wait; called from the wait's own thread, for instance by a
    // signal that the waiting code connected to it.
    void finish();

private:
    QEventLoop loop_;
    bool finished_ = false;
};

// True while a held wait runs on the user-interface thread.
bool inHeldWait();

// Runs fn on the user-interface thread now, or, while a held wait runs there,
// once the outermost one has ended. The calls one wait held run in the order
// they came.
void runOutsideHeldWaits(std::function<void()> fn);

// How a control raises an event for the program: now, or once the held waits
// have ended, and then only if the control still exists.
void raiseOutsideHeldWaits(QObject* source, std::function<void()> raise);

} // namespace platform
