#include "image.h"
#include "paths.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace platform {
namespace {

const char* formatName(int code)
{
    switch (code) {
    case ImageBmp: return "bmp";
    case ImageGif: return "gif";
    case ImageJpg: return "jpg";
    case ImageTif: return "tif";
    default: return nullptr;
    }
}

// One read of one reader. A reader whose read failed is never read again: Qt's
// TIFF handler would reuse the libtiff handle it closed.
QImage readFrom(QIODevice* device, int formatCode)
{
    QImageReader reader(device);
    reader.setAllocationLimit(ImageAllocationLimitMiB);
    if (const char* f = formatName(formatCode)) {
        // The code names the one kind that is read; content does not overrule it.
        reader.setFormat(f);
        reader.setAutoDetectImageFormat(false);
    } else {
        reader.setDecideFormatFromContent(true);
    }
    return reader.read();
}

// JPEG and BMP hold no transparency; the writers would turn transparent
// pixels black, so they are laid on white as a viewer shows them.
QImage opaque(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return image;
    QImage out(image.size(), QImage::Format_RGB32);
    out.setDotsPerMeterX(image.dotsPerMeterX());
    out.setDotsPerMeterY(image.dotsPerMeterY());
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, image);
    return out;
}

bool writeTo(QIODevice* device, const QImage& image, int formatCode)
{
    const int code = formatCode == ImageByContent ? ImageBmp : formatCode;
    const char* f = formatName(code);
    if (!f || image.isNull())
        return false;
    QImageWriter writer(device, f);
    if (code == ImageJpg)
        writer.setQuality(100);
    if (code == ImageTif)
        writer.setCompression(1);  // lossless LZW
    return writer.write(code == ImageTif ? image : opaque(image));
}

} // namespace

QImage readImage(const QString& hostFile, int formatCode)
{
    QFile file(hostFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return readFrom(&file, formatCode);
}

QImage readImage(const QByteArray& bytes, int formatCode)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readFrom(&buffer, formatCode);
}

bool ImageObject::load(const GbkText& path, int formatCode)
{
    QImage img = readImage(hostPath(path), formatCode);
    if (img.isNull())
        return false;
    image_ = std::move(img);
    return true;
}

bool ImageObject::loadFromBytes(const QByteArray& bytes, int formatCode)
{
    QImage img = readImage(bytes, formatCode);
    if (img.isNull())
        return false;
    image_ = std::move(img);
    return true;
}

bool ImageObject::save(const GbkText& path, int formatCode) const
{
    QFile file(hostPath(path));
    if (image_.isNull() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return writeTo(&file, image_, formatCode);
}

QByteArray ImageObject::encode(int formatCode) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!writeTo(&buffer, image_, formatCode))
        return {};
    return bytes;
}

bool ImageObject::crop(int x1, int y1, int x2, int y2)
{
    if (image_.isNull())
        return false;
    const QRect r = QRect(QPoint(qMin(x1, x2), qMin(y1, y2)), QPoint(qMax(x1, x2), qMax(y1, y2)))
                        .intersected(image_.rect());
    if (r.isEmpty()) {
        image_ = QImage();
        return false;
    }
    image_ = image_.copy(r);
    return true;
}

bool ImageObject::create(int width, int height)
{
    image_ = QImage(width, height, QImage::Format_RGB32);
    if (image_.isNull())
        return false;
    image_.fill(Qt::white);
    return true;
}

QRgb ImageObject::pixel(int x, int y) const
{
    return image_.valid(x, y) ? image_.pixel(x, y) : 0;
}

void ImageObject::setPixel(int x, int y, QRgb color)
{
    if (image_.valid(x, y))
        image_.setPixel(x, y, color);
}

} // namespace platform
