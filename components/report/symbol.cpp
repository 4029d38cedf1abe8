#include "symbol.h"

#include "platform/text.h"

#include <QIODevice>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <exception>

namespace gridpp::detail {
namespace {

// Bounds of a page picture: a 10-inch page stays well inside them at any
// resolution a printer or scanner offers.
constexpr double MaxPictureSide = 30000;
constexpr double MaxPicturePixels = 200e6;

int toPixels(double inches, int dpi)
{
    return qRound(inches * dpi);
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
        const int left = toPixels(s.box.left(), dpi), top = toPixels(s.box.top(), dpi);
        const int width = toPixels(s.box.right(), dpi) - left, height = toPixels(s.box.bottom(), dpi) - top;
        const int n = s.symbol.getSize();
        const int module = std::min(width, height) / n;
        if (module < 1)
            return {};
        const int x0 = left + (width - n * module) / 2, y0 = top + (height - n * module) / 2;
        forEachDarkRun(s.symbol, [&](int x, int y, int length) {
            const int from = std::clamp(x0 + x * module, 0, picture.width());
            const int to = std::clamp(x0 + (x + length) * module, 0, picture.width());
            for (int row = y0 + y * module; row < y0 + (y + 1) * module; ++row)
                if (row >= 0 && row < picture.height() && to > from)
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
    for (const PlacedSymbol& s : symbols) {
        const double side = std::min(s.box.width(), s.box.height());
        const double module = side / s.symbol.getSize();
        const QPointF origin = s.box.center() - QPointF(side / 2, side / 2);
        forEachDarkRun(s.symbol, [&](int x, int y, int length) {
            dark.addRect(QRectF(origin.x() + x * module, origin.y() + y * module, length * module, module));
        });
    }
    painter.fillPath(dark, Qt::black);
    return painter.end();
}

} // namespace gridpp::detail
