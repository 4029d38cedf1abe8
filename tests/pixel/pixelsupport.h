#pragma once
// Fixtures of the pixel converter's tests: its window as creation leaves it,
// and symbol pictures as an intake puts them into the frame.
#include "pixel/pixelwindow.h"

#include <QByteArray>
#include <QImage>

namespace pixeltest {

// Fresh globals and a created (not yet shown) window; released in reverse.
class PixelFixture {
public:
    PixelFixture();
    ~PixelFixture();
    PixelFixture(const PixelFixture&) = delete;
    PixelFixture& operator=(const PixelFixture&) = delete;
    // Shows the window with the picture in the frame, as an intake leaves it.
    bool shownWith(const QByteArray& picture);
    tessaron::pixel::PixelWindow& w;
};

// Shows the window and waits until it is the active one (focus moves in it).
bool showActive(QWidget& w);

// A symbol of the given version cropped to its modules (no quiet zone),
// moduleSize pixels per module, as JPEG bytes.
QByteArray croppedSymbol(const QByteArray& data, int version, int moduleSize);
QByteArray jpegBytes(const QImage& image);
QByteArray bmpBytes(const QImage& image);

// The modules of a symbol from version.
inline int modulesOf(int version) { return 17 + 4 * version; }

} // namespace pixeltest
