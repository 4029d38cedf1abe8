// The life of the process: entry, start-up work in the main window's creation
// event, the install folder with its components, and the ways to the end.
#include "app/handlers.h"
#include "app/startup/carried.h"
#include "app/startup/globals.h"
#include "app/ui/mainwindow.h"
#include "app/ui/programicon.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/window.h"

#include <QApplication>
#include <QComboBox>

namespace tessaron {
namespace {

const GbkText ReportEnginePath = InstallFolder + "\\gregn6.dll";
const GbkText DecoderLibraryPath = InstallFolder + "\\quelt.dll";

void WriteAndRegisterReportEngine()
{
    platform::writeFile(ReportEnginePath, carriedReportEngine());
    platform::runCommandLineAndWait("regsvr32.exe \"" + ReportEnginePath + "\"");
}

// The decoding package is linked into the program, so loading it under the
// name "quelt" leaves only its start routine, which has nothing to set up.
void StartDecodingPackage() {}

} // namespace

int RunMainProgram(int argc, char** argv)
{
    InitGlobals();
    platform::registerCleanup(ReleaseGlobals);
    {
        QApplication app(argc, argv);
        QApplication::setWindowIcon(programIcon());
        MainWindow w;
        // The creation event needs the real frame, and runs before any user
        // input reaches the window.
        platform::showSettled(&w);
        OnMainWindowCreated(w);
        QApplication::exec();
        // Ended here, with the application still up: an update check that is
        // still running is dropped with the process, not waited for.
        platform::endProcess(0);
    }
}

void InitGlobals()
{
    currentPicturePath.clear();
    imageProcessorSlot.reset();
    balloonAnchor = {};
    updateCheckMode = 0;
    bannerLink.clear();
}

void ReleaseGlobals()
{
    currentPicturePath = GbkText();
    imageProcessorSlot.reset();
    bannerLink = GbkText();
}

void OnMainWindowCreated(MainWindow& w)
{
    // Client area 524 x 342, height first, whatever the frame and menu bar.
    platform::setOuterHeight(&w, platform::outerHeight(&w) + 342 - platform::clientHeight(&w));
    platform::setOuterWidth(&w, platform::outerWidth(&w) + 524 - platform::clientWidth(&w));

    // Drive test.
    if (!platform::pathExists("C:\\nul")) {
        platform::messageBox(platform::fromUnicode(
                                 QStringLiteral("本软件不支持在您的操作系统上运行，因为您的磁盘【 C: 】不存在。")),
                             platform::MessageOk | platform::MessageIconError,
                             platform::fromUnicode(QStringLiteral("运行出错！")));
        platform::endProcess(0);
    }

    // Folder chain and components.
    PrepareInstallFolder();

    // The decoding package.
    StartDecodingPackage();

    // Version list "0" to "40".
    for (int i = 1; i <= 41; ++i)
        w.组合框版本->addItem(platform::toUnicode(platform::numberToText(qint64(i - 1))));
    w.组合框版本->setCurrentIndex(0);

    // Drop target.
    w.拖放对象1->registerWindow(&w);

    // The automatic update check, on a worker thread.
    StartUpdateCheck(w, 0);
}

void PrepareInstallFolder()
{
    for (const GbkText& folder : {GbkText("C:\\Program Files"), GbkText("C:\\Program Files\\Vembrix"), InstallFolder})
        if (!platform::pathExists(folder))
            platform::createFolder(folder);
    if (!platform::pathExists(ReportEnginePath))
        WriteAndRegisterReportEngine();
    if (!platform::pathExists(DecoderLibraryPath))
        platform::writeFile(DecoderLibraryPath, carriedDecoderLibrary());
}

void RegisterReportEngine(MainWindow&)
{
    WriteAndRegisterReportEngine();
}

void OnExitMenu(MainWindow&)
{
    platform::endProcess(0);
}

void OnMainWindowQueryClose(MainWindow&)
{
    platform::endProcess(0);
}

} // namespace tessaron
