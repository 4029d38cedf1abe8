#pragma once
// Application-wide state of the main converter, user-interface thread only.
#include "platform/image.h"
#include "platform/text.h"

#include <cstdint>
#include <memory>

namespace tessaron {

// The fixed folder that holds the components and every temporary file.
inline const GbkText InstallFolder = "C:\\Program Files\\Vembrix\\Tessaron3.0";

extern GbkText currentPicturePath;
// The image object slot; the object is made on first use.
extern std::unique_ptr<platform::ImageObject> imageProcessorSlot;
platform::ImageObject& imageProcessor();
struct BalloonAnchor { int32_t x = 0; int32_t y = 0; };
extern BalloonAnchor balloonAnchor;
extern int32_t updateCheckMode;  // 0 automatic, 1 manual
extern GbkText bannerLink;

} // namespace tessaron
