// Writes the harnesses' seed corpora: a few small pictures of a QR Code symbol
// in each format the program reads (and one it refuses), tiny files that claim
// huge pictures, and report templates around the program's own.
//   make_fuzz_seeds <output folder> <report template>
#include "testsupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>

namespace {

bool write(const QString& file, const QByteArray& bytes)
{
    if (!testsupport::writeFileBytes(file, bytes)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

// The picture in a format, as file bytes.
QByteArray pictureFile(const QImage& image, const char* format)
{
    QTemporaryDir scratch;
    const QString file = scratch.filePath(QStringLiteral("picture"));
    return testsupport::saveImage(image, file, format) ? testsupport::fileBytes(file) : QByteArray();
}

// A TIFF compressed with LZW, as the program writes its TIFs.
QByteArray lzwTiff(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tif");
    writer.setCompression(1);
    return writer.write(image) ? bytes : QByteArray();
}

// An input of the image harness: format code chooser, two corners, the file.
QByteArray imageInput(uint8_t chooser, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const QByteArray& file)
{
    QByteArray input(1, char(chooser));
    for (int32_t v : {x1, y1, x2, y2})
        input.append(reinterpret_cast<const char*>(&v), sizeof v);  // little-endian here, as the harness reads it
    return input + file;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_fuzz_seeds <output folder> <report template>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (const char* sub : {"decoder", "image", "template"})
        if (!out.mkpath(QString::fromLatin1(sub)))
            return 1;
    bool ok = true;

    // Two pixels per module, a quiet zone of two: a 50 x 50 picture that still decodes.
    const QImage symbol = testsupport::symbolImage("Tessaron", 1, 1, 2, 2);
    const QImage grey = symbol.convertToFormat(QImage::Format_Grayscale8);
    struct Picture { const char* name; QByteArray bytes; uint8_t chooser; };
    const Picture pictures[] = {
        {"symbol.bmp", pictureFile(grey, "bmp"), 1},
        {"symbol.gif", pictureFile(symbol, "gif"), 2},
        {"symbol.jpg", pictureFile(symbol, "jpg"), 3},
        {"symbol.tif", pictureFile(grey, "tif"), 4},
        {"symbol-lzw.tif", lzwTiff(symbol), 4},
        {"symbol.png", pictureFile(grey, "png"), 0},
        {"huge.bmp", testsupport::hugeBmp(), 1},
        {"huge.gif", testsupport::hugeGif(), 2},
        {"huge.jpg", testsupport::hugeJpeg(), 3},
        {"huge.tif", testsupport::hugeTif(), 4},
        {"strips.tif", testsupport::corruptTif(), 4},
    };
    for (const Picture& p : pictures) {
        const QString name = QString::fromLatin1(p.name);
        ok = !p.bytes.isEmpty() && write(out.filePath(QStringLiteral("decoder/") + name), p.bytes) && ok;
        // The chooser picks the code of the picture's own format (0 by content for PNG).
        ok = write(out.filePath(QStringLiteral("image/") + name),
                   imageInput(p.chooser, 4, 4, 45, 45, p.bytes)) && ok;
    }
    // Corners given backwards, and a box that reaches past the picture.
    ok = write(out.filePath(QStringLiteral("image/backwards.bmp")),
               imageInput(1, 45, 40, 3, 2, pictures[0].bytes)) && ok;
    ok = write(out.filePath(QStringLiteral("image/outside.jpg")),
               imageInput(3, -10, 30, 100000, 70, pictures[2].bytes)) && ok;

    QFile templateFile(QString::fromLocal8Bit(argv[2]));
    if (!templateFile.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray report = templateFile.readAll();
    ok = write(out.filePath(QStringLiteral("template/Ruvel.grf")), report) && ok;
    // The same page with a second, smaller item and quotes in a text.
    QByteArray twoItems = report;
    twoItems.replace("\tEnd\r\nEnd", "\t\tItem\r\n\t\t\tType=Barcode\r\n\t\t\tName='second'\r\n\t\t\tLeft=1\r\n"
                                     "\t\t\tTop=1\r\n\t\t\tWidth=2\r\n\t\t\tHeight=2\r\n\t\t\tBarcodeType=QRCode\r\n"
                                     "\t\t\tText='it''s'\r\n\t\t\tQRCodeVersion=2\r\n\t\t\tQRCodeMask=3\r\n"
                                     "\t\tEnd\r\n\tEnd\r\nEnd");
    ok = write(out.filePath(QStringLiteral("template/two-items.grf")), twoItems) && ok;
    // The smallest report that reads: a page and nothing on it.
    ok = write(out.filePath(QStringLiteral("template/empty-page.grf")),
               "Object Report\r\n\tObject Printer\r\n\t\tWidth=2\r\n\t\tHeight=1.5\r\n\tEnd\r\nEnd\r\n") && ok;
    return ok ? 0 : 1;
}
