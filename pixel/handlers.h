#pragma once
// The pixel converter's operations and event handlers.
#include "platform/text.h"

#include <cstdint>

class QWidget;

namespace tessaron::pixel {

class PixelWindow;

// Launch, life and end.
void LaunchPixelConverter(QWidget* mainWindow);
void RunPixelProgram();
void InitPixelGlobals();
void ReleasePixelGlobals();
void OnPixelWindowCreated(PixelWindow& w);
void OnMinimizeClick(PixelWindow& w);
[[noreturn]] void OnPixelExitClick(PixelWindow& w);
void OnCancelResultClick(PixelWindow& w);

// Module count and grid.
void ApplyModuleCount(PixelWindow& w);
void ClearModuleGrid();
void BuildModuleGrid(PixelWindow& w);
void OnModuleCountLostFocus(PixelWindow& w);
void OnModuleCountSpin(PixelWindow& w, int step);
void OnModuleCountKeyDown(PixelWindow& w, int key, int modifiers);
void OnDecodedTextKeyDown(PixelWindow& w, int key, int modifiers);

} // namespace tessaron::pixel
