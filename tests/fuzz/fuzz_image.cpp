// The image object's load and crop as the picture intake uses them. An input
// is a format code chooser (1 byte), two corners (four 32-bit little-endian
// numbers) and the picture file's bytes.
#include "fuzzsupport.h"

#include "platform/image.h"

#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t Header = 1 + 4 * sizeof(int32_t);
    if (size < Header)
        return 0;
    static const int codes[] = {platform::ImageByContent, platform::ImageBmp, platform::ImageGif,
                                platform::ImageJpg, platform::ImageTif};
    const int chooser = data[0] % std::size(codes);
    const int code = codes[chooser];
    int32_t corner[4];
    std::memcpy(corner, data + 1, sizeof corner);  // the machine's order: little-endian here

    platform::ImageObject image;
    const QByteArray bytes(reinterpret_cast<const char*>(data + Header), qsizetype(size - Header));
    const bool loaded = image.loadFromBytes(bytes, code);
    // Kind, code and whether it loaded.
    static_assert(fuzz::PictureKinds * std::size(codes) * 2 <= fuzz::Outcomes);
    fuzz::reach((fuzz::pictureKind(data + Header, size - Header) * int(std::size(codes)) + chooser) * 2 + loaded);
    if (!loaded) {
        fuzz::expect(image.isNull(), "no picture after a failed load");
        return 0;
    }
    fuzz::expect(!image.isNull(), "a picture after a load");
    const int width = image.width(), height = image.height();
    const bool cropped = image.crop(corner[0], corner[1], corner[2], corner[3]);
    fuzz::expect(cropped != image.isNull(), "a picture exactly when the crop kept something");
    if (cropped) {
        fuzz::expect(image.width() <= width && image.height() <= height, "a crop no larger than the picture");
        image.pixel(0, 0);
        image.pixel(image.width() - 1, image.height() - 1);
    }
    return 0;
}
