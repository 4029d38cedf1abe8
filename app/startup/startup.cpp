// Placeholder until start-up is built.
#include "app/handlers.h"
#include "app/ui/mainwindow.h"

#include <QApplication>

namespace tessaron {
int RunMainProgram(int argc, char** argv)
{
    QApplication app(argc, argv);
    MainWindow w;
    w.show();
    return app.exec();
}
void InitGlobals() {}
void ReleaseGlobals() {}
void OnMainWindowCreated(MainWindow&) {}
void PrepareInstallFolder() {}
void RegisterReportEngine(MainWindow&) {}
void OnExitMenu(MainWindow&) { std::exit(0); }
void OnMainWindowQueryClose(MainWindow&) { std::exit(0); }
} // namespace tessaron
