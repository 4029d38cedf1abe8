// Decode handling: the working copy's decoding taken over into the window, and
// the screen point the mask hint points at.
#include "intake.h"

#include "app/handlers.h"
#include "app/ui/mainwindow.h"
#include "platform/files.h"
#include "platform/window.h"

#include <QComboBox>

namespace tessaron {

StatusMessage decodeStatusMessage(DecodeStatus status)
{
    // Turns a UTF-8 literal into the GBK text that the message box takes.
    const auto message = [](const char* utf8, int flags) {
        return StatusMessage{platform::fromUnicode(QString::fromUtf8(utf8)), flags};
    };
    switch (status) {
    case DecodeNoSymbol: return message("没有找到二维码", platform::MessageOk | platform::MessageIconInformation);
    case DecodeFileNotFound: return message("文件未找到", platform::MessageOk);
    case DecodeReadError: return message("读取文件时发生错误", platform::MessageOk);
    case DecodeImageError: return message("图像错误", platform::MessageOk);
    case DecodeFileInUse: return message("文件被占用 无法打开", platform::MessageOk);
    case DecodeOutOfMemory: return message("内存不足", platform::MessageOk);
    // Also catches DecodeSuccess, so callers sort out success beforehand.
    default: return message("未知错误", platform::MessageOk);
    }
}

// Deletes the file at path whether or not it decodes, so callers must pass a temporary copy. The
// same picture must already be loaded in imageProcessor(), because the crop below works on that
// object and not on the file.
void DecodePicture(MainWindow& w, const GbkText& path)
{
    FirstSymbol symbol;
    const DecodeStatus status = decodeFirstSymbol(path, symbol);
    platform::deleteFile(path);
    if (status != DecodeSuccess) {
        const StatusMessage m = decodeStatusMessage(status);
        platform::showTip(m.text, m.flags);
        return;
    }

    w.编辑框数据->setGbkText(symbol.text);
    if (symbol.text == DecodeFailureNotice)
        return;
    // Set from the program: the lists raise no event, the one render follows below.
    w.组合框纠错等级->setCurrentIndex(symbol.level);
    // The list runs from "0" to "40", so the index is the version number itself.
    w.组合框版本->setCurrentIndex(symbol.version);
    w.组合框掩模->setCurrentIndex(0);

    // Must come before GenerateSymbol, which loads its own render into the same image object and
    // would replace the picture being cropped here.
    w.图片框原->setPicture(cropToSymbol(imageProcessor(), symbol, platform::ImageJpg));

    GenerateSymbol(w);
    w.气球提示框1->popUp(balloonAnchor.x, balloonAnchor.y, MaskHintText, -1, true);
}

// Side borders count as half the width difference, the bottom border as 3 pixels. A 540 x 400
// window at (100, 50) with a 524 x 342 client area and a 20 x 24 control at (400, 300) gives x =
// 100 + 8 + 400 + 10 = 518 and y = 50 + 400 - 342 - 3 + 300 + 12 = 417.
BalloonAnchor balloonAnchorFor(const QRect& window, const QSize& client, const QRect& control)
{
    // Double precision throughout; the conversion truncates toward zero.
    const double x = ((double(window.x()) + (double(window.width()) - double(client.width())) / 2)
                      + double(control.x()))
                     + double(control.width()) / 2;
    const double y = ((((double(window.y()) + double(window.height())) - double(client.height())) - 3)
                      + double(control.y()))
                     + double(control.height()) / 2;
    return BalloonAnchor{static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

void UpdateBalloonAnchor(MainWindow& w)
{
    const QRect window(w.frameGeometry().topLeft(), QSize(platform::outerWidth(&w), platform::outerHeight(&w)));
    const QSize client(platform::clientWidth(&w), platform::clientHeight(&w));
    const BalloonAnchor a = balloonAnchorFor(window, client, w.调节器1->geometry());
    // DecodePicture pops the hint up at this stored point, so it is stale after a move until this
    // runs again.
    balloonAnchor.x = a.x;
    balloonAnchor.y = a.y;
}

} // namespace tessaron
