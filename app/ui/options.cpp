// The option handlers: every change of an option renders the symbol again
// while there is data to render.
#include "app/handlers.h"
#include "app/ui/mainwindow.h"

#include <QComboBox>

namespace tessaron {
namespace {

constexpr int VK_RETURN = 13;
constexpr int CtrlAlone = 1;

bool dataPresent(const MainWindow& w)
{
    return !w.编辑框数据->gbkText().isEmpty();
}

} // namespace

void RegenerateIfDataPresent(MainWindow& w)
{
    if (dataPresent(w))
        GenerateSymbol(w);
}

bool OnDataKeyDown(MainWindow& w, int keyCode, int modifierState)
{
    if (keyCode == VK_RETURN && modifierState == CtrlAlone) {
        GenerateSymbol(w);
        return false;  // no line break goes into the box
    }
    return true;
}

void OnMaskSpin(MainWindow& w, int direction)
{
    QComboBox* masks = w.组合框掩模;
    const int index = masks->currentIndex();
    if (direction == 1) {
        if (index < masks->count() - 1)
            masks->setCurrentIndex(index + 1);
    } else if (index > 0) {
        masks->setCurrentIndex(index - 1);
    }
    if (dataPresent(w))
        GenerateSymbol(w);
}

} // namespace tessaron
