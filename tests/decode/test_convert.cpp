// The code-page conversions and the data text conversion of decoded symbols.
#include "decode/convert.h"
#include "platform/text.h"

#include <QtTest>

using namespace platform;

namespace {

// Writes the low byte of each unit first whatever the host's byte order: U+4E8C becomes 8C 4E. A
// character outside the BMP gives four bytes, one pair per surrogate.
QByteArray utf16le(const QString& s)
{
    QByteArray b;
    for (QChar c : s) {
        b.append(char(c.unicode() & 0xFF));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

QByteArray gbk(const char* utf8) { return fromUnicode(QString::fromUtf8(utf8)); }

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which Qt Test then runs
// once per row.
class TestConvert : public QObject {
    Q_OBJECT
private slots:
    void multiByteToWideChar_data();
    void multiByteToWideChar();
    void wideCharToMultiByte_data();
    void wideCharToMultiByte();
    void bufferTooSmallWritesNothing();
    void utf8ToGbk_data();
    void utf8ToGbk();
    void utf16ToGbk_data();
    void utf16ToGbk();
    void utf8ToUtf16();
};

void TestConvert::multiByteToWideChar_data()
{
    QTest::addColumn<unsigned>("codePage");
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("ascii") << CP_UTF8_ << QByteArray("abc") << QStringLiteral("abc");
    QTest::newRow("chinese") << CP_UTF8_ << QByteArray("二维码") << QStringLiteral("二维码");
    // The four bytes are U+1F600, a surrogate pair in UTF-16, so the expected length is 3 units
    // and not 2.
    QTest::newRow("astral") << CP_UTF8_ << QByteArray("a\xF0\x9F\x98\x80") << QString::fromUtf8("a\xF0\x9F\x98\x80");
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xFF escape.
    QTest::newRow("invalid byte") << CP_UTF8_ << QByteArray("a\xFF" "b") << QStringLiteral("a\uFFFDb");
    // C0 can start no valid sequence and AF is then a stray continuation byte, so each gives its
    // own U+FFFD.
    QTest::newRow("overlong") << CP_UTF8_ << QByteArray("a\xC0\xAF" "b") << QStringLiteral("a\uFFFD\uFFFDb");
    // These bytes would spell U+D800, which UTF-8 forbids; each of the three is replaced by
    // itself.
    QTest::newRow("surrogate") << CP_UTF8_ << QByteArray("\xED\xA0\x80") << QStringLiteral("\uFFFD\uFFFD\uFFFD");
    // E4 BD begins a three-byte character. The cut sequence counts as one replacement per byte,
    // not one for the whole.
    QTest::newRow("cut at end") << CP_UTF8_ << QByteArray("ab\xE4\xBD") << QStringLiteral("ab\uFFFD\uFFFD");
    // The length 3 is given because a constructor that looks for the terminator would stop at the
    // zero.
    QTest::newRow("zero kept") << CP_UTF8_ << QByteArray("a\0b", 3) << QString::fromUtf16(u"a\0b", 3);
    // The single byte 80 is the euro sign here, so seven bytes give four characters.
    QTest::newRow("gbk") << CP_GBK << QByteArray("\xB6\xFE\xCE\xAC\xC2\xEB\x80") << QStringLiteral("二维码€");
    QTest::newRow("empty") << CP_UTF8_ << QByteArray() << QString();
}

void TestConvert::multiByteToWideChar()
{
    QFETCH(unsigned, codePage);
    QFETCH(QByteArray, in);
    QFETCH(QString, out);
    // A null buffer of size 0 only asks for the length, which the second call must then fill
    // exactly.
    const int n = MultiByteToWideChar(codePage, 0, in.constData(), int(in.size()), nullptr, 0);
    QCOMPARE(n, int(out.size()));
    // One unit more than needed: the '#' at index n must survive, or the conversion wrote past its
    // buffer.
    std::u16string buf(size_t(n) + 1, u'#');
    QCOMPARE(MultiByteToWideChar(codePage, 0, in.constData(), int(in.size()), buf.data(), n), n);
    QCOMPARE(QString::fromStdU16String(buf.substr(0, size_t(n))), out);
    QCOMPARE(buf[size_t(n)], u'#');
}

void TestConvert::wideCharToMultiByte_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QByteArray>("defaultChar");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("chinese") << QStringLiteral("二维码") << QByteArray("") << QByteArray("\xB6\xFE\xCE\xAC\xC2\xEB");
    QTest::newRow("euro") << QStringLiteral("€") << QByteArray("") << QByteArray("\x80");
    // An empty default string still has its terminator as first byte, and that zero stands in for
    // the character.
    QTest::newRow("hangul to zero") << QStringLiteral("a한b") << QByteArray("") << QByteArray("a\0b", 3);
    QTest::newRow("hangul to ?") << QStringLiteral("a한b") << QByteArray("?") << QByteArray("a?b");
    // The surrogate pair is replaced once: four units in, three bytes out.
    QTest::newRow("astral is one character") << QString::fromUtf8("a\xF0\x9F\x98\x80" "b") << QByteArray("?")
                                             << QByteArray("a?b");
    // D800 is followed by b, which is no low surrogate, so only the first unit is replaced and b
    // stays.
    QTest::newRow("lone surrogate") << QString::fromUtf16(u"a\xD800" "b", 3) << QByteArray("?") << QByteArray("a?b");
    QTest::newRow("replacement char") << QStringLiteral("\uFFFD") << QByteArray("") << QByteArray(1, '\0');
}

void TestConvert::wideCharToMultiByte()
{
    QFETCH(QString, in);
    QFETCH(QByteArray, defaultChar);
    QFETCH(QByteArray, out);
    const auto* units = reinterpret_cast<const char16_t*>(in.utf16());
    const int n = WideCharToMultiByte(CP_GBK, 0, units, int(in.size()), nullptr, 0, defaultChar.constData());
    QCOMPARE(n, int(out.size()));
    QByteArray buf(n + 1, '#');
    QCOMPARE(WideCharToMultiByte(CP_GBK, 0, units, int(in.size()), buf.data(), n, defaultChar.constData()), n);
    QCOMPARE(buf.left(n), out);
    QCOMPARE(buf[n], '#');
}

void TestConvert::bufferTooSmallWritesNothing()
{
    std::u16string units(2, u'#');
    QCOMPARE(MultiByteToWideChar(CP_UTF8_, 0, "abc", 3, units.data(), 2), 0);
    QCOMPARE(units, std::u16string(u"##"));
    char bytes[3] = {'#', '#', '#'};
    // The text needs four bytes and has three. The first character alone would fit, yet nothing of
    // it may be written.
    QCOMPARE(WideCharToMultiByte(CP_GBK, 0, u"二维", 2, bytes, 3, ""), 0);
    QCOMPARE(QByteArray(bytes, 3), QByteArray("###"));
}

void TestConvert::utf8ToGbk_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("abc") << QByteArray("abc") << QByteArray("abc");
    QTest::newRow("chinese, two bytes each") << QByteArray("二维码") << QByteArray("\xB6\xFE\xCE\xAC\xC2\xEB");
    // The text ends before the first character GBK lacks. No substitute is written, and the
    // encodable character after it is dropped too.
    QTest::newRow("third character not in GBK") << QByteArray("二维한码") << gbk("二维");
    QTest::newRow("astral third character") << QByteArray("ab\xF0\x9F\x98\x80" "cd") << QByteArray("ab");
    QTest::newRow("invalid UTF-8 ends the text") << QByteArray("ab\xFF" "cd") << QByteArray("ab");
    QTest::newRow("zero byte ends the text") << QByteArray("ab\0cd", 5) << QByteArray("ab");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestConvert::utf8ToGbk()
{
    QFETCH(QByteArray, in);
    QFETCH(QByteArray, out);
    const GbkText t = ConvertUtf8ToGbk(in);
    QCOMPARE(t, out);
    // The byte just past the text must be zero, so that it can be read as a C string.
    QCOMPARE(t.constData()[t.size()], '\0');
}

void TestConvert::utf16ToGbk_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("abc") << utf16le(QStringLiteral("abc")) << QByteArray("abc");
    // Five bytes are two whole units and a half one; the half adds nothing.
    QTest::newRow("odd last byte ignored") << utf16le(QStringLiteral("二维")) + 'x' << gbk("二维");
    QTest::newRow("single byte") << QByteArray("a") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestConvert::utf16ToGbk()
{
    QFETCH(QByteArray, in);
    QFETCH(QByteArray, out);
    QCOMPARE(ConvertUtf16ToGbk(in), out);
}

void TestConvert::utf8ToUtf16()
{
    // E7 A0 81 is U+7801, stored low byte first as 01 78.
    QCOMPARE(ConvertUtf8ToUtf16("a\xE7\xA0\x81"), QByteArray("a\0\x01\x78", 4));
    // A bad byte becomes U+FFFD here, while ConvertUtf8ToGbk ends the text at it.
    QCOMPARE(ConvertUtf8ToUtf16("a\xFF"), QByteArray("a\0\xFD\xFF", 4));
    QCOMPARE(ConvertUtf8ToUtf16(QByteArray()), QByteArray());
}

QTEST_GUILESS_MAIN(TestConvert)
#include "test_convert.moc"
