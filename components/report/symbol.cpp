#include "symbol.h"

#include "platform/text.h"

#include <QIODevice>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace gridpp::detail {
namespace {

// Bounds of a page picture: a 10-inch page stays well inside them at any
// resolution a printer or scanner offers.
constexpr double MaxPictureSide = 30000;
constexpr double MaxPicturePixels = 200e6;

// A length in whole pixels, when that is a pixel position at all.
std::optional<qint64> toPixels(double inches, int dpi)
{
    const double pixels = std::round(inches * dpi);
    if (!(std::fabs(pixels) <= std::numeric_limits<int>::max()))
        return std::nullopt;  // also not a number
    return qint64(pixels);
}

// Calls run(x, y, length) for each horizontal run of dark modules.
template <typename Run>
void forEachDarkRun(const qrcodegen::QrCode& qr, Run run)
{
    const int n = qr.getSize();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n;) {
            if (!qr.getModule(x, y)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < n && qr.getModule(end, y))
                ++end;
            run(x, y, end - x);
            x = end;
        }
}

} // namespace

std::optional<qrcodegen::QrCode> encodeQrSymbol(const QByteArray& data, int level, int version, int mask)
{
    using qrcodegen::QrCode;
    using qrcodegen::QrSegment;
    static const QrCode::Ecc levels[] = {QrCode::Ecc::LOW, QrCode::Ecc::MEDIUM, QrCode::Ecc::QUARTILE,
                                         QrCode::Ecc::HIGH};
    if (level < 1 || level > 4 || version < 0 || version > QrCode::MAX_VERSION || mask < 0 || mask > 8)
        return std::nullopt;
    try {
        const std::vector<QrSegment> segments = QrSegment::makeSegments(data.constData());
        const int minVersion = version == 0 ? QrCode::MIN_VERSION : version;
        const int maxVersion = version == 0 ? QrCode::MAX_VERSION : version;
        return QrCode::encodeSegments(segments, levels[level - 1], minVersion, maxVersion, mask - 1, false);
    } catch (const std::exception&) {
        return std::nullopt;  // the data does not fit the version
    }
}

QImage drawPagePicture(const ReportTemplate& page, const std::vector<PlacedSymbol>& symbols, int dpi)
{
    const double w = page.pageWidth * dpi, h = page.pageHeight * dpi;
    if (dpi <= 0 || w > MaxPictureSide || h > MaxPictureSide || w * h > MaxPicturePixels)
        return {};
    QImage picture(std::max(1, qRound(w)), std::max(1, qRound(h)), QImage::Format_Grayscale8);
    if (picture.isNull())
        return {};
    picture.fill(Qt::white);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter);
    for (const PlacedSymbol& s : symbols) {
        const auto left = toPixels(s.box.left(), dpi), top = toPixels(s.box.top(), dpi);
        const auto right = toPixels(s.box.right(), dpi), bottom = toPixels(s.box.bottom(), dpi);
        if (!left || !top || !right || !bottom)
            return {};  // beyond what a pixel position holds
        const qint64 width = *right - *left, height = *bottom - *top;
        const qint64 n = s.symbol.getSize();
        const qint64 module = std::min(width, height) / n;
        if (module < 1)
            return {};
        const qint64 x0 = *left + (width - n * module) / 2, y0 = *top + (height - n * module) / 2;
        // Clipped to the picture before any pixel is touched: a module may be far
        // larger than the page.
        const auto clip = [](qint64 v, int size) { return int(std::clamp<qint64>(v, 0, size)); };
        forEachDarkRun(s.symbol, [&](int x, int y, int length) {
            const int from = clip(x0 + x * module, picture.width());
            const int to = clip(x0 + (x + length) * module, picture.width());
            const int firstRow = clip(y0 + y * module, picture.height());
            const int endRow = clip(y0 + (y + 1) * module, picture.height());
            for (int row = firstRow; row < endRow && to > from; ++row)
                std::fill(picture.scanLine(row) + from, picture.scanLine(row) + to, uchar(0));
        });
    }
    return picture;
}

bool writePagePdf(QIODevice* device, const ReportTemplate& page, const std::vector<PlacedSymbol>& symbols)
{
    QPdfWriter pdf(device);
    pdf.setTitle(platform::toUnicode(page.title));
    pdf.setCreator(QStringLiteral("gregn6"));
    pdf.setResolution(1200);
    if (!pdf.setPageSize(QPageSize(QSizeF(page.pageWidth, page.pageHeight), QPageSize::Inch, QString(),
                                   QPageSize::ExactMatch))
        || !pdf.setPageMargins(QMarginsF(0, 0, 0, 0)))
        return false;
    QPainter painter;
    if (!painter.begin(&pdf))
        return false;
    painter.scale(pdf.resolution(), pdf.resolution());  // inches from here on
    // One path for all modules: adjacent modules join without seams.
    QPainterPath dark;
    dark.setFillRule(Qt::WindingFill);
    const QRectF sheet(0, 0, page.pageWidth, page.pageHeight);
    for (const PlacedSymbol& s : symbols) {
        const double side = std::min(s.box.width(), s.box.height());
        const double module = side / s.symbol.getSize();
        const QPointF origin = s.box.center() - QPointF(side / 2, side / 2);
        forEachDarkRun(s.symbol, [&](int x, int y, int length) {
            // Only what falls on the page: a module may be far larger than it.
            const QRectF run = QRectF(origin.x() + x * module, origin.y() + y * module, length * module, module)
                                   .intersected(sheet);
            if (!run.isEmpty())
                dark.addRect(run);
        });
    }
    painter.fillPath(dark, Qt::black);
    return painter.end();
}

} // namespace gridpp::detail
