// The decode library through its C interface.
#include "components/quelt/exports.h"
#include "testsupport.h"

#include <qrcodegen.hpp>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <jpeglib.h>

using namespace testsupport;

namespace {

// Writes QR pictures, damaged files and false headers to a temporary folder, decodes them through
// the C interface and checks the results. A decode takes a path in bytes and returns the number of
// symbols, or a negative code. Version, level, data string and corners are then fetched by index,
// starting at 0. These results belong to the thread that decoded and last until its next decode or
// FreeAllocateMemory. The helpers before the test class copy results out of the library or build
// input bytes that an ordinary image writer would not produce.
QByteArray hostBytes(const QString& file) { return QFile::encodeName(file); }

// Copies the string and hands the original back to the library, so callers own nothing. A null
// result becomes an empty array, which looks the same as a symbol with empty data.
QByteArray dataString(int index)
{
    char* s = GetDecodeDataString(index);
    if (!s)
        return {};
    // The byte count sits in the four bytes before the text. Taking it from there keeps data with
    // zero bytes whole, and memcpy makes no demand on the pointer's alignment.
    uint32_t length = 0;
    std::memcpy(&length, s - 4, 4);
    QByteArray bytes(s, length);
    FreeDecodeDataString(s);
    return bytes;
}

// The array holds four x, y pairs, so point i is at 2 * i and 2 * i + 1. The getter's return value
// is dropped here: values still at -7 show that nothing was written.
std::array<int32_t, 8> position(int index)
{
    std::array<int32_t, 8> p{};
    p.fill(-7);
    GetSymbolePosition(index, p.data());
    return p;
}

// Bitwise CRC-32 of PNG chunks, for a patched header.
quint32 crc32(const QByteArray& bytes)
{
    quint32 c = 0xFFFFFFFFu;
    for (char b : bytes) {
        c ^= uchar(b);
        // The subtraction yields all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// Overwrites bytes in place, highest first, so the array must already reach at + size. With size
// 4, 100000 is written as 00 01 86 A0.
void putBigEndian(QByteArray& bytes, int at, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = char(value >> (8 * (size - 1 - i)));
}

// A CMYK JPEG of a grey picture, inverted as Adobe writes CMYK JPEGs (and as
// Qt's reader takes them): C, M and Y full, K the grey level.
QByteArray cmykJpeg(const QImage& picture)
{
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    // The error handler has to be in place before the compressor is created, because creating it
    // can already report an error.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // A null buffer and a zero size make jpeg_mem_dest allocate the memory itself. It grows as
    // needed and is ours to release with free.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(gray.width());
    cinfo.image_height = JDIMENSION(gray.height());
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    // The defaults are chosen from in_color_space, so that must be set first. The quality comes
    // after, or the defaults would overwrite it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(gray.width()) * 4);
    while (cinfo.next_scanline < cinfo.image_height) {
        const uchar* in = gray.constScanLine(int(cinfo.next_scanline));
        for (int x = 0; x < gray.width(); ++x) {
            // On this inverted scale 255 means no ink: a white pixel becomes 255, 255, 255, 255
            // and a black one 255, 255, 255, 0.
            std::fill_n(&row[size_t(x) * 4], 3, JSAMPLE(255));
            row[size_t(x) * 4 + 3] = in[x];
        }
        // Writing a row advances next_scanline, which is what ends the loop.
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    // Finishing flushes the last data and stores the final buffer and length in out and size, so
    // neither may be read before this call.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    const QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    std::free(out);
    return bytes;
}

// A symbol in dark blue on light yellow.
QImage colouredSymbol(const QByteArray& data)
{
    QImage picture = symbolImage(data, 1).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        // The two colours stay far apart in grey: qGray gives 40 for the blue and 232 for the
        // yellow, so a grey conversion still leaves clear contrast.
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qGray(line[x]) < 128 ? qRgb(20, 30, 120) : qRgb(250, 240, 170);
    }
    return picture;
}

} // namespace

// The temporary folder lives as long as the test object, so files written by a data function are
// still there when its rows run. Several tests reuse a file name from row to row, and each row
// writes its own content before decoding.
class TestQuelt : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString file(const QString& name) const { return dir_.filePath(name); }
    // Returns the path in the file system's encoding, ready for the C interface. Callers keep the
    // returned array in a variable, or in the row, so that constData() stays valid during the
    // decode. A failed write ends the program, because QVERIFY returns without a value and cannot
    // be used in a function that returns one.
    QByteArray saved(const QImage& image, const QString& name, const char* format = "bmp")
    {
        const QString f = file(name);
        if (!saveImage(image, f, format))
            qFatal("cannot write %s", qPrintable(f));
        return hostBytes(f);
    }

private slots:
    void everyVersionAndLevel_data();
    void everyVersionAndLevel();
    void cornersFollowRotation_data();
    void cornersFollowRotation();
    void failures_data();
    void failures();
    void onlyFourKindsRead_data();
    void onlyFourKindsRead();
    void jpegKinds_data();
    void jpegKinds();
    void lockedFile_data();
    void lockedFile();
    void pipeWithoutWriterDoesNotWait();
    void sharedLockIsNotInUse();
    void absurdHeaderSizeRefused_data();
    void absurdHeaderSizeRefused();
    void largePictureDecodes();
    void mirroredSymbolCornersAsShown();
    void tinyPictures_data();
    void tinyPictures();
    void oddPicturesFindNothing_data();
    void oddPicturesFindNothing();
    void endlessSourceReadWithinCap();
    void damagedTiffIsNotAPicture();
    void resultsReleasedByNextDecode();
    void gettersOutOfRange();
    void resultsPerThread();
    void dataStringKeepsZeroBytes();
    void programPathMapped();
};

void TestQuelt::everyVersionAndLevel_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("level");
    // Makes 160 rows. The level number indexes the letters, so row v7-Q carries level 2.
    for (int v = 1; v <= 40; ++v)
        for (int l = 0; l < 4; ++l)
            QTest::addRow("v%d-%c", v, "LMQH"[l]) << v << l;
}

void TestQuelt::everyVersionAndLevel()
{
    QFETCH(int, version);
    QFETCH(int, level);
    // Short enough for version 1 at level H.
    const QByteArray data = "V" + QByteArray::number(version) + "L" + QByteArray::number(level);
    const QByteArray path = saved(symbolImage(data, level, version, 3), QStringLiteral("v.bmp"));
    QCOMPARE(DecodePictureFile(path.constData()), 1);
    QCOMPARE(GetDecodeVersion(0), version);
    QCOMPARE(GetDecodeLevel(0), level);
    QCOMPARE(dataString(0), data);
    FreeAllocateMemory();
}

void TestQuelt::cornersFollowRotation_data()
{
    QTest::addColumn<int>("angle");
    for (int a : {0, 90, 180, 270, 33})
        QTest::addRow("%d", a) << a;
}

// The expected corners go through the same turn as the picture. They are numbered from the
// symbol's own top-left, not the picture's, so after 180 degrees point 0 lies at the bottom right.
// Version 3 has 29 modules, which puts the unturned corners at 24 and 198.
void TestQuelt::cornersFollowRotation()
{
    QFETCH(int, angle);
    const int m = 6, q = 4;
    const auto qr = encodeSymbol("corner test", 1, 3);
    const int n = qr.getSize();
    QImage image = drawSymbol(qr, m, q);
    // Symbol corners: top-left, top-right, bottom-right (no finder), bottom-left.
    const double a = q * m, b = (q + n) * m;
    const QPointF corners[4] = {{a, a}, {b, a}, {b, b}, {a, b}};
    QTransform t;
    t.rotate(angle);
    // transformed() shifts its result so that it starts at 0, 0. The plain rotation lacks that
    // shift, while trueMatrix includes it and so maps corners to real pixels.
    const QTransform actual = QImage::trueMatrix(t, image.width(), image.height());
    // A turn by 33 degrees leaves empty triangles around the picture. Drawing it over white keeps
    // the symbol's surroundings light.
    QImage rotated(image.transformed(t, Qt::SmoothTransformation).size(), QImage::Format_RGB32);
    rotated.fill(Qt::white);
    {
        QPainter p(&rotated);
        p.drawImage(0, 0, image.transformed(t, Qt::SmoothTransformation));
    }
    const QByteArray path = saved(rotated, QStringLiteral("r.bmp"));
    QCOMPARE(DecodePictureFile(path.constData()), 1);
    const auto p = position(0);
    for (int i = 0; i < 4; ++i) {
        const QPointF want = actual.map(corners[i]);
        QVERIFY2(std::abs(p[2 * i] - want.x()) <= 1.5 * m && std::abs(p[2 * i + 1] - want.y()) <= 1.5 * m,
                 qPrintable(QStringLiteral("point %1 at (%2, %3), expected (%4, %5)")
                                .arg(i).arg(p[2 * i]).arg(p[2 * i + 1]).arg(want.x()).arg(want.y())));
    }
    FreeAllocateMemory();
}

void TestQuelt::failures_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("code");
    QFile junk(file(QStringLiteral("junk.bmp")));
    junk.open(QIODevice::WriteOnly);
    junk.write("BM this is not a picture at all");
    junk.close();
    QFile empty(file(QStringLiteral("empty.jpg")));
    empty.open(QIODevice::WriteOnly);
    empty.close();
    QTest::newRow("missing") << hostBytes(file(QStringLiteral("none.bmp"))) << -1;
    QTest::newRow("folder") << hostBytes(dir_.path()) << -1;
    QTest::newRow("empty path") << QByteArray() << -1;
    // This file opens, but reading from offset 0 fails because nothing is mapped at address 0.
    // That separates a failed read, -2, from a failed open, -1.
    QTest::newRow("read error") << QByteArray("/proc/self/mem") << -2;
    QTest::newRow("not a picture") << hostBytes(junk.fileName()) << -3;
    QTest::newRow("empty file") << hostBytes(empty.fileName()) << -3;
    QTest::newRow("no symbol") << saved(QImage(300, 200, QImage::Format_RGB32), QStringLiteral("black.bmp")) << 0;
}

void TestQuelt::failures()
{
    QFETCH(QByteArray, path);
    QFETCH(int, code);
    QCOMPARE(DecodePictureFile(path.constData()), code);
    // After a failure, or a picture without symbols, index 0 must hold nothing, so no result of an
    // earlier decode shows through.
    QCOMPARE(GetDecodeVersion(0), -1);
}

void TestQuelt::onlyFourKindsRead_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<int>("code");
    for (const char* f : {"bmp", "gif", "jpg", "tif"})
        QTest::newRow(f) << QByteArray(f) << 1;
    // Every other kind that Qt writes here is no picture, though Qt reads it.
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    // Rows are added only for formats that the installed Qt plugins can write, so the number of
    // rows differs between machines.
    for (const char* f : {"png", "ppm", "pgm", "pbm", "xpm", "xbm", "ico", "cur", "webp", "wbmp", "icns"})
        if (writable.contains(f))
            QTest::newRow(f) << QByteArray(f) << -3;
}

void TestQuelt::onlyFourKindsRead()
{
    QFETCH(QByteArray, format);
    QFETCH(int, code);
    // Named as one of the four: the content decides.
    const QString f = file(QStringLiteral("kind.jpg"));
    QVERIFY(saveImage(symbolImage("kind", 1), f, format.constData()));
    // Qt reads the file first as a control: a -3 then comes from the library's choice of formats
    // and not from a broken file. The format must be taken from the content, since the name says
    // jpg whatever was written.
    QImageReader qt(f);
    qt.setDecideFormatFromContent(true);
    QVERIFY(!qt.read().isNull());
    QCOMPARE(DecodePictureFile(hostBytes(f).constData()), code);
    if (code > 0)
        QCOMPARE(dataString(0), QByteArray("kind"));
    FreeAllocateMemory();
}

void TestQuelt::jpegKinds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("code");
    QTest::newRow("colour") << encodedImage(colouredSymbol("jpeg kind"), "jpg") << 1;
    QTest::newRow("grey") << encodedImage(symbolImage("jpeg kind", 1).convertToFormat(QImage::Format_Grayscale8), "jpg")
                          << 1;
    QTest::newRow("cmyk") << cmykJpeg(symbolImage("jpeg kind", 1)) << 1;
    // A Huffman table whose code counts add up to more than there are codes.
    QByteArray damaged = encodedImage(symbolImage("jpeg kind", 1), "jpg");
    const qsizetype table = damaged.indexOf("\xFF\xC4");
    QVERIFY(table > 0);
    // The marker, a two-byte length and the byte for class and number come first, so the 16 counts
    // start 5 bytes in. Set to 255 each, they add up to 4080, while a table can hold at most 256
    // codes.
    std::memset(damaged.data() + table + 5, 0xFF, 16);
    QTest::newRow("damaged table") << damaged << -3;
}

void TestQuelt::jpegKinds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, code);
    const QString f = file(QStringLiteral("kind.jpg"));
    QVERIFY(writeFileBytes(f, bytes));
    QCOMPARE(DecodePictureFile(hostBytes(f).constData()), code);
    if (code > 0) {
        QCOMPARE(dataString(0), QByteArray("jpeg kind"));
        // The symbol's corners in the picture: 4 modules of 4 pixels of quiet zone.
        const auto p = position(0);
        QVERIFY2(std::abs(p[0] - 16) <= 2 && std::abs(p[1] - 16) <= 2,
                 qPrintable(QStringLiteral("point 0 at (%1, %2)").arg(p[0]).arg(p[1])));
    }
    FreeAllocateMemory();
}

void TestQuelt::lockedFile_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("record lock") << int(FileLocker::RecordLock);
    QTest::newRow("whole-file lock") << int(FileLocker::WholeFileLock);
}

void TestQuelt::lockedFile()
{
    QFETCH(int, kind);
    const QByteArray path = saved(symbolImage("locked", 1), QStringLiteral("locked.bmp"), "bmp");
    {
        // The inner block ends the locker's life, and with it the lock, before the second decode.
        // Checking locked() first keeps a lock that was never taken from looking like a wrong
        // return code.
        FileLocker locker(QFile::decodeName(path), FileLocker::Kind(kind));
        QVERIFY(locker.locked());
        QCOMPARE(DecodePictureFile(path.constData()), -4);
    }
    // Once the other process lets go the file reads again.
    QCOMPARE(DecodePictureFile(path.constData()), 1);
    FreeAllocateMemory();
}

void TestQuelt::pipeWithoutWriterDoesNotWait()
{
    const QByteArray path = hostBytes(file(QStringLiteral("pipe.jpg")));
    QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    // Opening a pipe for reading normally waits for a writer. The decode runs on its own thread,
    // so that a wait shows as a timeout and does not hang the whole test.
    auto decoded = std::async(std::launch::async, [&] { return DecodePictureFile(path.constData()); });
    const bool returned = decoded.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // Without a writer, a waiting decode would never end, and get() below would block with it.
    if (!returned) {
        // Let the waiting open go, so that the thread can end.
        const int writer = ::open(path.constData(), O_WRONLY);
        if (writer >= 0)
            ::close(writer);
    }
    const int32_t code = decoded.get();
    // The checks come last because a failing QVERIFY returns at once: by then the thread has ended
    // and the pipe is gone.
    QFile::remove(QFile::decodeName(path));
    QVERIFY(returned);
    QVERIFY(code < 0);
}

void TestQuelt::sharedLockIsNotInUse()
{
    // Another reader does not keep the file from being read.
    const QByteArray path = saved(symbolImage("shared", 1), QStringLiteral("shared.bmp"), "bmp");
    // The handle stays open until the function returns, so the decode runs while another reader
    // has the file open.
    QFile other(QFile::decodeName(path));
    QVERIFY(other.open(QIODevice::ReadOnly));
    QCOMPARE(DecodePictureFile(path.constData()), 1);
    FreeAllocateMemory();
}

void TestQuelt::absurdHeaderSizeRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("code");
    // 24-bit BMP headers claiming a huge size, with one row of data; past 16384 x
    // 16384 too, where Qt's BMP reader calls the header invalid.
    auto bmp = [](quint32 side) {
        // A 14-byte file header and a 40-byte info header make 54 bytes, followed by 12 bytes of
        // pixels. The 16000 row thus claims 768,000,000 bytes of pixels in a file of 66.
        QByteArray b(54 + 12, '\0');
        b[0] = 'B';
        b[1] = 'M';
        // Writes four bytes, lowest first, as BMP stores numbers: 16000 becomes 80 3E 00 00.
        auto le = [&](int at, quint32 v) { for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i)); };
        le(2, quint32(b.size()));
        le(10, 54);
        le(14, 40);
        le(18, side);
        le(22, side);
        b[26] = 1;
        b[28] = 24;
        return b;
    };
    QTest::newRow("bmp 16000") << bmp(16000) << -5;
    QTest::newRow("bmp 40000") << bmp(40000) << -5;
    QTest::newRow("bmp 100000") << bmp(100000) << -5;
    QTest::newRow("bmp largest") << bmp(0x7FFFFFFF) << -5;  // its byte count overflows 64 bits

    // A real PNG whose header is changed to 100000 x 100000 (CRC mended), named
    // .bmp: a PNG is no picture here, before its size is looked at.
    QByteArray png = encodedImage(symbolImage("big", 0), "png");
    // After the 8-byte signature and a 4-byte length, the IHDR type starts at 12, the width at 16
    // and the height at 20. The checksum at 29 covers the type and its 13 bytes of data, 17 in all
    // from 12, so it must be computed after both sizes are changed.
    putBigEndian(png, 16, 100000, 4);
    putBigEndian(png, 20, 100000, 4);
    putBigEndian(png, 29, crc32(png.mid(12, 17)), 4);
    QTest::newRow("png") << png << -3;

    // A JPEG whose frame header claims 65000 x 65000; TIFF and GIF headers
    // claiming 65535 x 65535.
    QTest::newRow("jpg") << jpegClaiming(65000, 65000) << -5;
    QTest::newRow("tif") << hugeTif() << -5;
    QTest::newRow("gif") << hugeGif() << -5;
}

void TestQuelt::absurdHeaderSizeRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, code);
    const QString f = file(QStringLiteral("absurd.bmp"));
    QFile out(f);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
    // Closed before the decode, so that no bytes are still waiting in the write buffer.
    out.close();
    QCOMPARE(DecodePictureFile(hostBytes(f).constData()), code);
}

void TestQuelt::largePictureDecodes()
{
    QImage image(8000, 8000, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.drawImage(5000, 3000, symbolImage("eight thousand", 1, 4, 20));
    }
    const QByteArray path = saved(image, QStringLiteral("large.jpg"), "jpg");
    // Lets go of the 256,000,000 bytes of pixels before the library makes its own copy of the
    // picture.
    image = QImage();
    QCOMPARE(DecodePictureFile(path.constData()), 1);
    QCOMPARE(dataString(0), QByteArray("eight thousand"));
    QCOMPARE(GetDecodeVersion(0), 4);
    const auto p = position(0);
    // The symbol is drawn at 5000, 3000 with a quiet zone of 4 modules of 20 pixels, so its corner
    // is at 5080, 3080. The tolerance is one module.
    QVERIFY(std::abs(p[0] - 5080) <= 20 && std::abs(p[1] - 3080) <= 20);
    FreeAllocateMemory();
}

void TestQuelt::mirroredSymbolCornersAsShown()
{
    // Seen reversed and turned: the corners are where the picture shows them,
    // point 2 the corner without a finder pattern, running clockwise on screen.
    const int m = 5, q = 4;
    const auto qr = encodeSymbol("seen through glass", 2, 4);
    QTransform t;
    const QImage picture = turnedOnWhite(drawSymbol(qr, m, q).mirrored(true, false), 20, t);
    // Mirrored, the finders stand top-right, top-left and bottom-right.
    const double a = q * m, b = (q + qr.getSize()) * m;
    // Point 0 is still the symbol's own top-left finder, now at the top right of the unturned
    // picture. Going clockwise on screen, point 1 is the symbol's bottom-left finder and point 3
    // its top-right one, the reverse of an unmirrored symbol. With 33 modules, a is 20 and b is
    // 185.
    const QPointF want[4] = {t.map(QPointF(b, a)), t.map(QPointF(b, b)), t.map(QPointF(a, b)), t.map(QPointF(a, a))};
    const QByteArray path = saved(picture, QStringLiteral("mirrored.bmp"));
    QCOMPARE(DecodePictureFile(path.constData()), 1);
    QCOMPARE(dataString(0), QByteArray("seen through glass"));
    QCOMPARE(GetDecodeVersion(0), 4);
    QCOMPARE(GetDecodeLevel(0), 2);
    const auto p = position(0);
    for (int i = 0; i < 4; ++i)
        QVERIFY2(std::abs(p[2 * i] - want[i].x()) <= 1.5 * m && std::abs(p[2 * i + 1] - want[i].y()) <= 1.5 * m,
                 qPrintable(QStringLiteral("point %1 at (%2, %3), expected (%4, %5)")
                                .arg(i).arg(p[2 * i]).arg(p[2 * i + 1]).arg(want[i].x()).arg(want[i].y())));
    FreeAllocateMemory();
}

void TestQuelt::tinyPictures_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QByteArray>("data");
    // A version 1 symbol with its quiet zone: 29 pixels is one per module.
    QTest::newRow("1 px per module") << 29 << QByteArray("one pixel");
    QTest::newRow("41 x 41") << 41 << QByteArray("tiny");
    QTest::newRow("41 x 41, longer") << 41 << QByteArray("abcdefghij");
    QTest::newRow("35 x 35") << 35 << QByteArray("abcdefghij");
}

void TestQuelt::tinyPictures()
{
    QFETCH(int, side);
    QFETCH(QByteArray, data);
    // Drawn at 8 pixels per module and then shrunk smoothly. At 35 pixels a module is only about
    // 1.2 pixels wide, so its edges blur into grey.
    const QImage picture = symbolImage(data, 1, 1, 8).scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QByteArray path = saved(picture, QStringLiteral("tiny.bmp"));
    QCOMPARE(DecodePictureFile(path.constData()), 1);
    QCOMPARE(dataString(0), data);
    QCOMPARE(GetDecodeVersion(0), 1);
    // The symbol fills the picture but for its quiet zone of 4 modules.
    const auto p = position(0);
    // The picture is 29 modules wide, 21 for the symbol and 8 for the quiet zone. A side of 41
    // gives a margin of about 5.7 pixels. Index 4 is the x of point 2, the corner opposite point
    // 0.
    const double margin = side * 4 / 29.0;
    QVERIFY(std::abs(p[0] - margin) <= 1.5 && std::abs(p[4] - (side - margin)) <= 1.5);
    FreeAllocateMemory();
}

void TestQuelt::oddPicturesFindNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Long thin pictures, which turned by 45 degrees would need a canvas of
    // about their longer side squared, and a small file claiming a large picture.
    QTest::newRow("gif 65535 x 40") << sparseGif(65535, 40);
    QTest::newRow("gif 119 x 32819") << sparseGif(119, 32819);
    // This strip has under 4 million pixels, but turned by 45 degrees it spans a square of about
    // 46,400 pixels a side, over two billion in all.
    QImage strip(65500, 60, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QTest::newRow("jpg 65500 x 60") << encodedImage(strip, "jpg");
    QTest::newRow("jpg claiming 65330 x 53") << jpegClaiming(65330, 53);
    QTest::newRow("jpg claiming 10000 x 10000") << jpegClaiming(10000, 10000);
}

void TestQuelt::oddPicturesFindNothing()
{
    QFETCH(QByteArray, bytes);
    const QString f = file(QStringLiteral("odd.gif"));
    QVERIFY(writeFileBytes(f, bytes));
    QCOMPARE(DecodePictureFile(hostBytes(f).constData()), 0);
}

void TestQuelt::endlessSourceReadWithinCap()
{
    // Read in a child, whose peak memory the parent sees: an endless source is
    // a memory shortage once the cap of 512 MiB is reached, and no more is held.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    // The child leaves through _exit, which skips the exit handlers and buffered output inherited
    // from the parent. An exit status holds only 0 to 255, so the code is negated: -5 arrives as
    // 5.
    if (child == 0)
        ::_exit(-DecodePictureFile("/dev/zero"));
    int status = 0;
    rusage usage {};
    QCOMPARE(::wait4(child, &status, 0, &usage), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 5);
    // Linux reports the peak in KiB. The limit below allows 128 MiB on top of the cap for the
    // process itself.
    const long peakMiB = usage.ru_maxrss / 1024;
    QVERIFY2(peakMiB < 512 + 128, qPrintable(QStringLiteral("peak %1 MiB").arg(peakMiB)));
}

void TestQuelt::damagedTiffIsNotAPicture()
{
    // A valid header and a damaged strip: the reader fails once and is not
    // asked again (Qt's TIFF handler would then reuse a closed libtiff handle).
    QByteArray tif;
    {
        QBuffer b(&tif);
        b.open(QIODevice::WriteOnly);
        QImageWriter writer(&b, "tif");
        // Compression matters here: overwritten LZW data fails to decode, while overwritten plain
        // pixels would simply be read as other colours.
        writer.setCompression(1);  // LZW
        QVERIFY(writer.write(symbolImage("damaged", 1, 2, 4)));
    }
    QVERIFY(tif.startsWith("II"));
    // The strips lie between the 8-byte header and the directory.
    quint32 directory = 0;
    std::memcpy(&directory, tif.constData() + 4, 4);
    // The offset is also a guard for the memset below: with a value under 8, the unsigned
    // subtraction would wrap round to a huge length.
    QVERIFY(directory > 8 && directory <= quint32(tif.size()));
    std::memset(tif.data() + 8, 0xFF, directory - 8);
    const QString f = file(QStringLiteral("damaged.tif"));
    QVERIFY(writeFileBytes(f, tif));
    for (int i = 0; i < 2; ++i)
        QCOMPARE(DecodePictureFile(hostBytes(f).constData()), -3);
}

void TestQuelt::resultsReleasedByNextDecode()
{
    const QByteArray one = saved(symbolImage("first", 2, 2), QStringLiteral("one.bmp"));
    const QByteArray none = saved(QImage(100, 100, QImage::Format_RGB32), QStringLiteral("none.bmp"));
    QCOMPARE(DecodePictureFile(one.constData()), 1);
    QCOMPARE(GetDecodeVersion(0), 2);
    QCOMPARE(DecodePictureFile(none.constData()), 0);
    QCOMPARE(GetDecodeVersion(0), -1);
    // Decoded once more so that there is a result to release. The -1 afterwards then shows the
    // effect of FreeAllocateMemory and not of the empty decode before it.
    QCOMPARE(DecodePictureFile(one.constData()), 1);
    FreeAllocateMemory();
    QCOMPARE(GetDecodeLevel(0), -1);
}

void TestQuelt::gettersOutOfRange()
{
    const QByteArray path = saved(symbolImage("range", 3, 1), QStringLiteral("range.bmp"));
    QCOMPARE(DecodePictureFile(path.constData()), 1);
    // One symbol was found, so only index 0 is valid. The values test just below, just past and
    // far past it, and a refused call must leave the caller's array untouched.
    for (int i : {-1, 1, 1000}) {
        QCOMPARE(GetDecodeVersion(i), -1);
        QCOMPARE(GetDecodeLevel(i), -1);
        QCOMPARE(GetDecodeDataString(i), nullptr);
        std::array<int32_t, 8> p;
        p.fill(-7);
        QCOMPARE(GetSymbolePosition(i, p.data()), -1);
        QVERIFY(std::all_of(p.begin(), p.end(), [](int32_t v) { return v == -7; }));
    }
    QCOMPARE(GetDecodeLevel(0), 3);
    QCOMPARE(GetSymbolePosition(0, nullptr), -1);
    FreeAllocateMemory();
}

void TestQuelt::resultsPerThread()
{
    const QByteArray a = saved(symbolImage("thread A", 0, 1), QStringLiteral("a.bmp"));
    const QByteArray b = saved(symbolImage("thread B", 3, 5), QStringLiteral("b.bmp"));
    QCOMPARE(DecodePictureFile(a.constData()), 1);
    // A failing QCOMPARE inside the lambda would only return from the lambda. The values are
    // carried out and compared after join(), which also orders the thread's writes before these
    // reads.
    int otherBefore = 0, otherCount = 0, otherVersion = 0;
    std::thread other([&] {
        otherBefore = GetDecodeVersion(0);
        otherCount = DecodePictureFile(b.constData());
        otherVersion = GetDecodeVersion(0);
        FreeAllocateMemory();
    });
    other.join();
    QCOMPARE(otherBefore, -1);
    QCOMPARE(otherCount, 1);
    QCOMPARE(otherVersion, 5);
    // The other thread has decoded and released its own results by now, and this thread's must
    // have survived both.
    QCOMPARE(GetDecodeVersion(0), 1);
    QCOMPARE(dataString(0), QByteArray("thread A"));
    FreeAllocateMemory();
}

void TestQuelt::dataStringKeepsZeroBytes()
{
    // The length is given because a plain literal would be cut at the zero byte, leaving two bytes
    // instead of five.
    const QByteArray data("ab\0cd", 5);
    const QByteArray path = saved(symbolImage(data, 1), QStringLiteral("zero.bmp"));
    QCOMPARE(DecodePictureFile(path.constData()), 1);
    char* s = GetDecodeDataString(0);
    QVERIFY(s);
    uint32_t length = 0;
    std::memcpy(&length, s - 4, 4);
    QCOMPARE(length, 5u);
    QCOMPARE(QByteArray(s, 5), data);
    // A closing zero follows the data but is not counted in the length.
    QCOMPARE(s[5], '\0');
    FreeDecodeDataString(s);
    FreeAllocateMemory();
}

void TestQuelt::programPathMapped()
{
    TestPrefix prefix;
    QDir().mkpath(prefix.driveC() + QStringLiteral("/图片"));
    saveImage(symbolImage("mapped", 1), prefix.driveC() + QStringLiteral("/图片/码.jpg"), "jpg");
    // Here the path is a program's own, a drive letter and backslashes in GBK, where the other
    // tests pass host paths. The library has to turn it into the file just saved under driveC().
    const GbkText path = platform::fromUnicode(QStringLiteral("C:\\图片\\码.jpg"));
    QCOMPARE(DecodePictureFile(path.constData()), 1);
    QCOMPARE(dataString(0), QByteArray("mapped"));
    FreeAllocateMemory();
}

// Runs with a QCoreApplication, so no display is needed. Drawing pictures onto a QImage works
// without one.
QTEST_GUILESS_MAIN(TestQuelt)
#include "test_quelt.moc"
