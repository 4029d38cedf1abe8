#pragma once
// What the main converter's handlers share and needs no widget: the names of
// the temporary files in the install folder, the picture format codes by a
// name's ending, and the crop to a picture's first symbol.
#include "app/startup/globals.h"
#include "decode/quelt.h"
#include "platform/image.h"
#include "platform/text.h"

#include <QDateTime>
#include <QPoint>

namespace tessaron {

// The working copy of a picture taken in, and the preview render: the digest of
// the content's bytes, the tick count, ".jpg".
GbkText workingFileName(const QByteArray& content, quint32 tick);
// The export render: the digest of the data text's bytes, the date and time, the ending.
GbkText exportRenderName(const QByteArray& dataText, const QDateTime& when, const char* ending);
// The screen capture: the tick count alone, ".jpg".
GbkText captureFileName(quint32 tick);

// Format codes by a name's last four characters, without regard to case; any
// other ending gives 0. A picture taken in: ".bmp" 1, ".gif" 2, ".jpg" 3,
// ".tif" 6. A render: ".jpg" 3, ".tif" 6.
int pictureFormatCode(const GbkText& path);
int renderFormatCode(const GbkText& path);

// Crops the image in place to the symbol and encodes it in the format code's
// kind (empty when nothing is left).
QByteArray cropToSymbol(platform::ImageObject& image, const FirstSymbol& symbol, int formatCode);

} // namespace tessaron
