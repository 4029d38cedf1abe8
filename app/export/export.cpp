// Placeholder until export is built.
#include "app/handlers.h"

namespace tessaron {
void OnExportClick(MainWindow&) {}
void ExportSymbol(MainWindow&, const GbkText&) {}
} // namespace tessaron
