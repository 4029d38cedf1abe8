#pragma once
// A JPEG's luma read straight from its data by libjpeg: the grey levels the
// decoder works on, without turning the picture into RGB and back (which costs
// more than decoding it).
#include <QByteArray>
#include <QImage>

namespace quelt {

enum class LumaRead {
    Read,          // gray holds the picture
    Failed,        // the data is damaged or no JPEG
    OtherColours,  // colours that are not luma and chroma (CMYK and the like); gray untouched
};

// Reads the JPEG in bytes into gray (8-bit grey). Throws std::bad_alloc when
// the picture cannot be made.
LumaRead readJpegLuma(const QByteArray& bytes, QImage& gray);

} // namespace quelt
