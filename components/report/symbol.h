#pragma once
// QR Code symbols of a report page and their drawing into a picture or a PDF.
#include "template.h"

#include <QImage>
#include <QRectF>

#include <optional>
#include <vector>

#include <qrcodegen.hpp>

class QIODevice;

namespace gridpp::detail {

// The symbol of the data bytes as given, in numeric, alphanumeric or byte mode
// as they allow; level 1 L .. 4 H, version 0 (smallest) or 1..40, mask 0
// (chosen by the penalty rules) or 1..8 (pattern 0..7). nullopt for options out
// of range or data that the version cannot hold.
std::optional<qrcodegen::QrCode> encodeQrSymbol(const QByteArray& data, int level, int version, int mask);

// A symbol and the item box it is centred in, in inches from the page's top-left.
struct PlacedSymbol {
    QRectF box;
    qrcodegen::QrCode symbol;
};

// The page at dpi dots per inch, white, with whole pixels per module; a null
// image when the page is too large for a picture or a symbol has less than a
// pixel per module.
QImage drawPagePicture(const ReportTemplate& page, const std::vector<PlacedSymbol>& symbols, int dpi);

// One PDF page of the template's size with the symbols as filled shapes,
// each filling its item box's shorter side.
bool writePagePdf(QIODevice* device, const ReportTemplate& page, const std::vector<PlacedSymbol>& symbols);

} // namespace gridpp::detail
