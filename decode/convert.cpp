/*
 * Converts text between encodings with UTF-16 as the middle step, held as little-endian bytes in a
 * QByteArray. Each platform conversion is called twice, first to learn the length and then to fill
 * a buffer of that size.
 */
#include "convert.h"

#include <string>

GbkText ConvertUtf8ToGbk(const QByteArray& bytes)
{
    const QByteArray units = ConvertUtf8ToUtf16(bytes);
    return ConvertUtf16ToGbk(units);
}

QByteArray ConvertUtf8ToUtf16(const QByteArray& bytes)
{
    const int len = int(bytes.size());
    const int w = platform::MultiByteToWideChar(platform::CP_UTF8_, 0, bytes.constData(), len, nullptr, 0);
    std::u16string units(size_t(w), u'\0');
    platform::MultiByteToWideChar(platform::CP_UTF8_, 0, bytes.constData(), len, units.data(), w);
    QByteArray out(2 * qsizetype(w), '\0');
    for (int i = 0; i < w; ++i) {
        // Low byte first, whatever the machine's byte order: 0x4E2D is stored as 2D 4E.
        out[2 * i] = char(units[size_t(i)] & 0xFF);
        out[2 * i + 1] = char(units[size_t(i)] >> 8);
    }
    return out;
}

GbkText ConvertUtf16ToGbk(const QByteArray& bytes)
{
    const int n = int(bytes.size() / 2);
    std::u16string units(size_t(n), u'\0');
    // Without the uchar casts a low byte of 0x80 or more could be sign-extended and overwrite the
    // high byte.
    for (int i = 0; i < n; ++i)
        units[size_t(i)] = char16_t(uchar(bytes[2 * i]) | (uchar(bytes[2 * i + 1]) << 8));
    const int m = platform::WideCharToMultiByte(platform::CP_GBK, 0, units.data(), n, nullptr, 0, "");
    GbkText text(m, ' ');
    platform::WideCharToMultiByte(platform::CP_GBK, 0, units.data(), n, text.data(), m, "");
    return platform::untilZero(text);
}
