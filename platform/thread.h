#pragma once
// Worker threads and the hand-over of their results to the user-interface
// thread.
#include <functional>

namespace platform {

// Starts a thread that runs routine and ends with it; returns at once. The
// thread is not kept. Call it on the user-interface thread.
void startThread(std::function<void()> routine);

// Runs fn on the user-interface thread, later, as a posted message; from any
// thread. A message that arrives during a held wait runs once the wait has
// ended, like every handler. A message still pending when the process ends is
// dropped.
void postToUiThread(std::function<void()> fn);

} // namespace platform
