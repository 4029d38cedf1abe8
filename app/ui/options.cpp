// Placeholder until the option handlers are built.
#include "app/handlers.h"

namespace tessaron {
void RegenerateIfDataPresent(MainWindow&) {}
bool OnDataKeyDown(MainWindow&, int, int) { return true; }
void OnMaskSpin(MainWindow&, int) {}
} // namespace tessaron
