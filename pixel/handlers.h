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

// Automatic location.
struct CaptureRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
// The frame's screen rectangle as the window and the frame stand now.
CaptureRect captureRect(const PixelWindow& w);
// The picture the frame shows there (see platform::captureWindowArea).
QByteArray captureFrame(PixelWindow& w);
void AutoLocate(PixelWindow& w);
void OnLocateTimer(PixelWindow& w);

// Source intake. DecodeAndCropSource gives the picture cropped to its first
// symbol as JPEG bytes (empty on failure) and puts that symbol's text in 编辑框2.
QByteArray DecodeAndCropSource(PixelWindow& w, const GbkText& path);
void OnPixelPictureDropped(PixelWindow& w, const GbkText& names);
void OnImportClick(PixelWindow& w);
void ImportSourceFromScreen(PixelWindow& w, int x, int y, int keys);

// Module sampling and the decode check; CheckDecodedText gives 1 when the
// picture's first symbol reads as the text of 编辑框2, else 0.
void SampleModules(PixelWindow& w);
void ConvertAndCheck(PixelWindow& w);
int32_t CheckDecodedText(PixelWindow& w, const GbkText& path);

// SVG export.
void ExportSvg(PixelWindow& w);

} // namespace tessaron::pixel
