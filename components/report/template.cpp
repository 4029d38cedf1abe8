#include "template.h"

#include <cmath>

namespace gridpp::detail {
namespace {

bool isIdentifier(const QByteArray& s)
{
    if (s.isEmpty())
        return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

// A value as written after '=': quoted '...' with '' for a quote, or plain.
std::optional<QByteArray> unquote(const QByteArray& raw)
{
    if (!raw.startsWith('\''))
        return raw;
    QByteArray out;
    qsizetype i = 1;
    for (;;) {
        if (i >= raw.size())
            return std::nullopt;  // no closing quote
        if (raw[i] == '\'') {
            if (i + 1 < raw.size() && raw[i + 1] == '\'') {
                out += '\'';
                i += 2;
                continue;
            }
            break;
        }
        out += raw[i++];
    }
    if (i + 1 != raw.size())
        return std::nullopt;  // text after the closing quote
    return out;
}

std::optional<double> number(const Block& b, const char* key, double fallback)
{
    const QByteArray* v = b.property(key);
    if (!v)
        return fallback;
    bool ok = false;
    const double d = v->toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<int> integer(const Block& b, const char* key, int fallback)
{
    const QByteArray* v = b.property(key);
    if (!v)
        return fallback;
    bool ok = false;
    const int i = v->toInt(&ok);
    if (!ok)
        return std::nullopt;
    return i;
}

QByteArray text(const Block& b, const char* key)
{
    const QByteArray* v = b.property(key);
    return v ? *v : QByteArray();
}

std::optional<ReportItem> readItem(const Block& b)
{
    ReportItem item;
    item.type = text(b, "Type");
    item.name = text(b, "Name");
    item.barcodeType = text(b, "BarcodeType");
    item.captionPosition = text(b, "CaptionPosition");
    item.sampleText = text(b, "Text");
    const auto left = number(b, "Left", 0), top = number(b, "Top", 0);
    const auto width = number(b, "Width", 0), height = number(b, "Height", 0);
    const auto level = integer(b, "QRCodeErrorLevel", 1), version = integer(b, "QRCodeVersion", 0);
    const auto mask = integer(b, "QRCodeMask", 0);
    if (!left || !top || !width || !height || !level || !version || !mask)
        return std::nullopt;
    item.left = *left;
    item.top = *top;
    item.width = *width;
    item.height = *height;
    item.errorLevel = *level;
    item.version = *version;
    item.mask = *mask;
    if (const Block* border = b.child(Block::Object, "Border"))
        if (const Block* pen = border->child(Block::Object, "Pen")) {
            const auto w = number(*pen, "Width", 0);
            if (!w)
                return std::nullopt;
            item.borderPenWidth = *w;
        }
    return item;
}

} // namespace

const QByteArray* Block::property(const char* key) const
{
    for (auto it = properties.rbegin(); it != properties.rend(); ++it)
        if (it->first == key)
            return &it->second;
    return nullptr;
}

const Block* Block::child(Kind k, const char* n) const
{
    for (const Block& c : children)
        if (c.kind == k && c.name == n)
            return &c;
    return nullptr;
}

std::optional<Block> parseReportText(const QByteArray& text)
{
    std::optional<Block> root;
    std::vector<Block> open;  // the blocks not yet closed, innermost last
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (root)
            return std::nullopt;  // text after the report's end
        const qsizetype eq = line.indexOf('=');
        const qsizetype blank = line.indexOf(' ');
        const bool isProperty = eq > 0 && (blank < 0 || blank > eq);
        if (isProperty) {
            const QByteArray key = line.left(eq).trimmed();
            const auto value = unquote(line.mid(eq + 1).trimmed());
            if (open.empty() || !isIdentifier(key) || !value)
                return std::nullopt;
            open.back().properties.emplace_back(key, *value);
        } else if (line == "End") {
            if (open.empty())
                return std::nullopt;
            Block done = std::move(open.back());
            open.pop_back();
            if (open.empty())
                root = std::move(done);
            else
                open.back().children.push_back(std::move(done));
        } else if (line == "Item") {
            if (open.empty() || open.back().kind != Block::Items)
                return std::nullopt;
            open.push_back(Block{Block::Item, {}, {}, {}});
        } else if (line.startsWith("Object ") || line.startsWith("Items ")) {
            const bool items = line.startsWith("Items ");
            const QByteArray name = line.mid(blank + 1).trimmed();
            if (!isIdentifier(name) || (open.empty() && (items || name != "Report")))
                return std::nullopt;
            open.push_back(Block{items ? Block::Items : Block::Object, name, {}, {}});
        } else {
            return std::nullopt;
        }
    }
    if (!open.empty())
        return std::nullopt;
    return root;
}

std::optional<ReportTemplate> readReportTemplate(const QByteArray& bytes)
{
    const std::optional<Block> root = parseReportText(bytes);
    if (!root)
        return std::nullopt;
    ReportTemplate t;
    t.title = text(*root, "Title");
    if (const Block* font = root->child(Block::Object, "Font")) {
        t.font.name = text(*font, "Name");
        t.font.size = text(*font, "Size");
        const auto weight = integer(*font, "Weight", 400), charset = integer(*font, "Charset", 1);
        if (!weight || !charset)
            return std::nullopt;
        t.font.weight = *weight;
        t.font.charset = *charset;
    }
    const Block* printer = root->child(Block::Object, "Printer");
    if (!printer)
        return std::nullopt;
    const auto kind = integer(*printer, "Size", 256);
    const auto width = number(*printer, "Width", 0), height = number(*printer, "Height", 0);
    const auto lm = number(*printer, "LeftMargin", 0), tm = number(*printer, "TopMargin", 0);
    const auto rm = number(*printer, "RightMargin", 0), bm = number(*printer, "BottomMargin", 0);
    if (!kind || !width || !height || !lm || !tm || !rm || !bm || *width <= 0 || *height <= 0)
        return std::nullopt;
    t.paperKind = *kind;
    t.pageWidth = *width;
    t.pageHeight = *height;
    t.leftMargin = *lm;
    t.topMargin = *tm;
    t.rightMargin = *rm;
    t.bottomMargin = *bm;
    if (const Block* items = root->child(Block::Items, "Control"))
        for (const Block& b : items->children) {
            if (b.kind != Block::Item)
                continue;
            std::optional<ReportItem> item = readItem(b);
            if (!item)
                return std::nullopt;
            t.items.push_back(std::move(*item));
        }
    return t;
}

} // namespace gridpp::detail
