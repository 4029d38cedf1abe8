// The decoding package 开始解码二维码 over the decode library installed in the install folder.
#include "decode/quelt.h"
#include "platform/paths.h"
#include "testsupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QtTest>

#include <qrcodegen.hpp>

using namespace testsupport;

namespace {

using Ints = std::vector<int32_t>;

// The twelve outputs and the count, in parameter order.
struct Outputs {
    // The package appends to these arrays, so a second successful decode() on the same object adds
    // to the first one's results.
    std::vector<GbkText> texts;
    Ints levels, versions;
    // A value no decoding gives, so a test can tell that a failed call did not touch the count.
    int32_t count = -99;
    // Point 3 stands before point 2, as in the package's parameter list. Swapping them would still
    // compile, since all are the same type.
    Ints x0, y0, x1, y1, x3, y3, x2, y2;

    DecodeStatus decode(const GbkText& path)
    {
        return 开始解码二维码(path, texts, levels, versions, count, x0, y0, x1, y1, x3, y3, x2, y2);
    }
    // Lists the integer arrays only; texts and count have to be checked apart.
    std::vector<const Ints*> arrays() const { return {&levels, &versions, &x0, &y0, &x1, &y1, &x3, &y3, &x2, &y2}; }
};

// The folder as the package is given it. The helpers below write to the same place through its
// host path under driveC().
const GbkText PicturesFolder = "C:\\pictures";

} // namespace

// Each test builds its own TestPrefix, but all share one process and so one binding of the
// library. Qt Test runs the slots in the order declared, which is why the order of the first one
// matters.
class TestDecode : public QObject {
    Q_OBJECT
    // The path of a picture saved under C:\pictures of the prefix.
    GbkText save(const TestPrefix& prefix, const QImage& image, const QString& name, const char* format = "bmp")
    {
        QDir().mkpath(prefix.driveC() + QStringLiteral("/pictures"));
        // qFatal ends the whole run. QVERIFY cannot be used here, because it returns without a
        // value and this method must return a path.
        if (!saveImage(image, prefix.driveC() + QStringLiteral("/pictures/") + name, format))
            qFatal("cannot write %s", qPrintable(name));
        return PicturesFolder + '\\' + platform::fromUnicode(name);
    }
    GbkText saveBytes(const TestPrefix& prefix, const QByteArray& bytes, const QString& name)
    {
        QDir().mkpath(prefix.driveC() + QStringLiteral("/pictures"));
        QFile f(prefix.driveC() + QStringLiteral("/pictures/") + name);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(name));
        return PicturesFolder + '\\' + platform::fromUnicode(name);
    }

private slots:
    // First: the package binds the library on the first call that finds it.
    void missingLibraryThenInstalled();
    void versionsAndLevels_data();
    void versionsAndLevels();
    void fileFormats_data();
    void fileFormats();
    void rotatedCorners_data();
    void rotatedCorners();
    void twoSymbols();
    void failuresLeaveOutputs_data();
    void failuresLeaveOutputs();
    void lockedFile();
    void prefilledArraysKept();
    void sharedArrayForPoint1();
    void dataTexts_data();
    void dataTexts();
    void hostPathAccepted();
};

// Three calls in one process: no library, an unloadable one, then the real one. The first two must
// give 7 without spoiling the third, so a failed attempt to bind may not be remembered.
void TestDecode::missingLibraryThenInstalled()
{
    TestPrefix prefix;
    const GbkText path = save(prefix, symbolImage("bind", 1), QStringLiteral("bind.bmp"));
    Outputs out;
    QCOMPARE(out.decode(path), 7);
    QCOMPARE(out.count, -99);
    QVERIFY(out.texts.empty());
    // Unloadable bytes in place of the library: still no binding.
    QDir().mkpath(prefix.installFolder());
    QFile bad(prefix.inInstallFolder(QStringLiteral("quelt.dll")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not a library");
    bad.close();
    QCOMPARE(out.decode(path), 7);
    prefix.installDecoderLibrary();
    QCOMPARE(out.decode(path), 0);
    QCOMPARE(out.count, 1);
    // Just one text, although this is the third call with the same outputs: the two failed calls
    // appended nothing.
    QCOMPARE(out.texts, std::vector<GbkText>{"bind"});
}

void TestDecode::versionsAndLevels_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("level");
    // Six versions by four levels make 24 rows, named like v7-Q.
    for (int v : {1, 2, 7, 10, 25, 40})
        for (int l = 0; l < 4; ++l)
            QTest::addRow("v%d-%c", v, "LMQH"[l]) << v << l;
}

void TestDecode::versionsAndLevels()
{
    QFETCH(int, version);
    QFETCH(int, level);
    TestPrefix prefix;
    prefix.installDecoderLibrary();
    // Short enough for version 1 at level H, and different in each row: version 40 at level 3
    // gives T403.
    const QByteArray data = "T" + QByteArray::number(version * 10 + level);
    const GbkText path = save(prefix, symbolImage(data, level, version, 3), QStringLiteral("v.bmp"));
    Outputs out;
    QCOMPARE(out.decode(path), 0);
    QCOMPARE(out.count, 1);
    QCOMPARE(out.texts, std::vector<GbkText>{data});
    QCOMPARE(out.levels, Ints{level});
    QCOMPARE(out.versions, Ints{version});
    // Unrotated: point 0 top-left, point 2 bottom-right.
    const int side = (17 + 4 * version) * 3;
    // The quiet zone is 4 modules of 3 pixels, hence 12. Version 1 has 21 modules, so its side is
    // 63 and point 2 is expected near 75. The tolerance is one module.
    QVERIFY(std::abs(out.x0[0] - 12) <= 3 && std::abs(out.y0[0] - 12) <= 3);
    QVERIFY(std::abs(out.x2[0] - (12 + side)) <= 3 && std::abs(out.y2[0] - (12 + side)) <= 3);
}

void TestDecode::fileFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("name");
    QTest::newRow("bmp") << "bmp" << "p.bmp";
    QTest::newRow("gif") << "gif" << "p.gif";
    QTest::newRow("jpg") << "jpg" << "p.jpg";
    QTest::newRow("tif") << "tif" << "p.tif";
    // The kind of picture must be found from the content, since the ending says something else.
    QTest::newRow("jpg content named .bmp") << "jpg" << "jpeg.bmp";
}

void TestDecode::fileFormats()
{
    QFETCH(QString, format);
    QFETCH(QString, name);
    TestPrefix prefix;
    prefix.installDecoderLibrary();
    const GbkText path = save(prefix, symbolImage("格式 " + format.toUtf8(), 2, 0, 5), name, qPrintable(format));
    Outputs out;
    QCOMPARE(out.decode(path), 0);
    // The symbol holds UTF-8 bytes, while the text comes back in GBK.
    QCOMPARE(out.texts, std::vector<GbkText>{platform::fromUnicode(QStringLiteral("格式 ") + format)});
    QCOMPARE(out.levels, Ints{2});
}

void TestDecode::rotatedCorners_data()
{
    QTest::addColumn<int>("angle");
    QTest::newRow("0") << 0;
    QTest::newRow("90") << 90;
    QTest::newRow("180") << 180;
}

void TestDecode::rotatedCorners()
{
    QFETCH(int, angle);
    TestPrefix prefix;
    prefix.installDecoderLibrary();
    const int m = 5, q = 4;
    const auto qr = encodeSymbol("rotated", 1, 2);
    const QImage image = drawSymbol(qr, m, q);
    // transformed() moves the turned picture back to the origin. trueMatrix below includes that
    // shift, so it maps old corners to pixels of the saved picture; the bare rotation would not.
    const QImage rotated = image.transformed(QTransform().rotate(angle));
    const GbkText path = save(prefix, rotated, QStringLiteral("rot.bmp"));
    Outputs out;
    QCOMPARE(out.decode(path), 0);
    // Where the symbol's corners went: point 0 top-left, 1 top-right, 2 bottom-right
    // (no finder pattern), 3 bottom-left of the unrotated symbol.
    const QTransform t = QImage::trueMatrix(QTransform().rotate(angle), image.width(), image.height());
    // Version 2 has 25 modules, so a is 4 * 5 = 20 and b is (4 + 25) * 5 = 145.
    const double a = q * m, b = (q + qr.getSize()) * m;
    const QPointF p0 = t.map(QPointF(a, a)), p1 = t.map(QPointF(b, a)), p2 = t.map(QPointF(b, b)),
                  p3 = t.map(QPointF(a, b));
    // Allows one and a half modules, 7.5 pixels, in each direction.
    auto near = [&](int32_t x, int32_t y, QPointF want) {
        return std::abs(x - want.x()) <= 1.5 * m && std::abs(y - want.y()) <= 1.5 * m;
    };
    QVERIFY(near(out.x0[0], out.y0[0], p0));
    QVERIFY(near(out.x2[0], out.y2[0], p2));
    // Points 1 and 3 are the other two finder corners, in either order.
    QVERIFY((near(out.x1[0], out.y1[0], p1) && near(out.x3[0], out.y3[0], p3))
            || (near(out.x1[0], out.y1[0], p3) && near(out.x3[0], out.y3[0], p1)));
}

void TestDecode::twoSymbols()
{
    TestPrefix prefix;
    prefix.installDecoderLibrary();
    const QImage left = symbolImage("left", 0, 1, 6);
    const QImage right = symbolImage("right side", 3, 3, 6);
    // At 6 pixels per module the left picture is 174 wide and the right one 222. With the gap of
    // 60 the right one starts at x = 234.
    QImage both(left.width() + right.width() + 60, right.height() + 40, QImage::Format_RGB32);
    both.fill(Qt::white);
    {
        // The block ends the painter before the picture is saved.
        QPainter p(&both);
        p.drawImage(0, 20, left);
        p.drawImage(left.width() + 60, 20, right);
    }
    const GbkText path = save(prefix, both, QStringLiteral("two.bmp"));
    Outputs out;
    QCOMPARE(out.decode(path), 0);
    QCOMPARE(out.count, 2);
    QCOMPARE(out.texts.size(), size_t(2));
    for (const Ints* a : out.arrays())
        QCOMPARE(a->size(), size_t(2));
    // Every array in the same symbol order.
    for (size_t i = 0; i < 2; ++i) {
        // Which symbol comes first is left open; the text tells, and the other arrays must agree
        // with it at the same index.
        const bool isLeft = out.texts[i] == "left";
        QVERIFY(isLeft || out.texts[i] == "right side");
        QCOMPARE(out.versions[i], isLeft ? 1 : 3);
        QCOMPARE(out.levels[i], isLeft ? 0 : 3);
        QCOMPARE(out.x0[i] < left.width(), isLeft);
        QCOMPARE(out.x2[i] < left.width(), isLeft);
    }
    // Rules out that one symbol was reported twice.
    QVERIFY(out.texts[0] != out.texts[1]);
    // The same order on every decoding.
    Outputs again;
    QCOMPARE(again.decode(path), 0);
    QCOMPARE(again.texts, out.texts);
}

// The content column is a key that the test reads: a few words select a made picture, a leading
// slash means a host path, nothing means a missing file, and other bytes are written as they are.
void TestDecode::failuresLeaveOutputs_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("status");
    QTest::newRow("no symbol") << QByteArray("white") << 1;
    QTest::newRow("missing file") << QByteArray() << 2;
    QTest::newRow("not a picture") << QByteArray("GIF89a, or so it says") << 4;
    QTest::newRow("png named .jpg") << QByteArray("png") << 4;
    // This Linux file can be opened, but reading at offset 0 fails because nothing is mapped
    // there. That separates a failed read from a failed open.
    QTest::newRow("read error") << QByteArray("/proc/self/mem") << 3;
    QTest::newRow("absurd size") << QByteArray("jpg 65000") << 6;
}

void TestDecode::failuresLeaveOutputs()
{
    QFETCH(QByteArray, content);
    QFETCH(int, status);
    TestPrefix prefix;
    prefix.installDecoderLibrary();
    GbkText path = PicturesFolder + "\\none.bmp";
    if (content == "white") {
        // The 40 x 40 cut keeps the 16-pixel quiet zone and 24 of the 28 pixels of one finder
        // pattern, so no whole symbol is left.
        path = save(prefix, symbolImage("x", 0).copy(0, 0, 40, 40), QStringLiteral("white.bmp"));
    } else if (content == "png") {
        // A readable symbol, but not in one of the four kinds of picture.
        path = save(prefix, symbolImage("png", 1), QStringLiteral("png.jpg"), "png");
    } else if (content == "jpg 65000") {
        QByteArray jpg;
        QBuffer b(&jpg);
        b.open(QIODevice::WriteOnly);
        QImage(8, 8, QImage::Format_RGB32).save(&b, "jpg");
        // The frame header claims 65000 x 65000 pixels.
        const qsizetype sof = jpg.indexOf("\xFF\xC0");
        QVERIFY(sof > 0);
        // After the two marker bytes come a two-byte length and a one-byte precision, so the
        // height is at offset 5 and the width at 7. Both are stored high byte first: 65000 is FD
        // E8.
        for (qsizetype at : {sof + 5, sof + 7}) {
            jpg[at] = char(65000 >> 8);
            jpg[at + 1] = char(65000 & 0xFF);
        }
        path = saveBytes(prefix, jpg, QStringLiteral("absurd.jpg"));
    } else if (content.startsWith('/')) {
        path = content;
    } else if (!content.isEmpty()) {
        path = saveBytes(prefix, content, QStringLiteral("junk.gif"));
    }
    Outputs out;
    // One text and one coordinate are put in beforehand, so that clearing the arrays on failure
    // would show as well as appending to them.
    out.texts = {"kept"};
    out.x2 = {5};
    QCOMPARE(out.decode(path), status);
    QCOMPARE(out.count, -99);
    QCOMPARE(out.texts, std::vector<GbkText>{"kept"});
    QCOMPARE(out.x2, Ints{5});
    for (const Ints* a : out.arrays())
        if (a != &out.x2)
            QVERIFY(a->empty());
}

void TestDecode::lockedFile()
{
    TestPrefix prefix;
    prefix.installDecoderLibrary();
    const GbkText path = save(prefix, symbolImage("busy", 1), QStringLiteral("busy.bmp"));
    Outputs out;
    {
        // The lock must belong to another process, because a POSIX record lock never conflicts
        // with its own process. The end of the block releases it, and the same file must then
        // decode.
        FileLocker locker(platform::hostPath(path), FileLocker::RecordLock);
        // Without the lock in place the status below would prove nothing.
        QVERIFY(locker.locked());
        QCOMPARE(out.decode(path), 5);
        QCOMPARE(out.count, -99);
        QVERIFY(out.texts.empty());
    }
    QCOMPARE(out.decode(path), 0);
}

void TestDecode::prefilledArraysKept()
{
    TestPrefix prefix;
    prefix.installDecoderLibrary();
    const GbkText path = save(prefix, symbolImage("more", 2, 4, 4), QStringLiteral("more.bmp"));
    Outputs out;
    // The arrays start with different lengths on purpose: each must grow by one at its own end,
    // not at a common index. The count is replaced instead, from 41 to 1.
    out.texts = {"a", "b"};
    out.levels = {9};
    out.versions = {8, 8};
    out.count = 41;
    out.x0 = {1};
    out.y3 = {2, 3, 4};
    QCOMPARE(out.decode(path), 0);
    QCOMPARE(out.count, 1);
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    QCOMPARE(out.texts, (std::vector<GbkText>{"a", "b", "more"}));
    QCOMPARE(out.levels, (Ints{9, 2}));
    QCOMPARE(out.versions, (Ints{8, 8, 4}));
    QCOMPARE(out.x0.size(), size_t(2));
    QCOMPARE(out.x0[0], 1);
    QCOMPARE(out.y3.size(), size_t(4));
    QCOMPARE(out.y3[2], 4);
}

// One array is passed for both the x and the y of point 1. The values must then alternate x, y
// symbol by symbol, which holds only if the package appends per symbol and not array by array.
void TestDecode::sharedArrayForPoint1()
{
    TestPrefix prefix;
    prefix.installDecoderLibrary();
    const QImage left = symbolImage("one", 0, 1, 6);
    QImage both(left.width() * 2 + 40, left.height(), QImage::Format_RGB32);
    both.fill(Qt::white);
    {
        QPainter p(&both);
        p.drawImage(0, 0, left);
        p.drawImage(left.width() + 40, 0, symbolImage("two", 0, 1, 6));
    }
    const GbkText path = save(prefix, both, QStringLiteral("shared.bmp"));
    Outputs separate;
    // Decoded first with separate arrays as the reference. The comparison relies on both calls
    // giving the symbols in the same order.
    QCOMPARE(separate.decode(path), 0);
    std::vector<GbkText> texts;
    Ints levels, versions, x0, y0, point1, x3, y3, x2, y2;
    int32_t count = 0;
    QCOMPARE(开始解码二维码(path, texts, levels, versions, count, x0, y0, point1, point1, x3, y3, x2, y2), 0);
    QCOMPARE(count, 2);
    QCOMPARE(texts, separate.texts);
    QCOMPARE(point1, (Ints{separate.x1[0], separate.y1[0], separate.x1[1], separate.y1[1]}));
    QCOMPARE(x2, separate.x2);
}

void TestDecode::dataTexts_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("text");
    // The length 12 counts the zero byte; the text ends before it although the symbol holds the
    // rest.
    QTest::newRow("zero byte") << QByteArray("before\0after", 12) << QByteArray("before");
    QTest::newRow("chinese UTF-8") << QByteArray("二维码 Tessaron") << platform::fromUnicode(QStringLiteral("二维码 Tessaron"));
    // The text is kept up to the first invalid byte, and the valid rest after it is lost.
    QTest::newRow("not UTF-8") << QByteArray("ok\xFF\xFE rest") << QByteArray("ok");
    QTest::newRow("not in GBK") << QByteArray("ab한cd") << QByteArray("ab");
}

void TestDecode::dataTexts()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, text);
    TestPrefix prefix;
    prefix.installDecoderLibrary();
    const GbkText path = save(prefix, symbolImage(data, 1, 0, 4), QStringLiteral("data.jpg"), "jpg");
    Outputs out;
    QCOMPARE(out.decode(path), 0);
    QCOMPARE(out.texts, std::vector<GbkText>{text});
    QCOMPARE(out.texts[0].constData()[text.size()], '\0');
}

void TestDecode::hostPathAccepted()
{
    TestPrefix prefix;
    prefix.installDecoderLibrary();
    // An absolute host path without a drive letter. The Chinese name also has to survive the way
    // through GBK and back to the file system.
    const QString host = prefix.root() + QStringLiteral("/拖入的图片.tif");
    QVERIFY(saveImage(symbolImage("dropped", 1), host, "tif"));
    Outputs out;
    QCOMPARE(out.decode(platform::fromUnicode(host)), 0);
    QCOMPARE(out.texts, std::vector<GbkText>{"dropped"});
}

QTEST_MAIN(TestDecode)
#include "test_decode.moc"
