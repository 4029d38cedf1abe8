#pragma once
// The image object: a picture loaded from a file or bytes in a format, saved or
// encoded in a format, cropped, read and set by pixel.
// Format codes: 0 by content, 1 BMP, 2 GIF, 3 JPG, 6 TIF.
#include "text.h"

#include <QImage>

namespace platform {

enum ImageFormatCode { ImageByContent = 0, ImageBmp = 1, ImageGif = 2, ImageJpg = 3, ImageTif = 6 };

// Largest picture, in MiB of decoded pixels, that the image object and the
// decoder accept: enough for the largest accepted input file (a 100 MiB 24-bit
// BMP as a 32-bit image) and for an 8000 x 8000 picture, so that a small file
// claiming an absurd size is still refused.
constexpr int ImageAllocationLimitMiB = 512;

// Every picture is read through these: with the allocation limit above, in the
// kind the format code names (by content for code 0), and in one read only.
QImage readImage(const QString& hostFile, int formatCode = ImageByContent);
QImage readImage(const QByteArray& bytes, int formatCode = ImageByContent);

class ImageObject {
public:
    bool load(const GbkText& path, int formatCode);
    bool loadFromBytes(const QByteArray& bytes, int formatCode);
    bool save(const GbkText& path, int formatCode) const;
    QByteArray encode(int formatCode) const;  // empty when there is no picture
    // Keeps the part between the two corners; the rectangle is normalised and
    // clipped to the picture, both corners included.
    bool crop(int x1, int y1, int x2, int y2);
    bool create(int width, int height);
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    bool isNull() const { return image_.isNull(); }
    QRgb pixel(int x, int y) const;
    void setPixel(int x, int y, QRgb color);
    const QImage& image() const { return image_; }
    void setImage(const QImage& image) { image_ = image; }
    void clear() { image_ = QImage(); }
private:
    QImage image_;
};

} // namespace platform
