// The ways the main program ends, in child processes: each runs the whole
// program (RunMainProgram) and acts once the creation event is done.
#include "app/handlers.h"
#include "app/startup/globals.h"
#include "app/ui/aboutwindow.h"
#include "app/ui/mainwindow.h"
#include "platform/process.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <cstdlib>

using namespace tessaron;

namespace {

// Carries the scenario name from the test to its child process. In the parent it is unset, so
// startScenario does nothing there.
const char* const ScenarioVariable = "TESSARON_TEST_SCENARIO";
using testsupport::noteForParent;

// Runs after ReleaseGlobals (registered before it): were the globals released?
void noteGlobals()
{
    // All three must be cleared for "released". The check means something only because act fills
    // them first; otherwise they could be empty without any release.
    noteForParent(currentPicturePath.isEmpty() && bannerLink.isEmpty() && !imageProcessorSlot ? "released"
                                                                                               : "not released");
}

void act(MainWindow& w, const QByteArray& scenario)
{
    currentPicturePath = "C:\\picture.jpg";
    bannerLink = "http://example.invalid/";
    imageProcessor().create(2, 2);
    noteForParent("acting");
    if (scenario == "exit-menu") {
        w.退出->trigger();
    } else if (scenario == "close") {
        w.close();
    } else if (scenario == "close-with-about") {
        // A second window is still open when the main one closes, and the process must end all the
        // same.
        auto* about = new AboutWindow(&w);
        about->show();
        w.close();
    } else if (scenario == "loop-ends") {
        // quit() only asks the event loop to stop and then returns, so this case leaves before the
        // note below, which would count as a failure in the other cases.
        QApplication::quit();
        return;
    } else if (scenario == "std-exit") {
        std::exit(0);
    }
    // Reached only if the program did not end inside the action; the extra note then breaks the
    // exact list the parent expects.
    noteForParent("handler returned");
}

// Started with the program's application object: waits for the creation
// event to be done, then acts.
void startScenario()
{
    const QByteArray scenario = qgetenv(ScenarioVariable);
    if (scenario.isEmpty())
        return;
    // This runs while the application object is being constructed, before there is a main window,
    // so a timer looks for one every 10 ms. The combo box holding 41 entries is the sign that the
    // window has been filled.
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, scenario] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<MainWindow*>(top); w && w->组合框版本->count() == 41) {
                // Stopped before acting, because a scenario that returns to the event loop would
                // otherwise be started again at the next tick.
                poll->stop();
                act(*w, scenario);
                return;
            }
    });
    poll->start();
}
Q_COREAPP_STARTUP_FUNCTION(startScenario)

} // namespace

class TestLifecycle : public QObject {
    Q_OBJECT
private slots:
    void endsAtOnceWithCodeZero_data();
    void endsAtOnceWithCodeZero();
    void noDriveC();
};

void TestLifecycle::endsAtOnceWithCodeZero_data()
{
    QTest::addColumn<QByteArray>("scenario");
    QTest::newRow("退出") << QByteArray("exit-menu");
    QTest::newRow("closing the window") << QByteArray("close");
    QTest::newRow("closing with the About window open") << QByteArray("close-with-about");
    QTest::newRow("end of the message loop") << QByteArray("loop-ends");
    QTest::newRow("exit from a handler") << QByteArray("std-exit");
}

void TestLifecycle::endsAtOnceWithCodeZero()
{
    QFETCH(QByteArray, scenario);
    testsupport::TestPrefix prefix;
    const QString notes = prefix.root() + QStringLiteral("/notes");
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(ScenarioVariable), QString::fromLatin1(scenario));
    env.insert(QString::fromLatin1(testsupport::NotesVariable), notes);
    env.insert(QStringLiteral("TESSARON_MSGBOX_LOG"), prefix.root() + QStringLiteral("/messages.log"));
    // Runs this same test executable again; the argument makes main() take the program's path
    // instead of running the tests. The child reports through the notes file, so its standard
    // output stays free for the check below.
    const testsupport::ChildRun p =
        testsupport::runChild(QCoreApplication::applicationFilePath(), {QStringLiteral("--run-main-program")}, env);
    QVERIFY(p.finished);
    QCOMPARE(p.exitStatus, QProcess::NormalExit);
    QCOMPARE(p.exitCode, 0);
    QCOMPARE(p.output, QByteArray());  // RunMainProgram never returned
    // Ended inside the handler, after releasing the globals once.
    QCOMPARE(testsupport::notesIn(notes), (QStringList{"acting", "released"}));
    // Ending the program leaves both installed libraries in place.
    QCOMPARE(prefix.installFolderEntries(), (QStringList{"gregn6.dll", "quelt.dll"}));
}

void TestLifecycle::noDriveC()
{
    QTemporaryDir dir;
    {
        // An ordinary file stands where the prefix needs a folder, so file/prefix cannot be
        // created whatever rights the user has. The inner block closes the file before the program
        // starts.
        QFile blocker(dir.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    const QString log = dir.filePath(QStringLiteral("messages.log"));
    QProcessEnvironment env;
    env.insert(QStringLiteral("TESSARON_PREFIX"), dir.filePath(QStringLiteral("file/prefix")));
    env.insert(QStringLiteral("TESSARON_MSGBOX_LOG"), log);
    const testsupport::ChildRun p = testsupport::runChild(testsupport::builtProgram(), {}, env);
    QVERIFY(p.finished);
    QCOMPARE(p.exitStatus, QProcess::NormalExit);
    // The refusal also ends with code 0, so only the logged message tells it from a normal run.
    QCOMPARE(p.exitCode, 0);

    QFile f(log);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().trimmed().split('\n');
    QCOMPARE(lines.size(), 1);
    const QJsonObject m = QJsonDocument::fromJson(lines[0]).object();
    QCOMPARE(m["text"].toString(), QStringLiteral("本软件不支持在您的操作系统上运行，因为您的磁盘【 C: 】不存在。"));
    QCOMPARE(m["flags"].toInt(), 16);
    QCOMPARE(m["title"].toString(), QStringLiteral("运行出错！"));
    // Nothing created: no folder, no file, no registration.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{"file", "messages.log"}));
    // The file must still be empty, which shows that the program did not write to it either.
    QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("file"))).size(), 0);
}

int main(int argc, char** argv)
{
    // Decided before any QApplication exists, because RunMainProgram brings its own and Qt allows
    // one per process.
    if (argc > 1 && qstrcmp(argv[1], "--run-main-program") == 0) {
        platform::registerCleanup(noteGlobals);
        const int code = RunMainProgram(argc, argv);
        // Printed only if RunMainProgram returns; the parent expects empty output, so this line
        // makes the test fail.
        std::printf("RunMainProgram returned %d\n", code);
        return code;
    }
    QApplication app(argc, argv);
    TestLifecycle t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_lifecycle.moc"
