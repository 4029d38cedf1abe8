#include "reader.h"
#include "jpegluma.h"

#include "platform/image.h"

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <utility>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quelt {
namespace {

// The largest picture accepted, in bytes of 32-bit pixels; a file larger than
// that holds no acceptable picture either.
constexpr qint64 MaxPictureBytes = qint64(platform::ImageAllocationLimitMiB) * 1024 * 1024;

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { if (fd_ >= 0) ::close(fd_); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
private:
    int fd_;
};

// Reads to the end; the buffer grows by doubling but never past the cap, so that
// an endless source costs no more than the cap.
int32_t readAll(int fd, qint64 sizeHint, QByteArray& bytes)
{
    bytes.reserve(std::clamp<qint64>(sizeHint, 1 << 16, MaxPictureBytes));
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0)
            return 0;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno == ENOMEM ? FileOutOfMemory : FileReadError;
        }
        if (bytes.size() + n > MaxPictureBytes)
            return FileOutOfMemory;
        if (bytes.size() + n > bytes.capacity())
            bytes.reserve(std::min<qint64>(2 * bytes.capacity(), MaxPictureBytes));
        bytes.append(buf, n);
    }
}

quint32 littleEndian(const QByteArray& bytes, int at, int size)
{
    quint32 v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | uchar(bytes[at + i]);
    return v;
}

// The size a BMP header claims (Qt's reader calls sizes past 16384 invalid
// instead of too large); invalid when the bytes hold no BMP header.
QSize bmpHeaderSize(const QByteArray& bytes)
{
    if (bytes.size() < 26 || !bytes.startsWith("BM"))
        return {};
    const quint32 headerSize = littleEndian(bytes, 14, 4);
    if (headerSize == 12)  // OS/2 core header: 16-bit sides
        return QSize(int(littleEndian(bytes, 18, 2)), int(littleEndian(bytes, 20, 2)));
    // Only the header sizes BMP files have: anything else is no BMP header at all.
    static constexpr quint32 headerSizes[] = {16, 40, 52, 56, 64, 108, 124};
    if (std::find(std::begin(headerSizes), std::end(headerSizes), headerSize) == std::end(headerSizes))
        return {};
    // The height is negative for rows stored top-down.
    const qint64 w = qint32(littleEndian(bytes, 18, 4)), h = std::abs(qint64(qint32(littleEndian(bytes, 22, 4))));
    if (w <= 0 || h == 0 || h > INT_MAX)
        return {};
    return QSize(int(w), int(h));
}

bool tooLarge(QSize size)
{
    // Pixels, not bytes: two 31-bit sides multiply within 64 bits, four bytes each do not.
    return size.isValid() && qint64(size.width()) * size.height() > MaxPictureBytes / 4;
}

// The picture in bytes, read once: a reader whose read failed is never asked
// again (Qt's TIFF handler would reuse a closed libtiff handle). Only the kinds
// of picture the programs take are asked whether the content is theirs, so
// that PNG and every other kind Qt reads is no picture here, whatever the
// file's name (and the other image plugins are never loaded).
int32_t readPicture(QByteArray& bytes, QImage& image)
{
    if (tooLarge(bmpHeaderSize(bytes)))
        return FileOutOfMemory;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    for (const char* kind : {"bmp", "gif", "jpeg", "tiff"}) {
        buffer.seek(0);
        QImageReader reader(&buffer, kind);
        reader.setAutoDetectImageFormat(false);
        reader.setAllocationLimit(platform::ImageAllocationLimitMiB);
        if (!reader.canRead())
            continue;
        // The size in the header decides before any pixel is decoded.
        if (tooLarge(reader.size()))
            return FileOutOfMemory;
        if (std::strcmp(kind, "jpeg") == 0) {
            switch (readJpegLuma(bytes, image)) {
            case LumaRead::Read: return 0;
            case LumaRead::Failed: return FileNotPicture;
            case LumaRead::OtherColours: break;  // Qt's reader turns them into RGB
            }
        }
        image = reader.read();
        return image.isNull() ? FileNotPicture : 0;
    }
    return FileNotPicture;
}

int levelCode(const std::string& ecLevel)
{
    static const char* const names[] = {"L", "M", "Q", "H"};
    for (int i = 0; i < 4; ++i)
        if (ecLevel == names[i])
            return i;
    return -1;
}

// Corners come back into the original picture through toOriginal.
std::vector<Symbol> read(const QImage& gray, ZXing::Binarizer binarizer, const QTransform& toOriginal)
{
    std::vector<Symbol> symbols;
    if (gray.isNull())
        return symbols;
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode)
        .setTryHarder(true)
        .setTryRotate(false)  // the QR detector finds any orientation by itself
        .setTryDownscale(true)
        .setBinarizer(binarizer)
        .setMaxNumberOfSymbols(255);
    for (const ZXing::Result& r : ZXing::ReadBarcodes(view, hints)) {
        if (!r.isValid() || r.format() != ZXing::BarcodeFormat::QRCode)
            continue;
        Symbol s;
        s.level = levelCode(r.ecLevel());
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        // The data codewords of the symbol; with the level they give the version.
        s.version = versionFromDataCodewords(int(r.rawBytes().size()), s.level);
#pragma GCC diagnostic pop
        if (s.level < 0 || s.version == 0)
            continue;
        s.data.assign(r.bytes().begin(), r.bytes().end());
        const ZXing::Position& p = r.position();
        // A mirrored view turns the corners' winding: points 1 and 3 change
        // places so that they run as the picture itself shows them.
        const bool reversed = toOriginal.determinant() < 0;
        for (int i = 0; i < 4; ++i) {
            const int k = reversed && i % 2 ? 4 - i : i;
            const QPointF c = toOriginal.map(QPointF(p[k].x, p[k].y));
            s.corners[2 * i] = int32_t(std::lround(c.x()));
            s.corners[2 * i + 1] = int32_t(std::lround(c.y()));
        }
        symbols.push_back(std::move(s));
    }
    return symbols;
}

// A grey picture of the given size; a failed allocation is a shortage, not a
// picture without lines.
QImage grayCanvas(QSize size)
{
    QImage out(size, QImage::Format_Grayscale8);
    if (out.isNull() && !size.isEmpty())
        throw std::bad_alloc();
    return out;
}

// A picture made from a source: null only when memory ran short.
QImage madeFrom(QImage made, const QImage& source)
{
    if (made.isNull() && !source.isNull())
        throw std::bad_alloc();
    return made;
}

QImage inverted(const QImage& gray)
{
    QImage out = madeFrom(gray.copy(), gray);
    out.invertPixels();
    return out;
}

// Maps the 1st..99th percentile of the grey levels onto 0..255.
QImage stretched(const QImage& gray)
{
    const int w = gray.width(), h = gray.height();
    std::array<qint64, 256> histogram{};
    for (int y = 0; y < h; ++y) {
        const uchar* line = gray.constScanLine(y);
        for (int x = 0; x < w; ++x)
            ++histogram[line[x]];
    }
    const qint64 total = qint64(w) * h;
    int low = 0, high = 255;
    for (qint64 sum = 0; low < 255 && (sum += histogram[low]) <= total / 100;)
        ++low;
    for (qint64 sum = 0; high > 0 && (sum += histogram[high]) <= total / 100;)
        --high;
    if (high - low < 2)
        return {};
    std::array<uchar, 256> lut;
    for (int v = 0; v < 256; ++v)
        lut[v] = uchar(std::clamp((v - low) * 255 / (high - low), 0, 255));
    QImage out = grayCanvas(gray.size());
    for (int y = 0; y < h; ++y) {
        const uchar* in = gray.constScanLine(y);
        uchar* o = out.scanLine(y);
        for (int x = 0; x < w; ++x)
            o[x] = lut[in[x]];
    }
    return out;
}

// Separable box blur of the given radius.
QImage blurred(const QImage& gray, int radius)
{
    const int w = gray.width(), h = gray.height(), n = 2 * radius + 1;
    // A window's sum over n as a multiplication, which costs a fraction of a
    // division: exact for sums of up to 255 * n while n is at most 256.
    Q_ASSERT(n <= 256);
    const uint64_t reciprocal = ((uint64_t(1) << 24) + n - 1) / n;
    const auto mean = [reciprocal](int sum) { return uchar((uint64_t(sum) * reciprocal) >> 24); };
    QImage tmp = grayCanvas(gray.size());
    for (int y = 0; y < h; ++y) {
        const uchar* in = gray.constScanLine(y);
        uchar* o = tmp.scanLine(y);
        int sum = 0;
        for (int i = -radius - 1; i < radius; ++i)
            sum += in[std::clamp(i, 0, w - 1)];
        for (int x = 0; x < w; ++x) {
            sum += in[std::min(x + radius, w - 1)] - in[std::max(x - radius - 1, 0)];
            o[x] = mean(sum);
        }
    }
    QImage out = grayCanvas(gray.size());
    std::vector<int> sums(w, 0);
    auto row = [&](int y) { return tmp.constScanLine(std::clamp(y, 0, h - 1)); };
    for (int i = -radius - 1; i < radius; ++i) {
        const uchar* r = row(i);
        for (int x = 0; x < w; ++x)
            sums[x] += r[x];
    }
    for (int y = 0; y < h; ++y) {
        const uchar* add = row(y + radius);
        const uchar* sub = row(y - radius - 1);
        uchar* o = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            sums[x] += add[x] - sub[x];
            o[x] = mean(sums[x]);
        }
    }
    return out;
}

// Unsharp mask: the difference from a blurred copy, amplified.
QImage sharpened(const QImage& gray, int radius, int percent)
{
    const int w = gray.width(), h = gray.height();
    const QImage soft = blurred(gray, radius);
    QImage out = grayCanvas(gray.size());
    for (int y = 0; y < h; ++y) {
        const uchar* in = gray.constScanLine(y);
        const uchar* s = soft.constScanLine(y);
        uchar* o = out.scanLine(y);
        for (int x = 0; x < w; ++x)
            o[x] = uchar(std::clamp(in[x] + (in[x] - s[x]) * percent / 100, 0, 255));
    }
    return out;
}

// Passes after the first look at no more pixels than this: a larger picture is
// reduced first, so that they cost the same on any larger picture (on a 12 MP
// one about as much as the first pass) whatever it claims.
constexpr qint64 MaxPassPixels = 1'500'000;
// Enlargement is for tiny pictures only.
constexpr qint64 MaxEnlargedPixels = 2'000'000;
// A view whose shorter side is below this cannot hold a symbol of 21 modules.
constexpr int MinSymbolSide = 21;

// The picture reduced by factor (1 or more, not necessarily whole), each pixel
// the mean of the block of whole pixels from factor * x to factor * (x + 1);
// null when the result could not hold a symbol.
QImage reduced(const QImage& gray, double factor)
{
    const int w = int(gray.width() / factor), h = int(gray.height() / factor);
    if (w < MinSymbolSide || h < MinSymbolSide)
        return {};
    const auto starts = [factor](int n, int limit) {
        std::vector<int> at(size_t(n) + 1);
        for (int i = 0; i <= n; ++i)
            at[size_t(i)] = std::min(int(i * factor), limit);
        return at;
    };
    const std::vector<int> xs = starts(w, gray.width()), ys = starts(h, gray.height());
    QImage out = grayCanvas(QSize(w, h));
    std::vector<int> sums(size_t(w), 0);
    for (int y = 0; y < h; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int sy = ys[size_t(y)]; sy < ys[size_t(y) + 1]; ++sy) {
            const uchar* in = gray.constScanLine(sy);
            for (int x = 0; x < w; ++x)
                for (int sx = xs[size_t(x)]; sx < xs[size_t(x) + 1]; ++sx)
                    sums[size_t(x)] += in[sx];
        }
        const int rows = ys[size_t(y) + 1] - ys[size_t(y)];
        uchar* o = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const int area = rows * (xs[size_t(x) + 1] - xs[size_t(x)]);
            o[x] = uchar((sums[size_t(x)] + area / 2) / area);
        }
    }
    return out;
}

// The picture turned about its centre on a mid-grey ground, at a scale that
// keeps the canvas within twice the picture's pixels (a long thin picture
// would need a canvas of about its longer side squared); toOriginal maps back.
QImage rotated(const QImage& gray, double degrees, QTransform& toOriginal)
{
    if (gray.isNull())
        return {};
    const QTransform turn = QTransform().rotate(degrees);
    const QRectF box = turn.mapRect(QRectF(gray.rect()));
    const double pixels = double(gray.width()) * gray.height();
    const double limit = 2 * std::min(pixels, double(MaxPassPixels));
    const double scale = std::min(1.0, std::sqrt(limit / (box.width() * box.height())));
    if (std::min(gray.width(), gray.height()) * scale < MinSymbolSide)
        return {};
    const QTransform t = turn * QTransform::fromScale(scale, scale)
                         * QTransform::fromTranslate(-box.left() * scale, -box.top() * scale);
    const QSize size(int(std::ceil(box.width() * scale)), int(std::ceil(box.height() * scale)));
    QImage canvas = grayCanvas(size);
    toOriginal = t.inverted();
    // Each canvas pixel's centre sampled in the picture, bilinear; the mapping
    // spelt out as QTransform::map computes it, and no call to floor or lround
    // per pixel (together they cost more than the reading of the canvas).
    const int w = gray.width(), h = gray.height();
    const double m11 = toOriginal.m11(), m12 = toOriginal.m12(), m21 = toOriginal.m21(), m22 = toOriginal.m22();
    const double dx = toOriginal.dx(), dy = toOriginal.dy();
    const uchar* bits = gray.constBits();
    const qsizetype stride = gray.bytesPerLine();
    for (int y = 0; y < size.height(); ++y) {
        uchar* o = canvas.scanLine(y);
        const double rowX = m21 * (y + 0.5), rowY = m22 * (y + 0.5);
        for (int x = 0; x < size.width(); ++x) {
            const double px = m11 * (x + 0.5) + rowX + dx - 0.5, py = m12 * (x + 0.5) + rowY + dy - 0.5;
            if (!(px >= 0 && py >= 0 && px < w - 1 && py < h - 1)) {
                o[x] = 128;
                continue;
            }
            // Not negative here: truncation is the floor.
            const int x0 = int(px), y0 = int(py);
            const double ax = px - x0, ay = py - y0;
            const uchar* a = bits + y0 * stride;
            const uchar* b = a + stride;
            const double top = a[x0] + (a[x0 + 1] - a[x0]) * ax, bottom = b[x0] + (b[x0 + 1] - b[x0]) * ax;
            o[x] = uchar(top + (bottom - top) * ay + 0.5);
        }
    }
    return canvas;
}

// Each pixel against its neighbourhood: the difference from the local mean in
// units of the local mean deviation, so that shadows and highlights level out.
QImage localContrast(const QImage& gray, int radius)
{
    const int w = gray.width(), h = gray.height();
    const QImage mean = blurred(gray, radius);
    QImage deviation = grayCanvas(gray.size());
    for (int y = 0; y < h; ++y) {
        const uchar* in = gray.constScanLine(y);
        const uchar* m = mean.constScanLine(y);
        uchar* d = deviation.scanLine(y);
        for (int x = 0; x < w; ++x)
            d[x] = uchar(std::abs(in[x] - m[x]));
    }
    deviation = blurred(deviation, radius);
    // The division by the deviation (4 at least) as a multiplication by its
    // reciprocal: exact for differences of up to 255 * 64 either way.
    std::array<uint64_t, 256> reciprocal;
    for (int v = 0; v < 256; ++v)
        reciprocal[size_t(v)] = ((uint64_t(1) << 24) + std::max(v, 4) - 1) / std::max(v, 4);
    QImage out = grayCanvas(gray.size());
    for (int y = 0; y < h; ++y) {
        const uchar* in = gray.constScanLine(y);
        const uchar* m = mean.constScanLine(y);
        const uchar* d = deviation.constScanLine(y);
        uchar* o = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const int difference = (in[x] - m[x]) * 64;
            const int units = int((uint64_t(std::abs(difference)) * reciprocal[d[x]]) >> 24);
            o[x] = uchar(std::clamp(128 + (difference < 0 ? -units : units), 0, 255));
        }
    }
    return out;
}

// Enlarged by factor for pictures of 1 to 2 pixels per module; nothing for larger ones.
std::vector<Symbol> readEnlarged(const QImage& gray, int factor, const QTransform& toOriginal)
{
    if (qint64(gray.width()) * gray.height() * factor * factor > MaxEnlargedPixels)
        return {};
    const QImage big = madeFrom(gray.scaled(gray.size() * factor, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), gray);
    return read(big, ZXing::Binarizer::LocalAverage, QTransform::fromScale(1.0 / factor, 1.0 / factor) * toOriginal);
}

std::vector<Symbol> runPass(const QImage& gray, Pass pass, const QTransform& toOriginal)
{
    using ZXing::Binarizer;
    if (gray.isNull())
        return {};
    switch (pass) {
    case Pass::Plain: return read(gray, Binarizer::LocalAverage, toOriginal);
    case Pass::Mirrored:
        return read(madeFrom(gray.mirrored(true, false), gray), Binarizer::LocalAverage,
                    QTransform(-1, 0, 0, 1, gray.width(), 0) * toOriginal);
    case Pass::Inverted: return read(inverted(gray), Binarizer::LocalAverage, toOriginal);
    case Pass::Stretched: return read(stretched(gray), Binarizer::LocalAverage, toOriginal);
    case Pass::Blurred: return read(blurred(gray, 1), Binarizer::LocalAverage, toOriginal);
    case Pass::Sharpened: return read(sharpened(gray, 3, 150), Binarizer::LocalAverage, toOriginal);
    case Pass::Double: return readEnlarged(gray, 2, toOriginal);
    case Pass::Triple: return readEnlarged(gray, 3, toOriginal);
    case Pass::Quadruple: return readEnlarged(gray, 4, toOriginal);
    case Pass::Rotated: {
        QTransform back;
        const QImage turned = rotated(gray, 45.0, back);
        return read(turned, Binarizer::LocalAverage, back * toOriginal);
    }
    case Pass::FixedThreshold: {
        const QImage s = stretched(gray);
        return read(s.isNull() ? gray : s, Binarizer::FixedThreshold, toOriginal);
    }
    case Pass::LocalContrast: return read(localContrast(gray, 12), Binarizer::LocalAverage, toOriginal);
    case Pass::GlobalHistogram: return read(gray, Binarizer::GlobalHistogram, toOriginal);
    case Pass::Half: return read(reduced(gray, 2), Binarizer::LocalAverage, QTransform::fromScale(2, 2) * toOriginal);
    }
    return {};
}

} // namespace

const char* passName(Pass pass)
{
    switch (pass) {
    case Pass::Plain: return "plain";
    case Pass::Mirrored: return "mirrored";
    case Pass::Inverted: return "inverted";
    case Pass::Stretched: return "stretched";
    case Pass::Blurred: return "blurred";
    case Pass::Sharpened: return "sharpened";
    case Pass::Double: return "double";
    case Pass::Triple: return "triple";
    case Pass::Quadruple: return "quadruple";
    case Pass::Rotated: return "rotated";
    case Pass::FixedThreshold: return "fixed-threshold";
    case Pass::LocalContrast: return "local-contrast";
    case Pass::GlobalHistogram: return "global-histogram";
    case Pass::Half: return "half";
    }
    return "";
}

QImage toGray(const QImage& image)
{
    if (image.format() == QImage::Format_Grayscale8 || image.isNull())
        return image;
    // ZXing's own weights, as it takes a colour picture: cheaper than Qt's
    // colour-managed conversion, which costs as much as the first pass.
    QImage out = grayCanvas(image.size());
    // 32-bit pixels as bytes in memory order (byte by byte the loop is several
    // times faster than through qRed and the like).
    constexpr ZXing::ImageFormat layout =
        Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? ZXing::ImageFormat::BGRX : ZXing::ImageFormat::XRGB;
    constexpr int r = ZXing::RedIndex(layout), g = ZXing::GreenIndex(layout), b = ZXing::BlueIndex(layout);
    const auto fromRgb = [&out](const QImage& rgb, int top) {
        const int w = rgb.width();
        for (int y = 0; y < rgb.height(); ++y) {
            const uchar* in = rgb.constScanLine(y);
            uchar* o = out.scanLine(top + y);
            for (int x = 0; x < w; ++x)
                o[x] = ZXing::RGBToLum(in[4 * x + r], in[4 * x + g], in[4 * x + b]);
        }
    };
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32) {
        fromRgb(image, 0);
        return out;
    }
    // Other formats by bands of 32-bit pixels, so that no second picture of
    // four bytes a pixel is made.
    constexpr int Band = 64;
    for (int top = 0; top < image.height(); top += Band) {
        const QImage part = madeFrom(image.copy(0, top, image.width(), std::min(Band, image.height() - top)), image);
        fromRgb(madeFrom(part.convertToFormat(QImage::Format_RGB32), part), top);
    }
    return out;
}

PassInput::PassInput(QImage gray) : gray_(std::move(gray)) {}

std::vector<Symbol> PassInput::decode(Pass pass)
{
    if (pass == Pass::Plain)
        return runPass(gray_, pass, {});
    if (factor_ == 0) {
        const double pixels = double(gray_.width()) * gray_.height();
        factor_ = std::max(1.0, std::sqrt(pixels / MaxPassPixels));
        reduced_ = factor_ > 1 ? reduced(gray_, factor_) : gray_;
    }
    return runPass(reduced_, pass, QTransform::fromScale(factor_, factor_));
}

std::vector<Symbol> decodePass(const QImage& gray, Pass pass)
{
    return PassInput(gray).decode(pass);
}

std::vector<Symbol> decodeImage(const QImage& image, Pass* foundBy)
{
    PassInput input(toGray(image));
    for (Pass pass : AllPasses) {
        std::vector<Symbol> symbols = input.decode(pass);
        if (!symbols.empty()) {
            if (foundBy)
                *foundBy = pass;
            return symbols;
        }
    }
    return {};
}

bool lockedByOtherProcess(int fd)
{
    // A record lock (POSIX or open-file-description) that forbids reading.
    struct flock query {};
    query.l_type = F_RDLCK;
    query.l_whence = SEEK_SET;
    query.l_start = 0;
    query.l_len = 0;
    if (::fcntl(fd, F_GETLK, &query) == 0 && query.l_type != F_UNLCK)
        return true;
    // A whole-file exclusive flock: a shared one cannot be had beside it. The
    // shared lock taken for the test is given back at once.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
        return errno == EWOULDBLOCK;
    ::flock(fd, LOCK_UN);
    return false;
}

int32_t readGray(const QString& hostFile, QImage& gray)
{
    QImage image;
    {
        // Non-blocking: opening a pipe without a writer must not wait for one.
        const Fd fd(::open(QFile::encodeName(hostFile).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        if (fd.get() < 0)
            return errno == ENOMEM ? FileOutOfMemory : FileMissing;
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0)
            return FileReadError;
        if (S_ISDIR(st.st_mode))
            return FileMissing;
        if (lockedByOtherProcess(fd.get()))
            return FileInUse;
        if (S_ISREG(st.st_mode) && st.st_size > MaxPictureBytes)
            return FileOutOfMemory;
        QByteArray bytes;
        if (const int32_t r = readAll(fd.get(), S_ISREG(st.st_mode) ? st.st_size : 0, bytes); r != 0)
            return r;
        if (const int32_t r = readPicture(bytes, image); r != 0)
            return r;
    }
    gray = toGray(std::exchange(image, QImage()));
    return 0;
}

int32_t decodeFile(const QString& hostFile, std::vector<Symbol>& symbols)
{
    symbols.clear();
    try {
        QImage gray;
        if (const int32_t r = readGray(hostFile, gray); r != 0)
            return r;
        symbols = decodeImage(gray);
        return int32_t(symbols.size());
    } catch (const std::bad_alloc&) {
        symbols.clear();
        return FileOutOfMemory;
    } catch (...) {
        symbols.clear();
        return FileOtherFailure;
    }
}

} // namespace quelt
