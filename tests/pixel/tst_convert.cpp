// What the converter makes of a module bitmap: the check picture, the SVG
// document byte for byte, and the default SVG name.
#include "pixel/convert.h"
#include "pixelsupport.h"
#include "platform/image.h"
#include "platform/text.h"
#include "testsupport.h"

#include <QRegularExpression>
#include <QtTest>

#include <qrcodegen.hpp>

using namespace tessaron::pixel;

namespace {

// A module bitmap as the check leaves it: one pixel a module, a white quiet zone of one.
platform::ImageObject moduleBitmap(const QByteArray& data, int version)
{
    platform::ImageObject o;
    // The margin of one puts the symbol's first module at pixel (1, 1), so the lowest square
    // coordinate in the SVG is 10 and not 0.
    o.setImage(testsupport::drawSymbol(testsupport::encodeSymbol(data, 1, version), 1, 1));
    return o;
}

int blackPixels(const platform::ImageObject& o)
{
    // The mask drops the alpha byte, so only pure black counts. The total is the number of SVG
    // elements the bitmap should give.
    int n = 0;
    for (int y = 0; y < o.height(); ++y)
        for (int x = 0; x < o.width(); ++x)
            n += (o.pixel(x, y) & 0xFFFFFF) == 0;
    return n;
}

QByteArrayList elementsOf(const QByteArray& doc)
{
    // Header and closing tag are cut off by length alone, so the caller has to know that the
    // document carries both. Splitting at the line feed leaves a carriage return on each element
    // and an empty piece at the end.
    QByteArray body = doc.mid(SvgHeader.size());
    body.chop(SvgClosing.size());
    QByteArrayList lines = body.split('\n');
    lines.removeLast();  // after the last CR LF
    return lines;
}

} // namespace

// Qt Test runs each private slot as a test and calls a slot whose name ends in _data first, to
// supply the rows for its namesake. Q_OBJECT in a source file is why the moc output is included at
// the end.
class TestConvert : public QObject {
    Q_OBJECT
private slots:
    void header();
    void elements_data();
    void elements();
    void document_data();
    void document();
    void squaresAndCirclesAlike();
    void defaultName_data();
    void defaultName();
    void checkImage();
    void symbolPixels_data();
    void symbolPixels();
};

void TestConvert::header()
{
    QCOMPARE(SvgHeader.size(), 227);
    const QByteArrayList lines = SvgHeader.split('\n');
    // Line lengths with both line-end bytes. They add up to 227, the size checked above, so
    // nothing follows the sixth line end. The fourth line, 2 bytes long, is a bare CR LF.
    const QList<int> bytes{39, 49, 53, 2, 47, 37};
    for (int i = 0; i < 6; ++i) {
        QVERIFY(lines[i].endsWith('\r'));
        QCOMPARE(int(lines[i].size()) + 1, bytes[i]);
    }
    QCOMPARE(lines[0], QByteArray("<?xml version=\"1.0\" standalone=\"no\"?>\r"));
    QCOMPARE(lines[1], QByteArray("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \r"));
    QCOMPARE(lines[2], QByteArray("\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\r"));
    QCOMPARE(lines[4], QByteArray("<svg width=\"100%\" height=\"100%\" version=\"1.1\"\r"));
    QCOMPARE(lines[5], QByteArray("xmlns=\"http://www.w3.org/2000/svg\">\r"));
    QCOMPARE(SvgClosing, QByteArray("</svg>"));
}

void TestConvert::elements_data()
{
    // A square's corner is at ten times the pixel position, and a circle's centre lies ten further
    // on: x = 65 gives 660 and y = 9 gives 100.
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("squares");
    QTest::addColumn<QByteArray>("element");
    QTest::newRow("square 1 1") << 1 << 1 << true
                                << QByteArray("<rect x=\"10\" y=\"10\" width=\"10\" height=\"10\" fill=\"black\"/>\r\n");
    QTest::newRow("square 25 3") << 25 << 3 << true
                                 << QByteArray("<rect x=\"250\" y=\"30\" width=\"10\" height=\"10\" fill=\"black\"/>\r\n");
    QTest::newRow("circle 1 1") << 1 << 1 << false << QByteArray("<circle cx=\"20\" cy=\"20\" r=\"5\" fill=\"black\"/>\r\n");
    QTest::newRow("circle 65 9") << 65 << 9 << false
                                 << QByteArray("<circle cx=\"660\" cy=\"100\" r=\"5\" fill=\"black\"/>\r\n");
}

void TestConvert::elements()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, squares);
    QFETCH(QByteArray, element);
    const QByteArray e = SvgElement(x, y, squares);
    QCOMPARE(e, element);
    // Apart from the digits of the two coordinates an element has a fixed length, 55 bytes for a
    // square and 42 for a circle, CR LF included. The square at 25, 3 has 3 + 2 digits and so 60
    // bytes.
    const int digits = int(QByteArray::number(squares ? 10 * x : 10 * x + 10).size()
                           + QByteArray::number(squares ? 10 * y : 10 * y + 10).size());
    QCOMPARE(int(e.size()), (squares ? 55 : 42) + digits);
}

void TestConvert::document_data()
{
    QTest::addColumn<bool>("squares");
    QTest::newRow("squares") << true;
    QTest::newRow("circles") << false;
}

void TestConvert::document()
{
    QFETCH(bool, squares);
    const platform::ImageObject bitmap = moduleBitmap("an SVG document", 2);  // 25 modules, 27 x 27
    QCOMPARE(bitmap.width(), 27);
    const QByteArray doc = SvgDocument(bitmap, squares);
    QVERIFY(doc.startsWith(SvgHeader));
    // The closing tag follows the last element's line end directly and has no line end of its own.
    // This check and the one before it make the cuts in elementsOf valid.
    QVERIFY(doc.endsWith("/>\r\n</svg>"));
    const QByteArrayList elements = elementsOf(doc);
    QCOMPARE(int(elements.size()), blackPixels(bitmap));
    // The symbol's top-left module comes first; every number lies on the grid of the symbol.
    QVERIFY(elements[0].startsWith(squares ? "<rect x=\"10\" y=\"10\" " : "<circle cx=\"20\" cy=\"20\" "));
    const QRegularExpression numbers(squares ? QStringLiteral("^<rect x=\"(\\d+)\" y=\"(\\d+)\" ")
                                             : QStringLiteral("^<circle cx=\"(\\d+)\" cy=\"(\\d+)\" "));
    // The 25 modules occupy pixels 1 to 25, so squares run from 10 to 250 and circle centres from
    // 20 to 260. A number outside that range would mean an element drawn for the quiet zone.
    const int low = squares ? 10 : 20, high = squares ? 250 : 260;
    for (const QByteArray& e : elements) {
        const QRegularExpressionMatch m = numbers.match(QString::fromLatin1(e));
        QVERIFY(m.hasMatch());
        for (int i : {1, 2}) {
            const int v = m.captured(i).toInt();
            QVERIFY(v >= low && v <= high && v % 10 == 0);
        }
    }
}

void TestConvert::squaresAndCirclesAlike()
{
    const platform::ImageObject bitmap = moduleBitmap("alike", 4);
    const QByteArrayList squares = elementsOf(SvgDocument(bitmap, true));
    const QByteArrayList circles = elementsOf(SvgDocument(bitmap, false));
    QCOMPARE(squares.size(), circles.size());
    const QRegularExpression rect(QStringLiteral("x=\"(\\d+)\" y=\"(\\d+)\""));
    const QRegularExpression circle(QStringLiteral("cx=\"(\\d+)\" cy=\"(\\d+)\""));
    // Elements are paired by index, so both shapes must list the modules in the same order, not
    // just in equal number. Each circle coordinate is the square's plus a whole module: 10 becomes
    // 20.
    for (qsizetype i = 0; i < squares.size(); ++i) {
        const auto s = rect.match(QString::fromLatin1(squares[i]));
        const auto c = circle.match(QString::fromLatin1(circles[i]));
        QCOMPARE(c.captured(1).toInt(), s.captured(1).toInt() + 10);
        QCOMPARE(c.captured(2).toInt(), s.captured(2).toInt() + 10);
    }
}

void TestConvert::defaultName_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("name");
    // The path is handled as code page bytes, while this source is UTF-8, so names with Chinese
    // characters are converted first.
    auto gbk = [](const char* utf8) { return platform::fromUnicode(QString::fromUtf8(utf8)); };
    QTest::newRow("program path") << QByteArray("C:\\pictures\\code.jpg") << QByteArray("code");
    QTest::newRow("host path") << QByteArray("/home/user/scan.BMP") << QByteArray("scan");
    QTest::newRow("initial") << gbk("\\Vembrix二维码图片转换.svg") << gbk("Vembrix二维码图片转换");
    QTest::newRow("screen capture") << QByteArray("/opt/run\\123456.jpg") << QByteArray("123456");
    QTest::newRow("no folder") << QByteArray("a.jpeg") << QByteArray("a.");  // four bytes, whatever they are
    QTest::newRow("four bytes") << QByteArray("C:\\.jpg") << QByteArray();
    // Only two bytes follow the separator, fewer than the four to be cut off, and the name comes
    // out empty.
    QTest::newRow("fewer") << QByteArray("C:\\ab") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
    // 0x5C is the second byte of this character, not a separator.
    QTest::newRow("two-byte character") << QByteArray("C:\\\x81\x5C" "ab.jpg") << QByteArray("\x81\x5C" "ab");
    // 0xFF stands for a character the code page cannot hold; it leads no pair.
    QTest::newRow("character without a code") << QByteArray("/home/\xFF/x.jpg") << QByteArray("x");
}

void TestConvert::defaultName()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, name);
    // The last two rows depend on where a byte pair starts. Taking 0x5C for a separator would
    // leave "ab", and taking 0xFF for a lead byte would swallow the slash after it and leave more
    // than "x".
    QCOMPARE(DefaultSvgName(path), name);
}

void TestConvert::checkImage()
{
    const platform::ImageObject bitmap = moduleBitmap("checked", 2);
    const platform::ImageObject check = CheckImageOf(bitmap);
    // 27 pixels, quiet zone included, at 20 to a side make 540.
    QCOMPARE(QSize(check.width(), check.height()), QSize(540, 540));
    // The points run along the outermost and innermost rows of the top margin, the outer left and
    // right columns, and row 520, where the bottom margin begins (26 x 20).
    for (int i = 0; i < 540; ++i)
        for (const QPoint p : {QPoint(i, 0), QPoint(i, 19), QPoint(0, i), QPoint(539, i), QPoint(i, 520)})
            QCOMPARE(check.pixel(p.x(), p.y()) & 0xFFFFFF, 0xFFFFFFu);  // the quiet zone, 20 pixels wide
    // Two opposite corners and an inner point of each 20 x 20 block must carry the colour of its
    // module, which shows a block shifted by even one pixel. Alpha is forced to opaque on the
    // expected side.
    for (int y = 0; y < 27; ++y)
        for (int x = 0; x < 27; ++x)
            for (const QPoint k : {QPoint(0, 0), QPoint(19, 19), QPoint(7, 13)})
                QCOMPARE(check.pixel(20 * x + k.x(), 20 * y + k.y()), bitmap.pixel(x, y) | 0xFF000000u);
    // Written as a 24-bit BMP.
    const QByteArray bmp = check.encode(platform::ImageBmp);
    // The bit count is a 16-bit little-endian number at offset 28 of a BMP: 14 bytes of file
    // header, then 14 into the info header.
    QCOMPARE(qFromLittleEndian<quint16>(bmp.constData() + 28), quint16(24));
}

void TestConvert::symbolPixels_data()
{
    // A 100-pixel symbol from (10, 20): its outer edges at 10 and 110 across,
    // 20 and 120 down, p0 and p2 at opposite corners as the picture is turned.
    QTest::addColumn<QPoint>("p0");
    QTest::addColumn<QPoint>("p2");
    QTest::newRow("upright") << QPoint(10, 20) << QPoint(110, 120);
    QTest::newRow("turned 90") << QPoint(110, 20) << QPoint(10, 120);
    QTest::newRow("turned 180") << QPoint(110, 120) << QPoint(10, 20);
    QTest::newRow("turned 270") << QPoint(10, 120) << QPoint(110, 20);
}

void TestConvert::symbolPixels()
{
    QFETCH(QPoint, p0);
    QFETCH(QPoint, p2);
    // All four turns must give the same rectangle, whichever corner comes first. The width is the
    // plain difference, 110 - 10 = 100; a QRect built from the two points would count both ends
    // and be 101 wide.
    QCOMPARE(SymbolPixels(p0, p2), QRect(10, 20, 100, 100));
}

QTEST_MAIN(TestConvert)
#include "tst_convert.moc"
