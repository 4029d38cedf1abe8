/*
 * Pure helpers that turn corner points into a pixel rectangle, enlarge a module bitmap for
 * decoding, write it as SVG text and derive a file name for that. They share no changing state and
 * can be called in any order.
 */
#include "convert.h"

#include "platform/widgets.h"

namespace tessaron::pixel {

QRect SymbolPixels(QPoint p0, QPoint p2)
{
    // The corners may come in any order. QRect's two-point constructor includes both points, hence
    // the - 1: corners (10, 10) and (40, 40) cover pixels 10 to 39, a width of 30.
    return QRect(QPoint(qMin(p0.x(), p2.x()), qMin(p0.y(), p2.y())),
                 QPoint(qMax(p0.x(), p2.x()) - 1, qMax(p0.y(), p2.y()) - 1));
}

platform::ImageObject CheckImageOf(const platform::ImageObject& source)
{
    // Each source pixel becomes a 20 x 20 square, so a bitmap 23 pixels wide grows to 460.
    constexpr int Block = 20;
    platform::ImageObject check;
    check.create(Block * source.width(), Block * source.height());
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            for (int ky = 0; ky < Block; ++ky)
                for (int kx = 0; kx < Block; ++kx)
                    check.setPixel(Block * x + kx, Block * y + ky, source.pixel(x, y));
    return check;
}

const QByteArray SvgHeader = "<?xml version=\"1.0\" standalone=\"no\"?>\r\n"
                             "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \r\n"
                             "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\r\n"
                             "\r\n"
                             "<svg width=\"100%\" height=\"100%\" version=\"1.1\"\r\n"
                             "xmlns=\"http://www.w3.org/2000/svg\">\r\n";
const QByteArray SvgClosing = "</svg>";

QByteArray SvgElement(int x, int y, bool squares)
{
    // One bitmap pixel takes ten SVG units: x = 3 gives a square from 30 to 40.
    if (squares)
        return "<rect x=\"" + QByteArray::number(10 * x) + "\" y=\"" + QByteArray::number(10 * y)
               + "\" width=\"10\" height=\"10\" fill=\"black\"/>\r\n";
    return "<circle cx=\"" + QByteArray::number(10 * x + 10) + "\" cy=\"" + QByteArray::number(10 * y + 10)
           + "\" r=\"5\" fill=\"black\"/>\r\n";
}

QByteArray SvgDocument(const platform::ImageObject& bitmap, bool squares)
{
    // Only pixels with a colour value of exactly 0 add an element; even a nearly black one leaves
    // a gap.
    QByteArray elements;
    // The bitmap is square: its width counts the rows too.
    for (int y = 0; y < bitmap.width(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            if (platform::colourValue(bitmap.pixel(x, y)) == 0)
                elements += SvgElement(x, y, squares);
    return SvgHeader + elements + SvgClosing;
}

GbkText DefaultSvgName(const GbkText& path)
{
    // A separator is a character of its own: the second byte of a two-byte
    // GBK character may have the value of "\".
    qsizetype cut = -1;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const auto byte = uchar(path[i]);
        if (byte >= 0x81 && byte <= 0xFE && i + 1 < path.size())  // a lead byte
            ++i;
#ifdef Q_OS_WIN
        else if (byte == '\\')
#else
        else if (byte == '\\' || byte == '/')
#endif
            cut = i;
    }
    // Without a separator cut is still -1, and mid(0) takes the whole path.
    const GbkText last = path.mid(cut + 1);
    // Drops a dot and three-letter extension by length alone: "photo.png" gives "photo", while
    // ".png" gives an empty name.
    return last.size() <= 4 ? GbkText() : last.left(last.size() - 4);
}

} // namespace tessaron::pixel
