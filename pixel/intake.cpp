// Source intake: a picture comes into the frame by a drop, the open dialog or
// a capture of the whole screen, cropped to its first symbol, and automatic
// location follows.
#include "decode/quelt.h"
#include "pixel/convert.h"
#include "pixel/globals.h"
#include "pixel/handlers.h"
#include "pixel/pixelwindow.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/misc.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/screen.h"

namespace tessaron::pixel {
namespace {

void ShowPictureError()
{
    // The message has no title of its own.
    platform::messageBox(platform::fromUnicode(QStringLiteral("图片错误！")), platform::MessageOk, GbkText());
}

// A successful intake: the frame shows the symbol, the count box has the focus.
void TakeSource(PixelWindow& w, const QByteArray& picture, const GbkText& path)
{
    w.图片框1->setPicture(picture);
    currentPicturePath = path;
    w.画板1->hide();
    w.编辑框1->setFocus();
}

} // namespace

QByteArray DecodeAndCropSource(PixelWindow& w, const GbkText& path)
{
    FirstSymbol found;
    if (decodeFirstSymbol(path, found) != DecodeSuccess)
        return {};
    w.编辑框2->setGbkText(found.text);
    platform::ImageObject picture;
    // Whatever the decoder has read must load, a BMP as well as a JPEG, so the
    // picture goes by its content; the decoder reads none but the program's four kinds.
    picture.load(path, platform::ImageByContent);
    const QRect symbol = SymbolPixels(found.p0, found.p2);
    picture.crop(symbol.left(), symbol.top(), symbol.right(), symbol.bottom());
    return picture.encode(platform::ImageJpg);
}

void OnPixelPictureDropped(PixelWindow& w, const GbkText& names)
{
    if (w.图片框4->isVisible())
        return;
    const GbkText first = platform::DropTarget::firstName(names);
    if (first.isEmpty())
        return;
    const GbkText ending = platform::rightText(first, 4);
    if (!platform::equalsIgnoreCase(ending, ".bmp") && !platform::equalsIgnoreCase(ending, ".jpg"))
        return;
    const QByteArray picture = DecodeAndCropSource(w, first);
    if (picture.isEmpty())
        return ShowPictureError();
    TakeSource(w, picture, first);
    w.时钟1->setInterval(200);
}

void OnImportClick(PixelWindow& w)
{
    if (!w.通用对话框1.run())
        return;
    const GbkText chosen = w.通用对话框1.fileName;
    const QByteArray picture = DecodeAndCropSource(w, chosen);
    if (picture.isEmpty())
        return ShowPictureError();
    TakeSource(w, picture, chosen);
    AutoLocate(w);
}

void ImportSourceFromScreen(PixelWindow& w, int, int, int)
{
    platform::waitWithoutInput(100);
    w.hide();
    platform::waitWithoutInput(200);
    const GbkText captureFile = platform::inRunFolder(platform::numberToText(qint64(platform::tickCount())) + ".jpg");
    platform::captureScreen(captureFile, platform::ImageJpg);
    platform::waitWithoutInput(50);
    w.show();
    platform::waitWithoutInput(100);
    const QByteArray picture = DecodeAndCropSource(w, captureFile);
    platform::deleteFile(captureFile);
    if (picture.isEmpty())
        return ShowPictureError();
    TakeSource(w, picture, captureFile);
    w.时钟1->setInterval(200);
}

} // namespace tessaron::pixel
