#pragma once
// The text form of a report: nested "Object <Name>", "Items <Name>" and
// "Item" blocks closed by "End", holding "Key=Value" lines; values are plain
// or quoted '...' (a doubled quote stands for one). Lines are indented with
// tabs and end in CR LF; texts are GBK.
#include <QByteArray>
#include <QList>

#include <optional>
#include <utility>
#include <vector>

namespace gridpp::detail {

struct Block {
    enum Kind { Object, Items, Item };
    Kind kind = Object;
    QByteArray name;  // the Object's or collection's name; empty for an Item
    std::vector<std::pair<QByteArray, QByteArray>> properties;  // in file order, quotes removed
    std::vector<Block> children;

    const QByteArray* property(const char* key) const;  // the last of that key
    const Block* child(Kind kind, const char* name) const;
};

// The root block "Object Report", or nullopt for a file that is not a
// well-formed report (unbalanced blocks, lines of no known form, text after the end).
std::optional<Block> parseReportText(const QByteArray& text);

// What the engine draws from a template. Lengths are inches.
struct ReportItem {
    QByteArray name;
    QByteArray type;           // "Barcode" for a barcode item
    double left = 0, top = 0, width = 0, height = 0;
    double borderPenWidth = 0;
    QByteArray barcodeType;    // "QRCode" draws a QR Code symbol
    QByteArray captionPosition;
    QByteArray sampleText;     // the template's own text
    int errorLevel = 1;
    int version = 0;
    int mask = 0;
};

struct Font {
    QByteArray name;
    QByteArray size;  // the engine's fixed-point form, "105000,0" for 10.5 points
    int weight = 400;
    int charset = 1;
};

struct ReportTemplate {
    QByteArray title;
    Font font;
    int paperKind = 256;  // custom: the page is width x height
    double pageWidth = 0, pageHeight = 0;
    double leftMargin = 0, topMargin = 0, rightMargin = 0, bottomMargin = 0;
    std::vector<ReportItem> items;
};

// The template, or nullopt when the text is malformed or names no page size.
// Unknown keys and blocks are ignored.
std::optional<ReportTemplate> readReportTemplate(const QByteArray& text);

} // namespace gridpp::detail
