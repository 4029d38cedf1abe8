/*
 * Defines the state the handlers share; imageProcessor() refills an emptied slot, so references to
 * its object must not outlive a reset.
 */
#include "globals.h"

namespace tessaron {

GbkText currentPicturePath;
std::unique_ptr<platform::ImageObject> imageProcessorSlot;
BalloonAnchor balloonAnchor;
int32_t updateCheckMode = 0;
GbkText bannerLink;

platform::ImageObject& imageProcessor()
{
    if (!imageProcessorSlot)
        imageProcessorSlot = std::make_unique<platform::ImageObject>();
    return *imageProcessorSlot;
}

} // namespace tessaron
