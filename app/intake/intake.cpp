// Placeholder until intake is built.
#include "app/handlers.h"

namespace tessaron {
void DecodePicture(MainWindow&, const GbkText&) {}
void UpdateBalloonAnchor(MainWindow&) {}
void OnPictureDropped(MainWindow&, const GbkText&) {}
void OnOpenMenu(MainWindow&) {}
void ImportFromScreen(MainWindow&) {}
void OpenPicture(MainWindow&, const GbkText&) {}
} // namespace tessaron
