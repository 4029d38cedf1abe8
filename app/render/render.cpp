// Placeholder until rendering is built.
#include "app/handlers.h"

namespace tessaron {
void GenerateSymbol(MainWindow&) {}
QByteArray DecodeAndCrop(const GbkText&) { return {}; }
} // namespace tessaron
