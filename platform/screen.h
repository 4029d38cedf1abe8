#pragma once
// Screen capture.
#include "text.h"

class QWidget;

namespace platform {

// Captures the whole primary screen into a file. Format code 0 takes the kind
// from the file name's ending (".jpg" JPEG, ".tif" TIFF, otherwise BMP); the
// other codes are those of the image object. True when the file was written;
// a failed write leaves no file.
bool captureScreen(const GbkText& path, int formatCode);

// What a window shows in a rectangle of the screen (left, top, right, bottom,
// in screen pixels) when nothing covers it: the window's own rendering of that
// part, one picture pixel per pixel, as BMP bytes. Other windows over it and
// the screen's edges make no difference; empty when the rectangle is empty.
QByteArray captureWindowArea(QWidget* window, int left, int top, int right, int bottom);

} // namespace platform
