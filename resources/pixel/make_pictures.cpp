// Draws the pixel converter's pictures at build time into a folder: the window
// skin, the four state pictures of the minimise and close buttons, the sample
// symbol shown in the frame before any intake, the square and round samples of
// the result panel, the window outline and the icon.
#include "../icon/plate.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtEndian>

#include <qrcodegen.hpp>

#include <cstdio>

namespace {

using qrcodegen::QrCode;

const QColor Band(20, 110, 90);
const QColor FrameLine(10, 70, 55);
const QColor Ink(20, 40, 35);
const QSize WindowSize(750, 725);
const QRect MinimiseButton(667, 0, 28, 21);
const QRect CloseButton(695, 0, 49, 21);

QString outDir;

bool save(const QImage& image, const char* name, const char* format, int quality = 95)
{
    const QString path = outDir + u'/' + QString::fromLatin1(name);
    if (image.save(path, format, quality))
        return true;
    std::fprintf(stderr, "make_pictures: cannot write %s\n", qPrintable(path));
    return false;
}

// The symbol's modules fill area: squares edge to edge, or round dots.
void drawModules(QPainter& p, const QrCode& qr, const QRectF& area, bool dots, const QColor& colour)
{
    const int n = qr.getSize();
    const double m = area.width() / n;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.setRenderHint(QPainter::Antialiasing, dots);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            if (!qr.getModule(x, y))
                continue;
            if (dots) {
                p.drawEllipse(QRectF(area.left() + x * m, area.top() + y * m, m, m));
            } else {
                // Whole-pixel edges, so that no module is blurred into its neighbours.
                const QPoint from(qRound(area.left() + x * m), qRound(area.top() + y * m));
                const QPoint to(qRound(area.left() + (x + 1) * m), qRound(area.top() + (y + 1) * m));
                p.drawRect(QRect(from, to - QPoint(1, 1)));
            }
        }
    p.restore();
}

// A white square picture with the symbol inside a quiet zone of the given modules.
QImage symbolPicture(const QrCode& qr, int side, int quietModules, bool dots)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    const double m = double(side) / (qr.getSize() + 2 * quietModules);
    drawModules(p, qr, QRectF(quietModules * m, quietModules * m, qr.getSize() * m, qr.getSize() * m), dots, Qt::black);
    return image;
}

// The minimise bar and the close cross, as the skin and the buttons draw them.
void drawButtonFace(QPainter& p, const QRect& r, bool close, const QColor& back, const QColor& glyph)
{
    p.fillRect(r, back);
    p.setPen(QPen(glyph, 2));
    const QPoint c = r.center() + QPoint(1, 1);
    if (close) {
        p.setRenderHint(QPainter::Antialiasing);
        p.drawLine(c + QPoint(-5, -5), c + QPoint(5, 5));
        p.drawLine(c + QPoint(-5, 5), c + QPoint(5, -5));
        p.setRenderHint(QPainter::Antialiasing, false);
    } else {
        p.drawLine(c + QPoint(-5, 4), c + QPoint(5, 4));
    }
}

QImage skin()
{
    QImage image(WindowSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(0, 0, WindowSize.width(), 34, Band);
    QFont title;
    title.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    title.setPixelSize(16);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(12, 0, 300, 34), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tessaron2.0"));
    drawButtonFace(p, MinimiseButton, false, Band, Qt::white);
    drawButtonFace(p, CloseButton, true, Band, Qt::white);
    p.setPen(FrameLine);
    p.drawRect(0, 0, WindowSize.width() - 1, WindowSize.height() - 1);
    p.end();
    return image;
}

// Normal, hot, pressed and disabled: the normal one is what the skin shows there.
bool buttonStates(const char* name, const QRect& r, bool close)
{
    const QColor backs[4] = {Band, close ? QColor(200, 50, 40) : Band.lighter(130), Band.darker(130), QColor(150, 170, 165)};
    const QColor glyphs[4] = {Qt::white, Qt::white, QColor(220, 230, 225), QColor(210, 215, 212)};
    for (int state = 0; state < 4; ++state) {
        QImage image(r.size(), QImage::Format_RGB32);
        QPainter p(&image);
        drawButtonFace(p, QRect(QPoint(0, 0), r.size()), close, backs[state], glyphs[state]);
        p.setPen(FrameLine);  // the window's frame runs along the top
        p.drawLine(0, 0, r.width() - 1, 0);
        p.end();
        if (!save(image, QStringLiteral("%1%2.jpg").arg(QLatin1String(name)).arg(state).toLatin1().constData(), "JPG"))
            return false;
    }
    return true;
}

// White with 12 black pixels in each corner: 5, 3, 2, 1 and 1 from the edge
// in the five rows from the corner inward.
QImage windowShapeMask()
{
    QImage image(WindowSize, QImage::Format_RGB888);
    image.fill(Qt::white);
    const int run[5] = {5, 3, 2, 1, 1};
    const int w = WindowSize.width(), h = WindowSize.height();
    for (int row = 0; row < 5; ++row)
        for (int i = 0; i < run[row]; ++i) {
            image.setPixel(i, row, 0);
            image.setPixel(w - 1 - i, row, 0);
            image.setPixel(i, h - 1 - row, 0);
            image.setPixel(w - 1 - i, h - 1 - row, 0);
        }
    return image;
}

// One 256 x 256 32-bit picture stored as PNG inside an ICO.
bool icon(const QrCode& qr)
{
    const int side = 256;
    QImage image = iconPlate(side, QColor(40, 70, 140), QRectF(20, 20, side - 40, side - 40), 16);
    QPainter p(&image);
    drawModules(p, qr, QRectF(34, 34, side - 68, side - 68), true, QColor(30, 45, 90));
    p.end();

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return false;
    QByteArray ico(22, '\0');
    auto put16 = [&ico](int at, quint16 v) { qToLittleEndian(v, ico.data() + at); };
    auto put32 = [&ico](int at, quint32 v) { qToLittleEndian(v, ico.data() + at); };
    put16(2, 1);   // an icon
    put16(4, 1);   // one picture
    // The entry: width and height 0 stand for 256; no palette; 1 plane, 32 bits.
    put16(10, 1);
    put16(12, 32);
    put32(14, quint32(png.size()));
    put32(18, 22);
    QFile f(outDir + QStringLiteral("/pixel.ico"));
    return f.open(QIODevice::WriteOnly) && f.write(ico + png) == ico.size() + png.size();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures <output folder>\n");
        return 2;
    }
    // The title is drawn with a font, which needs the GUI, but no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outDir);

    const QrCode sample = QrCode::encodeSegments(qrcodegen::QrSegment::makeSegments("Tessaron2.0"), QrCode::Ecc::HIGH, 2, 2, -1, false);
    const QrCode small = QrCode::encodeText("Tessaron", QrCode::Ecc::MEDIUM);

    const bool ok = save(skin(), "skin.jpg", "JPG")
              && buttonStates("minimise", MinimiseButton, false)
              && buttonStates("close", CloseButton, true)
              // The sample fills the frame as a cropped source does: no quiet zone.
              && save(symbolPicture(sample, 173, 0, false), "sample.jpg", "JPG")
              && save(symbolPicture(small, 121, 2, false), "square.jpg", "JPG")
              && save(symbolPicture(small, 121, 2, true), "round.jpg", "JPG")
              && save(windowShapeMask(), "WindowShapeMask.bmp", "BMP")
              && icon(small);
    return ok ? 0 : 1;
}
