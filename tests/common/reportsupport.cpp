/*
 * Builds report template text and supplies two independent ways to check a drawn symbol. For the
 * first, darkBounds finds the symbol, readModuleGrid samples it, and the grid can be compared with
 * expectedGrid or have its level and mask read from the format bits. For the second, ZXing decodes
 * the picture as a whole. Bounds and sampling both count a gray value below 128 as dark, so they
 * agree on where the symbol is.
 */
#define ZX_USE_UTF8
#include "reportsupport.h"

#include "testsupport.h"

#include <QFile>
#include <QPainter>
#include <QProcess>

#include <ReadBarcode.h>
#include <qrcodegen.hpp>

namespace reporttest {

QByteArray templateText(const std::vector<std::pair<int, QString>>& lines)
{
    QByteArray out;
    for (const auto& [tabs, text] : lines)
        out += QByteArray(tabs, '\t') + platform::fromUnicode(text) + "\r\n";
    return out;
}

std::vector<std::pair<int, QString>> symbolTemplateLines()
{
    // The first number is the nesting depth in tabs; every Object, Items or Item line is closed by
    // an End at its own depth.
    return {
        {0, "Object Report"},    {1, "Version='6.0.0.2'"},   {1, "Title='VEMBRIX'"},    {1, "Object Font"},
        {2, "Name='宋体'"},      {2, "Size=105000,0"},       {2, "Weight=400"},         {2, "Charset=134"},
        {1, "End"},              {1, "Object Printer"},      {2, "Size=256"},           {2, "Width=10"},
        {2, "Height=10"},        {2, "LeftMargin=0"},        {2, "TopMargin=0"},        {2, "RightMargin=0"},
        {2, "BottomMargin=0"},   {1, "End"},                 {1, "Items Control"},      {2, "Item"},
        {3, "Type=Barcode"},     {3, "Name='vembrix'"},      {3, "Left=0.5"},           {3, "Top=0.5"},
        {3, "Width=9"},          {3, "Height=9"},            {3, "Object Border"},      {4, "Object Pen"},
        {5, "Width=0"},          {4, "End"},                 {3, "End"},                {3, "BarcodeType=QRCode"},
        {3, "CaptionPosition=None"}, {3, "Text='VEMBRIX'"},  {3, "QRCodeErrorLevel=4"}, {2, "End"},
        {1, "End"},              {0, "End"},
    };
}

QByteArray symbolTemplateText()
{
    return templateText(symbolTemplateLines());
}

static bool isDark(const QImage& picture, int x, int y)
{
    return qGray(picture.pixel(x, y)) < 128;
}

QRect darkBounds(const QImage& picture)
{
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    // The start values are inside out, so the first dark pixel sets all four edges, and right
    // stays -1 if there is none.
    int left = gray.width(), top = gray.height(), right = -1, bottom = -1;
    for (int y = 0; y < gray.height(); ++y) {
        const uchar* line = gray.constScanLine(y);
        for (int x = 0; x < gray.width(); ++x)
            if (line[x] < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    // Both corner points belong to the rectangle, so a single dark pixel gives a 1 x 1 result.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

ModuleGrid readModuleGrid(const QImage& picture, const QRect& rect, int n)
{
    ModuleGrid g;
    g.n = n;
    // Module sizes stay fractional so that rounding doesn't add up across the symbol. With 100
    // pixels for 21 modules, the centre of module 20 is 20.5 * 4.76, pixel 97.
    const double mw = double(rect.width()) / n, mh = double(rect.height()) / n;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            g.dark.push_back(isDark(picture, rect.left() + int((x + 0.5) * mw), rect.top() + int((y + 0.5) * mh)));
    return g;
}

std::optional<FormatInfo> readFormatInfo(const ModuleGrid& g)
{
    // The first copy of the 15 format bits, bit i at the module the standard gives it.
    int bits = 0;
    auto take = [&](int i, int x, int y) { bits |= int(g.at(x, y)) << i; };
    for (int i = 0; i <= 5; ++i)
        take(i, 8, i);
    // Row 6 and column 6 carry the timing patterns and are skipped: bit 6 sits in row 7, and bit 9
    // in column 5.
    take(6, 8, 7);
    take(7, 8, 8);
    take(8, 7, 8);
    for (int i = 9; i < 15; ++i)
        take(i, 14 - i, 8);
    // Undoes the fixed mask that the QR standard lays over the format bits.
    bits ^= 0x5412;
    // BCH(15,5) check: the 10 low bits are the remainder of the 5 data bits.
    const int data = bits >> 10;
    int rem = data;
    // Divides by the generator 0x537 one bit at a time. For data 1, nine shifts give 0x200 and the
    // tenth step gives 0x400 ^ 0x537 = 0x137.
    for (int i = 0; i < 10; ++i)
        rem = (rem << 1) ^ ((rem >> 9) * 0x537);
    if (((data << 10) | rem) != bits)
        return std::nullopt;
    // The top two data bits select the level and the low three are the mask: data 13 (01101) gives
    // level 0 and mask 5.
    static const int levelOfBits[] = {1, 0, 3, 2};  // format bits 00 M, 01 L, 11 Q, 10 H
    return FormatInfo{levelOfBits[data >> 3], data & 7};
}

ModuleGrid expectedGrid(const QByteArray& data, int level, int version, int mask)
{
    const qrcodegen::QrCode qr = testsupport::encodeSymbol(data, level, version, mask);
    ModuleGrid g;
    g.n = qr.getSize();
    for (int y = 0; y < g.n; ++y)
        for (int x = 0; x < g.n; ++x)
            g.dark.push_back(qr.getModule(x, y));
    return g;
}

Decoded decodeWithZXing(const QImage& picture)
{
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    // The view only points at the pixels, so gray must outlive the call. Its row stride is passed
    // because QImage pads rows to four bytes, so 21 pixels take 24 bytes.
    const ZXing::Result r = ZXing::ReadBarcode(
        ZXing::ImageView(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                         int(gray.bytesPerLine())),
        hints);
    Decoded d;
    d.ok = r.isValid();
    if (d.ok) {
        d.bytes = QByteArray(reinterpret_cast<const char*>(r.bytes().data()), qsizetype(r.bytes().size()));
        d.level = QString::fromStdString(r.ecLevel());
    }
    return d;
}

QImage withQuietZone(const QImage& picture, int border)
{
    QImage out(picture.width() + 2 * border, picture.height() + 2 * border, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(border, border, picture);
    return out;
}

QImage rasterisePdf(const QString& pdf, int dpi)
{
    // pdftoppm adds ".png" to this base name, and -singlefile keeps a page number out of it.
    const QString base = pdf + QStringLiteral(".raster");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, base});
    // Also false when pdftoppm can't be started, so a missing tool gives a null image too.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    const QImage page(base + QStringLiteral(".png"));
    QFile::remove(base + QStringLiteral(".png"));
    return page;
}

QByteArray asciiText(int n)
{
    static const char chars[] = "abcdefghijklmnopqrstuvwxyz0123456789 -.:/?=&";
    QByteArray t;
    // The mixed steps avoid a short repeating pattern: n = 4 gives "ahow". Any text with n of at
    // least 1 starts with a lower-case letter, which rules out numeric and alphanumeric mode.
    for (int i = 0; i < n; ++i)
        t += chars[(i * 7 + i / 3) % (sizeof chars - 1)];
    return t;
}

} // namespace reporttest
