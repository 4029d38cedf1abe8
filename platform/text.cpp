#include "text.h"

#include <QStringDecoder>
#include <cerrno>
#include <cmath>
#include <iconv.h>
#include <vector>

namespace platform {
namespace {

const char* iconvName(unsigned codePage)
{
    switch (codePage) {
    case CP_GBK: return "CP936";
    case CP_UTF8_: return "UTF-8";
    default: return nullptr;
    }
}

class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() { if (ok()) iconv_close(cd_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }
private:
    iconv_t cd_;
};

// Converts with iconv; on an input sequence that cannot be converted calls
// onBad(inputPosition) which appends a substitute and returns how many input
// bytes to skip.
template <typename OnBad>
std::vector<char> convert(const char* to, const char* from, const char* in, size_t inLen, OnBad onBad)
{
    std::vector<char> out;
    Iconv cd(to, from);
    if (!cd.ok())
        return out;
    char buf[4096];
    size_t pos = 0;
    while (pos < inLen) {
        char* src = const_cast<char*>(in + pos);
        size_t srcLeft = inLen - pos;
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        size_t r = iconv(cd.get(), &src, &srcLeft, &dst, &dstLeft);
        out.insert(out.end(), buf, dst);
        pos = inLen - srcLeft;
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL (a truncated sequence at the end)
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
            pos += onBad(pos, out);
        }
    }
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    iconv(cd.get(), nullptr, nullptr, &dst, &dstLeft);
    out.insert(out.end(), buf, dst);
    return out;
}

} // namespace

int MultiByteToWideChar(unsigned codePage, unsigned /*flags*/, const char* in, int inLen,
                        char16_t* out, int outUnits)
{
    const char* name = iconvName(codePage);
    if (!name || !in || inLen <= 0)
        return 0;
    std::vector<char> bytes = convert("UTF-16LE", name, in, size_t(inLen),
        [](size_t, std::vector<char>& o) {
            o.push_back(char(0xFD));
            o.push_back(char(0xFF));
            return size_t(1);
        });
    const int units = int(bytes.size() / 2);
    if (!out || outUnits <= 0)
        return units;
    if (outUnits < units)
        return 0;
    for (int i = 0; i < units; ++i)
        out[i] = char16_t(uint8_t(bytes[2 * i]) | (uint8_t(bytes[2 * i + 1]) << 8));
    return units;
}

int WideCharToMultiByte(unsigned codePage, unsigned /*flags*/, const char16_t* in, int inUnits,
                        char* out, int outBytes, const char* defaultChar)
{
    const char* name = iconvName(codePage);
    if (!name || !in || inUnits <= 0)
        return 0;
    std::vector<char> le(size_t(inUnits) * 2);
    for (int i = 0; i < inUnits; ++i) {
        le[2 * i] = char(in[i] & 0xFF);
        le[2 * i + 1] = char(in[i] >> 8);
    }
    // The empty default text "" gives a zero byte.
    const char substitute = defaultChar ? defaultChar[0] : '?';
    std::vector<char> bytes = convert(name, "UTF-16LE", le.data(), le.size(),
        [&](size_t pos, std::vector<char>& o) {
            o.push_back(substitute);
            const size_t unit = pos / 2;
            // A valid surrogate pair that cannot be mapped counts as one character.
            if (unit + 1 < size_t(inUnits) && in[unit] >= 0xD800 && in[unit] < 0xDC00
                && in[unit + 1] >= 0xDC00 && in[unit + 1] < 0xE000)
                return size_t(4);
            return size_t(2 - pos % 2);
        });
    const int n = int(bytes.size());
    if (!out || outBytes <= 0)
        return n;
    if (outBytes < n)
        return 0;
    std::copy(bytes.begin(), bytes.end(), out);
    return n;
}

QString toUnicode(const GbkText& text)
{
    const GbkText t = untilZero(text);
    const int units = MultiByteToWideChar(CP_GBK, 0, t.constData(), int(t.size()), nullptr, 0);
    QString s(units, Qt::Uninitialized);
    MultiByteToWideChar(CP_GBK, 0, t.constData(), int(t.size()),
                        reinterpret_cast<char16_t*>(s.data()), units);
    return s;
}

GbkText fromUnicode(const QString& text, const char* defaultChar)
{
    const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
    const int n = WideCharToMultiByte(CP_GBK, 0, units, int(text.size()), nullptr, 0, defaultChar);
    GbkText out(n, '\0');
    WideCharToMultiByte(CP_GBK, 0, units, int(text.size()), out.data(), n, defaultChar);
    return out;
}

GbkText untilZero(const QByteArray& bytes)
{
    const qsizetype z = bytes.indexOf('\0');
    return z < 0 ? bytes : bytes.left(z);
}

GbkText numberToText(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QByteArray::number(qint64(value));
    return QByteArray::number(value, 'g', 15);
}

GbkText numberToText(qint64 value)
{
    return QByteArray::number(value);
}

double textToNumber(const GbkText& text)
{
    bool ok = false;
    const double v = untilZero(text).trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

GbkText rightText(const GbkText& text, int n)
{
    if (n <= 0)
        return {};
    return text.size() <= n ? text : text.right(n);
}

bool equalsIgnoreCase(const GbkText& a, const GbkText& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace platform
