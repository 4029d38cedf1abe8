/*
 * Turns report text into a ReportTemplate in two stages. First the lines become a tree of Blocks,
 * with a stack holding the blocks still open; then the known keys are looked up in that tree and
 * converted to numbers and texts. The first stage is strict about the form of every line, while
 * the second ignores keys it does not ask for, so a misspelt key silently yields its default. A
 * failure in either stage gives nullopt, never a partly filled template.
 */
#include "template.h"

#include <cmath>
#include <type_traits>

namespace gridpp::detail {
namespace {

// ASCII letters, digits and underscores, with no digit in front: "Item1" passes, "1Item" and the
// empty string do not.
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
    // Only a leading quote makes a value quoted; a quote further in is kept as an ordinary
    // character.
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
    // Here i stands on the closing quote, which must be the last character. For 'a'b it stops at i
    // = 2 with a size of 4, and 3 != 4 rejects the value.
    if (i + 1 != raw.size())
        return std::nullopt;  // text after the closing quote
    return out;
}

// Reads the properties of one block; a number that does not read marks the block bad.
class PropertyReader {
public:
    // Keeps only a reference, so the block must outlive the reader.
    explicit PropertyReader(const Block& block) : block_(block) {}
    QByteArray text(const char* key) const
    {
        // A missing key and an empty value look the same to the caller, and neither affects ok().
        const QByteArray* v = block_.property(key);
        return v ? *v : QByteArray();
    }
    double number(const char* key, double fallback) { return value(key, fallback); }
    int integer(const char* key, int fallback) { return value(key, fallback); }
    bool ok() const { return ok_; }
private:
    template <typename T>
    T value(const char* key, T fallback)
    {
        // A missing key is no error and gives the fallback. A key that is present but does not
        // convert, an empty value included, also gives the fallback but clears ok_ for good, so
        // callers can read all fields first and test ok() once.
        const QByteArray* v = block_.property(key);
        if (!v)
            return fallback;
        bool ok = false;
        T read{};
        if constexpr (std::is_integral_v<T>)
            read = v->toInt(&ok);
        else
            read = v->toDouble(&ok);
        ok = ok && std::isfinite(double(read));
        ok_ = ok_ && ok;
        return ok ? read : fallback;
    }
    const Block& block_;
    bool ok_ = true;
};

std::optional<ReportItem> readItem(const Block& b)
{
    PropertyReader r(b);
    ReportItem item;
    item.type = r.text("Type");
    item.name = r.text("Name");
    item.barcodeType = r.text("BarcodeType");
    item.captionPosition = r.text("CaptionPosition");
    item.sampleText = r.text("Text");
    item.left = r.number("Left", 0);
    item.top = r.number("Top", 0);
    item.width = r.number("Width", 0);
    item.height = r.number("Height", 0);
    item.errorLevel = r.integer("QRCodeErrorLevel", 1);
    item.version = r.integer("QRCodeVersion", 0);
    item.mask = r.integer("QRCodeMask", 0);
    // The pen is a block of its own with its own reader, so its result has to be carried out to
    // the final test. Without a Border or a Pen the width stays 0.
    bool penOk = true;
    if (const Block* border = b.child(Block::Object, "Border"))
        if (const Block* pen = border->child(Block::Object, "Pen")) {
            PropertyReader p(*pen);
            item.borderPenWidth = p.number("Width", 0);
            penOk = p.ok();
        }
    return r.ok() && penOk ? std::optional<ReportItem>(std::move(item)) : std::nullopt;
}

} // namespace

const QByteArray* Block::property(const char* key) const
{
    // Searched from the back so that the last of several equal keys wins.
    for (auto it = properties.rbegin(); it != properties.rend(); ++it)
        if (it->first == key)
            return &it->second;
    return nullptr;
}

// Looks at direct children only and returns the first match, unlike property(). The pointer refers
// into the children vector and is valid only while that is unchanged.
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
        // Blank lines were skipped above, so they may still follow the closing "End".
        if (root)
            return std::nullopt;  // text after the report's end
        const qsizetype eq = line.indexOf('=');
        const qsizetype blank = line.indexOf(' ');
        // A property has its '=' before any blank. "Text=a b" has eq 4 and blank 6 and is one;
        // "Key = 1" has blank 3 before eq 4, is not one, and ends up rejected as an unknown form.
        const bool isProperty = eq > 0 && (blank < 0 || blank > eq);
        if (isProperty) {
            const QByteArray key = line.left(eq).trimmed();
            // Trimming comes before unquoting, so blanks inside the quotes survive.
            const auto value = unquote(line.mid(eq + 1).trimmed());
            if (open.empty() || !isIdentifier(key) || !value)
                return std::nullopt;
            open.back().properties.emplace_back(key, *value);
        } else if (line == "End") {
            if (open.empty())
                return std::nullopt;
            // Moved out before pop_back destroys the element. A block joins its parent only when
            // it closes, which keeps siblings in file order.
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
            // The prefix test guarantees that blank is the space right after the keyword. A name
            // with a further space in it fails isIdentifier.
            const QByteArray name = line.mid(blank + 1).trimmed();
            if (!isIdentifier(name) || (open.empty() && (items || name != "Report")))
                return std::nullopt;
            open.push_back(Block{items ? Block::Items : Block::Object, name, {}, {}});
        } else {
            return std::nullopt;
        }
    }
    // Blocks left open are an error. Text with no blocks passes this test but returns the root
    // still unset, so it is nullopt too.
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
    t.title = PropertyReader(*root).text("Title");
    bool fontOk = true;
    if (const Block* font = root->child(Block::Object, "Font")) {
        PropertyReader f(*font);
        t.font.name = f.text("Name");
        t.font.size = f.text("Size");
        t.font.weight = f.integer("Weight", 400);
        t.font.charset = f.integer("Charset", 1);
        fontOk = f.ok();
    }
    // Font may be absent and then keeps its defaults, but Printer is required because it holds the
    // page size.
    const Block* printer = root->child(Block::Object, "Printer");
    if (!printer || !fontOk)
        return std::nullopt;
    PropertyReader p(*printer);
    t.paperKind = p.integer("Size", 256);
    t.pageWidth = p.number("Width", 0);
    t.pageHeight = p.number("Height", 0);
    t.leftMargin = p.number("LeftMargin", 0);
    t.topMargin = p.number("TopMargin", 0);
    t.rightMargin = p.number("RightMargin", 0);
    t.bottomMargin = p.number("BottomMargin", 0);
    // Width and Height fall back to 0, so leaving either out is rejected here as well.
    if (!p.ok() || t.pageWidth <= 0 || t.pageHeight <= 0)
        return std::nullopt;
    if (const Block* items = root->child(Block::Items, "Control"))
        for (const Block& b : items->children) {
            // Object and Items blocks may also be nested in a collection; they are passed over,
            // whereas one bad Item rejects the whole template.
            if (b.kind != Block::Item)
                continue;
            std::optional<ReportItem> item = readItem(b);
            // The far edges, margins included, must be numbers too: two large
            // lengths may add up to infinity.
            if (!item || !std::isfinite(t.leftMargin + item->left + item->width)
                || !std::isfinite(t.topMargin + item->top + item->height))
                return std::nullopt;
            t.items.push_back(std::move(*item));
        }
    return t;
}

} // namespace gridpp::detail
