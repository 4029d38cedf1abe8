// Draws the program's icon: a small QR Code symbol on a rounded green plate,
// written as a PNG file at build time.
#include "plate.h"

#include <qrcodegen.hpp>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon <output.png>\n");
        return 2;
    }
    using qrcodegen::QrCode;
    const QrCode qr = QrCode::encodeText("Tessaron", QrCode::Ecc::LOW);
    const int side = 256;
    const int n = qr.getSize();
    const int module = (side - 40) / n;  // leaves a margin for the plate
    const int symbol = module * n;
    const int origin = (side - symbol) / 2;

    QImage image = iconPlate(side, QColor(20, 110, 90), QRectF(origin - 10, origin - 10, symbol + 20, symbol + 20), 14);
    QPainter p(&image);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (qr.getModule(x, y))
                p.fillRect(origin + x * module, origin + y * module, module, module, QColor(20, 40, 35));
    p.end();
    return image.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
