// The pixel converter's launch from the main window's menu and its ends: its
// own loop runs inside the menu command, the main window stays hidden, and
// both the close button and a close by the window system end the process
// with exit code 0. The whole program runs in child processes.
#include "app/handlers.h"
#include "app/ui/mainwindow.h"
#include "pixel/globals.h"
#include "pixel/handlers.h"
#include "pixel/pixelwindow.h"
#include "platform/process.h"
#include "mainprogram.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <cstdio>

using namespace tessaron;

namespace {

const char* const ScenarioVariable = "TESSARON_TEST_SCENARIO";
using testsupport::noteForParent;

template <typename W>
W* shownWindow()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<W*>(top); w && w->isVisible())
            return w;
    return nullptr;
}

// Runs last at the process's end (registered before all others).
void noteAtEnd()
{
    noteForParent(pixel::currentPicturePath.isEmpty() && pixel::horizontalGridLines.size() == 0 ? "pixel globals released"
                                                                                      : "pixel globals kept");
    noteForParent(shownWindow<MainWindow>() ? "main window shown" : "main window hidden");
}

// Waits for a shown window of the kind that is ready, then acts on it,
// polling from whichever loop runs.
template <typename W>
void whenShown(std::function<bool(W&)> ready, std::function<void(W&)> act)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, ready, act] {
        if (W* w = shownWindow<W>(); w && ready(*w)) {
            poll->stop();
            poll->deleteLater();
            act(*w);
        }
    });
    poll->start();
}

void startScenario()
{
    const QByteArray scenario = qgetenv(ScenarioVariable);
    if (scenario.isEmpty())
        return;
    // Once the creation event is done.
    auto created = [](MainWindow& main) { return main.组合框版本->count() == 41; };
    whenShown<MainWindow>(created, [scenario](MainWindow& main) {
        whenShown<pixel::PixelWindow>([](pixel::PixelWindow&) { return true; }, [scenario, &main](pixel::PixelWindow& w) {
            noteForParent(main.isVisible() ? "main visible" : "main hidden");
            noteForParent("pixel window shown");
            if (scenario == "close-button")
                QTest::mouseClick(w.图形按钮1, Qt::LeftButton);
            else if (scenario == "closed-by-system")
                w.close();
            noteForParent("handler returned");
        });
        main.像素版二维码转换->trigger();
        noteForParent("launch returned");
    });
}
Q_COREAPP_STARTUP_FUNCTION(startScenario)

} // namespace

class TestLaunch : public QObject {
    Q_OBJECT
private slots:
    void inProcess();
    void endsWithCodeZero_data();
    void endsWithCodeZero();
};

void TestLaunch::inProcess()
{
    QWidget main;
    main.show();
    bool loopRan = false;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (auto* w = shownWindow<pixel::PixelWindow>()) {
            poll.stop();
            loopRan = !main.isVisible() && w->pos() == QPoint(50, 50) && w->图片框1->width() == 250;
            w->close();
        }
    });
    poll.start();
    pixel::LaunchPixelConverter(&main);
    QVERIFY(loopRan);
    QVERIFY(!main.isVisible());
    QVERIFY(!shownWindow<pixel::PixelWindow>());
    QCOMPARE(pixel::horizontalGridLines.size(), 0);  // released when its loop ended
}

void TestLaunch::endsWithCodeZero_data()
{
    QTest::addColumn<QByteArray>("scenario");
    QTest::addColumn<QStringList>("notes");
    QTest::newRow("close button") << QByteArray("close-button")
                                  << QStringList{"main hidden", "pixel window shown", "pixel globals released",
                                                 "main window hidden"};
    // The converter's loop ends, the menu command returns, and with no window
    // left the program ends.
    QTest::newRow("closed by the window system")
        << QByteArray("closed-by-system")
        << QStringList{"main hidden", "pixel window shown", "handler returned", "launch returned",
                       "pixel globals released", "main window hidden"};
}

void TestLaunch::endsWithCodeZero()
{
    QFETCH(QByteArray, scenario);
    QFETCH(QStringList, notes);
    testsupport::TestPrefix prefix;
    const QString file = prefix.root() + QStringLiteral("/notes");
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(ScenarioVariable), QString::fromLatin1(scenario));
    env.insert(QString::fromLatin1(testsupport::NotesVariable), file);
    env.insert(QStringLiteral("TESSARON_MSGBOX_LOG"), prefix.root() + QStringLiteral("/messages.log"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const testsupport::ChildRun p =
        testsupport::runChild(QCoreApplication::applicationFilePath(), {QStringLiteral("--run-main-program")}, env);
    QVERIFY(p.finished);
    QCOMPARE(p.exitStatus, QProcess::NormalExit);
    QCOMPARE(p.exitCode, 0);
    QCOMPARE(p.output, QByteArray());  // RunMainProgram never returned
    QCOMPARE(testsupport::notesIn(file), notes);
}

int main(int argc, char** argv)
{
    return testsupport::testOrMainProgram<TestLaunch>(argc, argv, noteAtEnd);
}

#include "tst_launch.moc"
