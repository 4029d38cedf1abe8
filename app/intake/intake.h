#pragma once
// Picture intake and decode handling: the fixed texts and the pure parts of
// the handlers, apart so that they can be checked on their own.
#include "app/common.h"
#include "platform/msgbox.h"

#include <QRect>
#include <QSize>

namespace tessaron {

// Largest picture file accepted, in bytes; a file of exactly this size passes.
constexpr qint64 FileSizeLimit = 104857600;

// A first decoded text equal to this counts as a recognition failure.
inline const GbkText DecodeFailureNotice = platform::fromUnicode(
    QStringLiteral("二维码识别失败，您可以使用像素版来转换，从 菜单栏>设置>像素版二维码转换 打开"));
inline const GbkText MaskHintText =
    platform::fromUnicode(QStringLiteral("如果生成的二维码对不上，请自行调节这里，共有8种掩模让你选择。"));

struct StatusMessage {
    GbkText text;
    int flags = platform::MessageOk;
};
// The message a decode status other than 0 shows.
StatusMessage decodeStatusMessage(DecodeStatus status);

// The screen point at the centre of the spin control: window is the outer
// frame in screen coordinates, client the client area's size, control the
// spin control's place in the client area.
BalloonAnchor balloonAnchorFor(const QRect& window, const QSize& client, const QRect& control);

} // namespace tessaron
