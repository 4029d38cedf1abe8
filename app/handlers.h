#pragma once
// The main converter's operations and event handlers.
#include "platform/text.h"

namespace tessaron {

class AboutWindow;
class MainWindow;
struct UpdateInfo;

// Start-up and end.
int RunMainProgram(int argc, char** argv);
void InitGlobals();
void ReleaseGlobals();
void OnMainWindowCreated(MainWindow& w);
void PrepareInstallFolder();
void RegisterReportEngine(MainWindow& w);
[[noreturn]] void OnExitMenu(MainWindow& w);
[[noreturn]] void OnMainWindowQueryClose(MainWindow& w);

// Rendering.
void GenerateSymbol(MainWindow& w);
QByteArray DecodeAndCrop(const GbkText& path);

// Decode handling and intake.
void DecodePicture(MainWindow& w, const GbkText& path);
void UpdateBalloonAnchor(MainWindow& w);
void OnPictureDropped(MainWindow& w, const GbkText& droppedList);
void OnOpenMenu(MainWindow& w);
void ImportFromScreen(MainWindow& w);
void OpenPicture(MainWindow& w, const GbkText& path);

// Export.
void OnExportClick(MainWindow& w);
void ExportSymbol(MainWindow& w, const GbkText& out);

// Option handlers. OnDataKeyDown returns false to swallow the key.
void RegenerateIfDataPresent(MainWindow& w);
bool OnDataKeyDown(MainWindow& w, int keyCode, int modifierState);
void OnMaskSpin(MainWindow& w, int direction);

// Update check (mode 0 automatic, 1 manual) and banner. RunUpdateCheckThread
// and CheckForUpdate run on the worker thread.
void StartUpdateCheck(MainWindow& w, int mode);
void OnCheckUpdateMenu(MainWindow& w);
void RunUpdateCheckThread();
void CheckForUpdate();
void ApplyUpdateInfo(MainWindow& w, UpdateInfo info, QByteArray bannerPicture);
void OnBannerClick(MainWindow& w);

// About text and home page.
void OnAboutMenu(MainWindow& w);
void LoadAboutText(AboutWindow& about);
void OnHomePageMenu(MainWindow& w);

} // namespace tessaron
