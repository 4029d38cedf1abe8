#pragma once
// The wait cursor over the program's windows while a long step runs on the
// user-interface thread.

namespace platform {

// Shows the wait cursor for as long as it lives; guards nest. Does nothing in
// a process without a GUI application.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
private:
    bool shown_ = false;
};

} // namespace platform
