#pragma once
// Helpers of the report tests: template texts, reading a drawn symbol back
// (module grid, format information) and decoding it independently with ZXing.
#include "platform/text.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace reporttest {

// Lines as (tabs, text), joined with CR LF, texts in GBK.
QByteArray templateText(const std::vector<std::pair<int, QString>>& lines);
std::vector<std::pair<int, QString>> symbolTemplateLines();  // the 38 lines of Ruvel.grf
QByteArray symbolTemplateText();

// The smallest rectangle that holds every dark pixel (null when none).
QRect darkBounds(const QImage& picture);

// The modules of an n x n symbol drawn over rect, sampled at module centres.
struct ModuleGrid {
    int n = 0;
    std::vector<bool> dark;
    bool at(int x, int y) const { return dark[size_t(y * n + x)]; }
    bool operator==(const ModuleGrid&) const = default;
};
ModuleGrid readModuleGrid(const QImage& picture, const QRect& rect, int n);

// Level code (0 L, 1 M, 2 Q, 3 H) and mask pattern from the format information
// next to the top-left finder pattern; nullopt when it is not a valid codeword.
struct FormatInfo {
    int level = -1;
    int mask = -1;
};
std::optional<FormatInfo> readFormatInfo(const ModuleGrid& grid);

// The expected modules of a symbol (level 0..3, version 0..40, mask -1..7).
ModuleGrid expectedGrid(const QByteArray& data, int level, int version, int mask);

// Decoded independently of the program: raw data bytes and level ("L".."H").
struct Decoded {
    bool ok = false;
    QByteArray bytes;
    QString level;
};
Decoded decodeWithZXing(const QImage& picture);

// A white border of the given width around a picture (cropped symbols have none).
QImage withQuietZone(const QImage& picture, int border);

// The first page of a PDF rasterised by pdftoppm at dpi (null when it fails).
QImage rasterisePdf(const QString& pdf, int dpi);

// A text of n printable ASCII bytes that needs byte mode.
QByteArray asciiText(int n);

} // namespace reporttest
