// The module count held by the edit box 编辑框1, the frame sized to ten pixels
// per module, and the grid lines over it.
#include "pixel/geometry.h"
#include "pixel/globals.h"
#include "pixel/handlers.h"
#include "pixel/pixelwindow.h"

#include <QTextCursor>

namespace tessaron::pixel {
namespace {

// The box's text is the only store of the count, so every handler reads it anew and writes it
// back.
double moduleCount(const PixelWindow& w)
{
    return platform::textToNumber(w.编辑框1->gbkText());
}

void setModuleCount(PixelWindow& w, double v)
{
    w.编辑框1->setGbkText(platform::numberToText(v));
}

constexpr int VK_RETURN = 0x0D;
constexpr int VK_ADD = 0x6B;
constexpr int VK_OEM_MINUS = 0xBD;
constexpr int CtrlAlone = 1;

} // namespace

// The order matters: the text is brought into 12..65 first, since the frame's size is computed
// from it, and the new lines are made last, since they take their number and length from the
// resized frame. A count of 25 gives a frame of 250 x 250 pixels.
void ApplyModuleCount(PixelWindow& w)
{
    // The board lies over the frame, so a capture left by the last search would hide it.
    w.画板1->hide();
    if (const std::optional<GbkText> bound = moduleCountCorrection(moduleCount(w)))
        w.编辑框1->setGbkText(*bound);
    ClearModuleGrid();
    // A fraction of a pixel is cut off: 12.55 gives a width of 125.
    w.图片框1->resize(int(moduleCount(w) * 10), w.图片框1->height());
    w.图片框1->resize(w.图片框1->width(), w.图片框1->width());
    BuildModuleGrid(w);
}

// Deleting a line empties its QPointer slot, so a second call finds nothing to delete.
void ClearModuleGrid()
{
    // The lines are made in pairs from index 1 up: the first empty slot ends them.
    for (int i = 1; i <= horizontalGridLines.size() && horizontalGridLines[i]; ++i) {
        delete horizontalGridLines[i].data();
        delete verticalGridLines[i].data();
    }
}

// Expects the old lines to be cleared, because filling a slot drops its reference to the line
// before. The highest count, 65, needs 66 pairs and so fits the 100 slots. For 25 modules there
// are 26 pairs, with 7, 8, 19 and 20 in magenta.
void BuildModuleGrid(PixelWindow& w)
{
    const QColor magenta(255, 0, 255);
    for (const GridLine& g : moduleGridLines(w.图片框1->width())) {
        ShapeBox* v = verticalGridLines[g.index] = w.外形框1->copy();
        v->move(w.外形框1->x() + g.offset, v->y());
        v->show();
        v->resize(v->width(), w.图片框1->height());
        ShapeBox* h = horizontalGridLines[g.index] = w.外形框2->copy();
        h->move(h->x(), w.外形框2->y() + g.offset);
        h->show();
        h->resize(w.图片框1->width(), h->height());
        if (g.highlighted) {
            v->setLineColour(magenta);
            h->setLineColour(magenta);
        }
    }
}

void OnModuleCountLostFocus(PixelWindow& w)
{
    ApplyModuleCount(w);
}

void OnModuleCountSpin(PixelWindow& w, int step)
{
    // The sum may leave the range: 65 and a step of 1 give 66, which ApplyModuleCount turns back
    // into 65.
    setModuleCount(w, moduleCount(w) + step);
    ApplyModuleCount(w);
}

void OnModuleCountKeyDown(PixelWindow& w, int key, int modifiers)
{
    w.画板1->hide();
    const int step = modifiers == CtrlAlone ? 5 : 1;
    if (key == VK_RETURN) {
        ApplyModuleCount(w);
    } else if (key == VK_ADD) {
        setModuleCount(w, moduleCount(w) + step);
        ApplyModuleCount(w);
    } else if (key == VK_OEM_MINUS) {
        setModuleCount(w, moduleCount(w) - step);
        ApplyModuleCount(w);
    }
}

void OnDecodedTextKeyDown(PixelWindow& w, int key, int modifiers)
{
    if (modifiers != CtrlAlone || key != 'A')
        return;
    // textCursor() gives a copy, so the selection shows only once the cursor is set again.
    QTextCursor c = w.编辑框2->textCursor();
    c.setPosition(0);
    c.setPosition(int(w.编辑框2->toPlainText().size()), QTextCursor::KeepAnchor);
    w.编辑框2->setTextCursor(c);
}

} // namespace tessaron::pixel
