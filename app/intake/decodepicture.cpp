// Decode handling: the working copy's decoding taken over into the window, and
// the screen point the mask hint points at.
#include "intake.h"

#include "app/handlers.h"
#include "app/ui/mainwindow.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/msgbox.h"
#include "platform/window.h"

#include <QComboBox>

namespace tessaron {

StatusMessage decodeStatusMessage(DecodeStatus status)
{
    const auto message = [](const char* utf8, int flags) {
        return StatusMessage{platform::fromUnicode(QString::fromUtf8(utf8)), flags};
    };
    switch (status) {
    case 1: return message("没有找到二维码", MessageInformation);
    case 2: return message("文件未找到", MessageOk);
    case 3: return message("读取文件时发生错误", MessageOk);
    case 4: return message("图像错误", MessageOk);
    case 5: return message("文件被占用 无法打开", MessageOk);
    case 6: return message("内存不足", MessageOk);
    default: return message("未知错误", MessageOk);
    }
}

void showTip(const GbkText& text, int flags)
{
    platform::messageBox(text, flags, platform::fromUnicode(QStringLiteral("提示")));
}

void DecodePicture(MainWindow& w, const GbkText& path)
{
    std::vector<GbkText> decodedTexts;
    std::vector<int32_t> errorLevels;
    std::vector<int32_t> symbolVersions;
    int32_t symbolCount = 0;
    // Point 1's x and y share one array, as the program has always passed them.
    std::vector<int32_t> x0, y0, point1, x3, y3, x2, y2;
    DecodeStatus status = 开始解码二维码(path, decodedTexts, errorLevels, symbolVersions, symbolCount, x0, y0,
                                         point1, point1, x3, y3, x2, y2);
    platform::deleteFile(path);
    // A success must carry its first symbol; anything less is an unknown failure.
    if (status == 0
        && (decodedTexts.empty() || errorLevels.empty() || symbolVersions.empty() || x0.empty() || y0.empty()
            || x2.empty() || y2.empty()))
        status = 7;
    if (status != 0) {
        const StatusMessage m = decodeStatusMessage(status);
        showTip(m.text, m.flags);
        return;
    }

    w.编辑框数据->setGbkText(decodedTexts[0]);
    if (decodedTexts[0] == DecodeFailureNotice)
        return;
    // Set from the program: the lists raise no event, the one render follows below.
    w.组合框纠错等级->setCurrentIndex(errorLevels[0]);
    w.组合框版本->setCurrentIndex(symbolVersions[0]);
    w.组合框掩模->setCurrentIndex(0);

    platform::ImageObject& image = imageProcessor();
    image.crop(x0[0], y0[0], x2[0], y2[0]);
    w.图片框原->setPicture(image.encode(platform::ImageJpg));

    GenerateSymbol(w);
    w.气球提示框1->popUp(balloonAnchor.x, balloonAnchor.y, MaskHintText, -1, true);
}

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
    balloonAnchor.x = a.x;
    balloonAnchor.y = a.y;
}

} // namespace tessaron
