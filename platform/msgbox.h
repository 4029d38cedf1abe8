#pragma once
// The message-box service. Real boxes are Qt message boxes with the icon and
// buttons the Windows flags name. A test hook (in-process, or the environment
// value TESSARON_MSGBOX_LOG for child processes) records each call and answers
// without showing anything.
#include "text.h"

#include <functional>

namespace platform {

enum MessageBoxAnswer { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Flags as Windows sums them: the buttons, plus an icon.
enum MessageBoxFlags {
    MessageOk = 0,
    MessageOkCancel = 1,
    MessageYesNoCancel = 3,
    MessageYesNo = 4,
    MessageRetryCancel = 5,
    MessageButtons = 0xF,
    MessageIconError = 16,
    MessageIconQuestion = 32,
    MessageIconWarning = 48,
    MessageIconInformation = 64,
    MessageIcons = 0xF0,
};

struct MessageBoxCall {
    QString text;
    int flags = 0;
    QString title;
};

// Returns the answer for a call. Set it to an empty function to show real boxes.
using MessageBoxHook = std::function<int(const MessageBoxCall&)>;
void setMessageBoxHook(MessageBoxHook hook);

// Shows a message without an owner window and returns the button pressed.
// With TESSARON_MSGBOX_LOG=<file> set, the call is appended to that file as one
// JSON line {"text","flags","title"} and answered by TESSARON_MSGBOX_ANSWER
// ("ok", "yes", "no", "cancel"; the default is the first button).
int messageBox(const GbkText& text, int flags, const GbkText& title);

// The box most of the programs' messages use: titled "提示".
int showTip(const GbkText& text, int flags);

} // namespace platform
