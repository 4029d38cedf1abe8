#include "common.h"

#include "platform/misc.h"
#include "platform/msgbox.h"

#include <initializer_list>
#include <utility>

namespace tessaron {
namespace {

int formatCodeByEnding(const GbkText& path, std::initializer_list<std::pair<const char*, int>> endings)
{
    const GbkText ending = platform::rightText(path, 4);
    for (const auto& [text, code] : endings)
        if (platform::equalsIgnoreCase(ending, text))
            return code;
    return 0;
}

GbkText inInstallFolder(const GbkText& name)
{
    return InstallFolder + "\\" + name;
}

} // namespace

GbkText workingFileName(const QByteArray& content, quint32 tick)
{
    return inInstallFolder(platform::digestText(content) + platform::numberToText(qint64(tick)) + ".jpg");
}

GbkText exportRenderName(const QByteArray& dataText, const QDateTime& when, const char* ending)
{
    return inInstallFolder(platform::digestText(dataText) + platform::dateTimeText(when) + ending);
}

GbkText captureFileName(quint32 tick)
{
    return inInstallFolder(platform::numberToText(qint64(tick)) + ".jpg");
}

int pictureFormatCode(const GbkText& path)
{
    return formatCodeByEnding(path, {{".bmp", platform::ImageBmp}, {".gif", platform::ImageGif},
                                     {".jpg", platform::ImageJpg}, {".tif", platform::ImageTif}});
}

int renderFormatCode(const GbkText& path)
{
    return formatCodeByEnding(path, {{".jpg", platform::ImageJpg}, {".tif", platform::ImageTif}});
}

DecodeStatus decodeFirstSymbol(const GbkText& path, FirstSymbol& first)
{
    std::vector<GbkText> texts;
    std::vector<int32_t> levels, versions;
    int32_t count = 0;
    // Point 1's x and y share one array, as the program has always passed them.
    std::vector<int32_t> x0, y0, point1, x3, y3, x2, y2;
    const DecodeStatus status =
        开始解码二维码(path, texts, levels, versions, count, x0, y0, point1, point1, x3, y3, x2, y2);
    if (status != DecodeSuccess)
        return status;
    if (texts.empty() || levels.empty() || versions.empty() || x0.empty() || y0.empty() || x2.empty()
        || y2.empty())
        return DecodeOtherFailure;
    first = FirstSymbol{texts[0], levels[0], versions[0], QPoint(x0[0], y0[0]), QPoint(x2[0], y2[0])};
    return DecodeSuccess;
}

QByteArray cropToSymbol(platform::ImageObject& image, const FirstSymbol& symbol, int formatCode)
{
    image.crop(symbol.p0.x(), symbol.p0.y(), symbol.p2.x(), symbol.p2.y());
    return image.encode(formatCode);
}

} // namespace tessaron
