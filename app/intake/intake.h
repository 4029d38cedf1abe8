#pragma once
// Picture intake and decode handling: the fixed texts and the pure parts of
// the handlers, apart so that they can be checked on their own.
#include "app/startup/globals.h"
#include "decode/quelt.h"
#include "platform/text.h"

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

// Message flags: 0 OK button alone, 64 with the information icon.
constexpr int MessageOk = 0;
constexpr int MessageInformation = 64;

struct StatusMessage {
    GbkText text;
    int flags = MessageOk;
};
// The message a decode status other than 0 shows.
StatusMessage decodeStatusMessage(DecodeStatus status);

// Image format code of a picture by its name's last four characters, without
// regard to case: ".bmp" 1, ".gif" 2, ".jpg" 3, ".tif" 6; 0 for any other ending.
int pictureFormatCode(const GbkText& path);

// The working copy's full name: install folder, digest of the file's bytes, tick count.
GbkText workingCopyName(const QByteArray& fileBytes, quint32 tick);
// The screen capture's full name: install folder and tick count.
GbkText captureFileName(quint32 tick);

// The screen point at the centre of the spin control: window is the outer
// frame in screen coordinates, client the client area's size, control the
// spin control's place in the client area.
BalloonAnchor balloonAnchorFor(const QRect& window, const QSize& client, const QRect& control);

// Shows a message titled "提示" without an owner window.
void showTip(const GbkText& text, int flags);

} // namespace tessaron
