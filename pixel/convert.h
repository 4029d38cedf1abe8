#pragma once
// What the pixel converter makes of pictures, apart from its controls: the
// crop to a symbol, the enlarged check picture, the SVG document, and the
// default SVG name.
#include "platform/image.h"
#include "platform/text.h"

#include <QPoint>
#include <QRect>

namespace tessaron::pixel {

// The pixels of a symbol whose opposite corners p0 and p2 lie on its outer
// edges, however the picture is turned: those between the edges, without the
// row and column beyond the far ones, which belong to the quiet zone and would
// shift every module in the frame.
QRect SymbolPixels(QPoint p0, QPoint p2);

// The check picture: every pixel of the source as a 20 x 20 block, 24 bits a pixel.
platform::ImageObject CheckImageOf(const platform::ImageObject& source);

// The SVG 1.1 prologue and the opening svg element, six lines ended by CR LF (227 bytes).
extern const QByteArray SvgHeader;
extern const QByteArray SvgClosing;
// One black square (10 x 10 over its cell) or circle (radius 5, centre one
// cell right and down of the square's corner) for the module pixel (x, y).
QByteArray SvgElement(int x, int y, bool squares);
// The whole document for a bitmap: an element for every pixel of colour value
// 0, row by row from the top, left to right.
QByteArray SvgDocument(const platform::ImageObject& bitmap, bool squares);

// The default SVG name for a path: its last part, without its last four bytes
// (empty for a part of four bytes or fewer). Parts are separated by "\" and,
// on hosts whose paths use it, "/".
GbkText DefaultSvgName(const GbkText& path);

} // namespace tessaron::pixel
