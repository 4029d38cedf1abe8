/*
 * Composes the install-folder names of temporary pictures, maps name endings to picture format
 * codes and cuts a picture down to one symbol. The naming functions only build text; writing and
 * deleting the files is up to the callers. Both format functions go through one lookup and differ
 * just in the endings they accept.
 */
#include "common.h"

#include "platform/misc.h"
#include "platform/msgbox.h"

#include <initializer_list>
#include <utility>

namespace tessaron {
namespace {

int formatCodeByEnding(const GbkText& path, std::initializer_list<std::pair<const char*, int>> endings)
{
    // Four characters hold the dot and three letters: "a.JPG" gives ".JPG" and matches ".jpg",
    // while "a.jpeg" gives "jpeg" and ends at 0.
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

QByteArray cropToSymbol(platform::ImageObject& image, const FirstSymbol& symbol, int formatCode)
{
    image.crop(symbol.p0.x(), symbol.p0.y(), symbol.p2.x(), symbol.p2.y());
    return image.encode(formatCode);
}

} // namespace tessaron
