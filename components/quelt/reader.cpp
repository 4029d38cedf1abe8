#include "reader.h"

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
#include <cmath>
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

int32_t readAll(int fd, qint64 sizeHint, QByteArray& bytes)
{
    if (sizeHint > 0)
        bytes.reserve(sizeHint);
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
        bytes.append(buf, n);
    }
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
std::vector<Symbol> read(const QImage& gray, ZXing::Binarizer binarizer, const QTransform& toOriginal = {})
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
        for (int i = 0; i < 4; ++i) {
            const QPointF c = toOriginal.map(QPointF(p[i].x, p[i].y));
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
    std::array<qint64, 256> histogram{};
    for (int y = 0; y < gray.height(); ++y) {
        const uchar* line = gray.constScanLine(y);
        for (int x = 0; x < gray.width(); ++x)
            ++histogram[line[x]];
    }
    const qint64 total = qint64(gray.width()) * gray.height();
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
    for (int y = 0; y < gray.height(); ++y) {
        const uchar* in = gray.constScanLine(y);
        uchar* o = out.scanLine(y);
        for (int x = 0; x < gray.width(); ++x)
            o[x] = lut[in[x]];
    }
    return out;
}

// Separable box blur of the given radius.
QImage blurred(const QImage& gray, int radius)
{
    const int w = gray.width(), h = gray.height(), n = 2 * radius + 1;
    QImage tmp = grayCanvas(gray.size());
    for (int y = 0; y < h; ++y) {
        const uchar* in = gray.constScanLine(y);
        uchar* o = tmp.scanLine(y);
        int sum = 0;
        for (int i = -radius - 1; i < radius; ++i)
            sum += in[std::clamp(i, 0, w - 1)];
        for (int x = 0; x < w; ++x) {
            sum += in[std::min(x + radius, w - 1)] - in[std::max(x - radius - 1, 0)];
            o[x] = uchar(sum / n);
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
            o[x] = uchar(sums[x] / n);
        }
    }
    return out;
}

// Unsharp mask: the difference from a blurred copy, amplified.
QImage sharpened(const QImage& gray, int radius, int percent)
{
    const QImage soft = blurred(gray, radius);
    QImage out = grayCanvas(gray.size());
    for (int y = 0; y < gray.height(); ++y) {
        const uchar* in = gray.constScanLine(y);
        const uchar* s = soft.constScanLine(y);
        uchar* o = out.scanLine(y);
        for (int x = 0; x < gray.width(); ++x)
            o[x] = uchar(std::clamp(in[x] + (in[x] - s[x]) * percent / 100, 0, 255));
    }
    return out;
}

// The picture turned about its centre on a mid-grey ground; toOriginal maps back.
QImage rotated(const QImage& gray, double degrees, QTransform& toOriginal)
{
    // Nothing to turn (a strip too thin to halve): no canvas, and no shortage either.
    if (gray.isNull())
        return {};
    const QTransform turn = QTransform().rotate(degrees);
    const QRect box = turn.mapRect(QRectF(gray.rect())).toAlignedRect();
    const QTransform t = turn * QTransform::fromTranslate(-box.left(), -box.top());
    QImage canvas(box.size(), QImage::Format_RGB32);
    if (canvas.isNull())
        throw std::bad_alloc();
    canvas.fill(QColor(128, 128, 128));
    {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setTransform(t);
        p.drawImage(0, 0, gray);
    }
    toOriginal = t.inverted();
    return canvas.convertToFormat(QImage::Format_Grayscale8);
}

QImage half(const QImage& gray)
{
    const int w = gray.width() / 2, h = gray.height() / 2;
    if (w < 21 || h < 21)
        return {};
    QImage out = grayCanvas(QSize(w, h));
    for (int y = 0; y < h; ++y) {
        const uchar* a = gray.constScanLine(2 * y);
        const uchar* b = gray.constScanLine(2 * y + 1);
        uchar* o = out.scanLine(y);
        for (int x = 0; x < w; ++x)
            o[x] = uchar((a[2 * x] + a[2 * x + 1] + b[2 * x] + b[2 * x + 1] + 2) / 4);
    }
    return out;
}

// Only small pictures are enlarged: in large ones the modules are large enough.
constexpr int MaxSideToDouble = 1600;
constexpr qint64 MaxPixelsToTurn = 4'000'000;

} // namespace

const char* passName(Pass pass)
{
    switch (pass) {
    case Pass::Plain: return "plain";
    case Pass::Inverted: return "inverted";
    case Pass::Stretched: return "stretched";
    case Pass::Blurred: return "blurred";
    case Pass::Sharpened: return "sharpened";
    case Pass::Double: return "double";
    case Pass::Rotated: return "rotated";
    case Pass::FixedThreshold: return "fixed-threshold";
    }
    return "";
}

QImage toGray(const QImage& image)
{
    if (image.format() == QImage::Format_Grayscale8)
        return image;
    return madeFrom(image.convertToFormat(QImage::Format_Grayscale8), image);
}

std::vector<Symbol> decodePass(const QImage& gray, Pass pass)
{
    using ZXing::Binarizer;
    switch (pass) {
    case Pass::Plain: return read(gray, Binarizer::LocalAverage);
    case Pass::Inverted: return read(inverted(gray), Binarizer::LocalAverage);
    case Pass::Stretched: return read(stretched(gray), Binarizer::LocalAverage);
    case Pass::Blurred: return read(blurred(gray, 1), Binarizer::LocalAverage);
    case Pass::Sharpened: return read(sharpened(gray, 3, 150), Binarizer::LocalAverage);
    case Pass::Double: {
        if (std::max(gray.width(), gray.height()) > MaxSideToDouble)
            return {};
        return read(madeFrom(gray.scaled(gray.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), gray),
                    Binarizer::LocalAverage, QTransform::fromScale(0.5, 0.5));
    }
    case Pass::Rotated: {
        // Large pictures are turned at half size: the modules stay large enough.
        const bool large = qint64(gray.width()) * gray.height() > MaxPixelsToTurn;
        QTransform back;
        const QImage turned = rotated(large ? half(gray) : gray, 45.0, back);
        return read(turned, Binarizer::LocalAverage, large ? back * QTransform::fromScale(2, 2) : back);
    }
    case Pass::FixedThreshold: {
        const QImage s = stretched(gray);
        return read(s.isNull() ? gray : s, Binarizer::FixedThreshold);
    }
    }
    return {};
}

std::vector<Symbol> decodeImage(const QImage& image, Pass* foundBy)
{
    const QImage gray = toGray(image);
    for (Pass pass : AllPasses) {
        std::vector<Symbol> symbols = decodePass(gray, pass);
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

int32_t decodeFile(const QString& hostFile, std::vector<Symbol>& symbols)
{
    symbols.clear();
    try {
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
            // The size in the header decides before any pixel is decoded.
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            QImageReader probe(&buffer);
            probe.setDecideFormatFromContent(true);
            if (!probe.canRead())
                return FileNotPicture;
            const QSize size = probe.size();
            if (size.isValid() && qint64(size.width()) * size.height() * 4 > MaxPictureBytes)
                return FileOutOfMemory;
            image = platform::readImage(bytes);
            if (image.isNull())
                return FileNotPicture;
        }
        const QImage gray = toGray(std::exchange(image, QImage()));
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
