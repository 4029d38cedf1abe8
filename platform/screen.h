#pragma once
// Screen capture.
#include "text.h"

namespace platform {

// Captures the whole primary screen into a file. Format code 0 takes the kind
// from the file name's ending (".jpg" JPEG, ".tif" TIFF, otherwise BMP); the
// other codes are those of the image object. True when the file was written;
// a failed write leaves no file.
bool captureScreen(const GbkText& path, int formatCode);

} // namespace platform
