// Module sampling and the decode check: one pixel in the middle of every grid
// cell becomes one pixel of the module bitmap, which must decode, enlarged, to
// the source's text before it can be exported.
#include "decode/quelt.h"
#include "pixel/convert.h"
#include "pixel/geometry.h"
#include "pixel/globals.h"
#include "pixel/handlers.h"
#include "pixel/pixelwindow.h"
#include "platform/files.h"
#include "platform/misc.h"
#include "platform/msgbox.h"
#include "platform/paths.h"

namespace tessaron::pixel {

void SampleModules(PixelWindow& w)
{
    w.画板2->clear(0, 0, w.画板2->width(), w.画板2->height());
    w.画板1->clear(0, 0, w.画板1->width(), w.画板1->height());
    const int n = int(platform::textToNumber(w.编辑框1->gbkText()));
    w.画板2->resize(n + 2, n + 2);
    // The board still lies over the frame after an earlier check, cleared:
    // the capture is of the frame, with its grid.
    w.画板1->hide();
    const QByteArray capture = captureFrame(w);
    platform::waitWithoutInput(100);
    w.画板1->show();
    w.画板1->setPicture(capture);
    w.画板1->resize(w.图片框1->size());
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c)
            if (isDark(w.画板1->pixel(10 * c - 5, 10 * r - 5), darkThreshold))
                w.画板2->drawPoint(c, r, 0);
}

void ConvertAndCheck(PixelWindow& w)
{
    SampleModules(w);
    platform::waitWithoutInput(100);
    platform::ImageObject source;
    source.loadFromBytes(w.画板2->pictureBytes(), platform::ImageByContent);
    const QByteArray bytes = CheckImageOf(source).encode(platform::ImageBmp);
    const GbkText checkFile = platform::inRunFolder(platform::digestText(bytes) + ".bmp");
    platform::writeFile(checkFile, bytes);
    platform::waitWithoutInput(50);
    w.图片框4->show();
    platform::waitWithoutInput(50);
    const int32_t matched = CheckDecodedText(w, checkFile);
    platform::deleteFile(checkFile);
    w.超级按钮11->setEnabled(matched == 1);
    if (matched != 1)
        platform::showTip(platform::fromUnicode(QStringLiteral("转换错误，转换后的信息和转换前的信息不一致！")),
                          platform::MessageOk);
}

int32_t CheckDecodedText(PixelWindow& w, const GbkText& path)
{
    FirstSymbol found;
    return decodeFirstSymbol(path, found) == DecodeSuccess && found.text == w.编辑框2->gbkText() ? 1 : 0;
}

} // namespace tessaron::pixel
