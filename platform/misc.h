#pragma once
// Tick count, waits, event handling, date-time text and digest text.
#include "text.h"

#include <QDateTime>

namespace platform {

// Milliseconds since the system started (wraps like GetTickCount).
quint32 tickCount();

// Waits ms milliseconds while the window system goes on processing events.
void wait(int ms);

// Handles the window events that are waiting, user input included, and returns.
void handleEvents();

// Waits ms milliseconds in a held wait (heldwait.h): the windows repaint, and
// what the user does meanwhile, like the events of our controls, comes after it.
void waitWithoutInput(int ms);

// The platform's text of a date-time value, usable in a file name:
// "2026年12月31日8时15分36秒" (GBK).
GbkText dateTimeText(const QDateTime& t);

// Digest text of a byte-set: MD5 as 32 upper-case hex digits.
GbkText digestText(const QByteArray& bytes);

} // namespace platform
