/*
 * Turns a flat picture into a synthetic photo in a fixed order: ink on paper, the sheet in
 * perspective on a table, uneven light, blur, then noise. The transform that draws the sheet also
 * maps the printed corners, so the reported corners fit the pixels. Noise comes after the blur and
 * therefore stays sharp, and the same seed with the same other arguments repeats the same photo.
 */
#include "phonephoto.h"

#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QTransform>

#include <algorithm>
#include <vector>

namespace testphoto {
namespace {

// One box-blur pass per direction; two passes approach a Gaussian.
void boxBlur(QImage& img, int r)
{
    if (r <= 0)
        return;
    const int w = img.width(), h = img.height();
    // The first pass averages along rows and the second along columns, so with r = 2 a pixel ends
    // up as roughly the mean of a 5 x 5 square.
    for (int pass = 0; pass < 2; ++pass) {
        const bool horizontal = pass == 0;
        const int lines = horizontal ? h : w, len = horizontal ? w : h;
        for (int l = 0; l < lines; ++l) {
            // Lets one loop serve both passes: i runs along the line, whether that is a row or a
            // column.
            auto at = [&](int i) -> QRgb& {
                return reinterpret_cast<QRgb*>(img.scanLine(horizontal ? l : i))[horizontal ? i : l];
            };
            // The line is copied because the window still needs the old values of pixels already
            // overwritten.
            std::vector<QRgb> src(static_cast<size_t>(len));
            for (int i = 0; i < len; ++i)
                src[size_t(i)] = at(i);
            int sr = 0, sg = 0, sb = 0;
            // Sums the window around pixel 0. Clamping repeats the edge pixel: r = 2 reads 0, 0,
            // 0, 1, 2.
            for (int i = -r; i <= r; ++i) {
                const QRgb c = src[size_t(std::clamp(i, 0, len - 1))];
                sr += qRed(c); sg += qGreen(c); sb += qBlue(c);
            }
            const int n = 2 * r + 1;
            for (int i = 0; i < len; ++i) {
                at(i) = qRgb(sr / n, sg / n, sb / n);
                // Slides the window by one pixel, so the cost doesn't grow with r. At i = 3 with r
                // = 2, pixel 1 leaves and pixel 6 enters.
                const QRgb out = src[size_t(std::clamp(i - r, 0, len - 1))];
                const QRgb in = src[size_t(std::clamp(i + r + 1, 0, len - 1))];
                sr += qRed(in) - qRed(out); sg += qGreen(in) - qGreen(out); sb += qBlue(in) - qBlue(out);
            }
        }
    }
}

} // namespace

Photo phonePhoto(const QImage& printed, const QSize& size, quint32 seed, int blurRadius)
{
    // The sheet: off-white paper, the picture printed in slightly grey ink.
    const QSize sheetSize(printed.width() * 3 / 2, printed.height() * 3 / 2);
    QImage sheet(sheetSize, QImage::Format_RGB32);
    sheet.fill(QColor(236, 232, 222));
    // Centres the picture: one 300 wide lies on a 450 wide sheet at offset 75.
    const QPoint at((sheetSize.width() - printed.width()) / 2, (sheetSize.height() - printed.height()) / 2);
    {
        QImage ink = printed.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < ink.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(ink.scanLine(y));
            for (int x = 0; x < ink.width(); ++x)
                if (qGray(line[x]) < 128)
                    line[x] = qRgb(38, 36, 44);
        }
        QPainter p(&sheet);
        // Multiplying keeps the paper's tint where the picture is white, instead of covering it
        // with pure white.
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        p.drawImage(at, ink);
    }

    // The table, and the sheet on it seen from a tilted phone.
    Photo photo;
    photo.image = QImage(size, QImage::Format_RGB32);
    QPainter p(&photo.image);
    QLinearGradient table(0, 0, size.width(), size.height());
    table.setColorAt(0, QColor(104, 82, 62));
    table.setColorAt(1, QColor(64, 50, 40));
    p.fillRect(photo.image.rect(), table);
    const double W = size.width(), H = size.height();
    const double sx = sheetSize.width(), sy = sheetSize.height();
    // The sheet fills about three quarters of the frame; its far edge is
    // shorter (the phone is tilted) and the whole is turned a little.
    const double k = 0.75 * std::min(W / sx, H / sy);
    const double hw = 0.5 * sx * k, hh = 0.5 * sy * k;
    QTransform turn;
    // Points are rotated first and moved second, so the sheet turns about the centre of the frame.
    turn.translate(0.5 * W, 0.5 * H).rotate(6);
    // Corners run top-left, top-right, bottom-right, bottom-left, the same order as the source
    // quad below. The far edge is 1.64 hw long and the near edge 2.04 hw.
    const QPolygonF quad = turn.map(QPolygonF{QPointF(-0.80 * hw, -0.92 * hh), QPointF(0.84 * hw, -0.96 * hh),
                                              QPointF(1.04 * hw, 1.0 * hh), QPointF(-1.0 * hw, 1.04 * hh)});
    QTransform t;
    QTransform::quadToQuad(QPolygonF{QPointF(0, 0), QPointF(sx, 0), QPointF(sx, sy), QPointF(0, sy)}, quad, t);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(t);
    p.drawImage(0, 0, sheet);
    // Back to photo coordinates, since the light must cover the frame and not the sheet.
    p.resetTransform();
    const QRectF printedRect(at, printed.size());
    photo.printedCorners = t.map(QPolygonF{printedRect.topLeft(), printedRect.topRight(),
                                           printedRect.bottomRight(), printedRect.bottomLeft()});

    // Uneven light: brighter towards one corner.
    QRadialGradient light(QPointF(0.3 * W, 0.25 * H), 0.9 * std::max(W, H));
    light.setColorAt(0, QColor(255, 255, 255));
    // At the rim the factor is about 150/255, so the picture drops to some 59 percent of its
    // brightness there.
    light.setColorAt(1, QColor(150, 145, 140));
    p.setCompositionMode(QPainter::CompositionMode_Multiply);
    p.fillRect(photo.image.rect(), light);
    p.end();

    boxBlur(photo.image, blurRadius);

    QRandomGenerator rng(seed);
    for (int y = 0; y < photo.image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.image.scanLine(y));
        for (int x = 0; x < photo.image.width(); ++x) {
            // bounded(25u) gives 0 to 24, so n lies in -12 to 12. One n serves all three channels,
            // which changes brightness more than hue.
            const int n = int(rng.bounded(25u)) - 12;
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255),
                           std::clamp(qBlue(c) + n, 0, 255));
        }
    }
    return photo;
}

} // namespace testphoto
