// The ways the main program ends, in child processes: each runs the whole
// program (RunMainProgram) and acts once the creation event is done.
#include "app/handlers.h"
#include "app/startup/globals.h"
#include "app/ui/aboutwindow.h"
#include "app/ui/mainwindow.h"
#include "platform/process.h"
#include "localhttpserver.h"
#include "mainprogram.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <cstdlib>

using namespace tessaron;

namespace {

const char* const ScenarioVariable = "TESSARON_TEST_SCENARIO";
// When set, the scenario waits for this file before it acts.
const char* const GoVariable = "TESSARON_TEST_GO";

using testsupport::noteForParent;

// Runs after ReleaseGlobals (registered before it): were the globals released?
void noteGlobals()
{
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
        auto* about = new AboutWindow(&w);
        about->show();
        w.close();
    } else if (scenario == "loop-ends") {
        QApplication::quit();
        return;
    } else if (scenario == "std-exit") {
        std::exit(0);
    }
    noteForParent("handler returned");
}

// Started with the program's application object: waits for the creation
// event to be done, then acts.
void startScenario()
{
    const QByteArray scenario = qgetenv(ScenarioVariable);
    if (scenario.isEmpty())
        return;
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, scenario] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<MainWindow*>(top); w && w->组合框版本->count() == 41
                && (!qEnvironmentVariableIsSet(GoVariable) || QFile::exists(qEnvironmentVariable(GoVariable)))) {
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
    void noDriveC_data();
    void noDriveC();
};

void TestLifecycle::endsAtOnceWithCodeZero_data()
{
    QTest::addColumn<QByteArray>("scenario");
    QTest::addColumn<bool>("duringCheck");  // the update server has not answered yet
    QTest::newRow("退出") << QByteArray("exit-menu") << false;
    QTest::newRow("closing the window") << QByteArray("close") << false;
    QTest::newRow("closing with the About window open") << QByteArray("close-with-about") << false;
    QTest::newRow("end of the message loop") << QByteArray("loop-ends") << false;
    QTest::newRow("exit from a handler") << QByteArray("std-exit") << false;
    QTest::newRow("退出 during an update check") << QByteArray("exit-menu") << true;
    QTest::newRow("closing the window during an update check") << QByteArray("close") << true;
    QTest::newRow("end of the message loop during an update check") << QByteArray("loop-ends") << true;
    QTest::newRow("exit from a handler during an update check") << QByteArray("std-exit") << true;
}

void TestLifecycle::endsAtOnceWithCodeZero()
{
    QFETCH(QByteArray, scenario);
    QFETCH(bool, duringCheck);
    testsupport::TestPrefix prefix;
    testsupport::LocalHttpServer server;
    const QString replyPath = QStringLiteral("/qt/yz/ruvel/3.php");
    server.hold(replyPath);
    const QString go = prefix.root() + QStringLiteral("/go");
    const QString notes = prefix.root() + QStringLiteral("/notes");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ScenarioVariable), QString::fromLatin1(scenario));
    env.insert(QString::fromLatin1(testsupport::NotesVariable), notes);
    env.insert(QStringLiteral("TESSARON_MSGBOX_LOG"), prefix.root() + QStringLiteral("/messages.log"));
    if (duringCheck) {
        prefix.writeSettings({"UpdateServer=" + server.origin()});
        env.insert(QString::fromLatin1(GoVariable), go);
    }
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--run-main-program")});
    if (duringCheck) {
        QTRY_COMPARE_WITH_TIMEOUT(server.requests(replyPath), 1, 30000);
        QVERIFY(testsupport::writeFileBytes(go, {}));
    }
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(p.readAllStandardOutput(), QByteArray());  // RunMainProgram never returned
    // Ended inside the handler, after releasing the globals once.
    QCOMPARE(testsupport::notesIn(notes), (QStringList{"acting", "released"}));
    QCOMPARE(prefix.installFolderEntries(), (QStringList{"gregn6.dll", "quelt.dll"}));
}

void TestLifecycle::noDriveC_data()
{
    QTest::addColumn<QString>("prefix");   // below the temporary folder
    QTest::addColumn<QString>("blocker");  // a file made there first
    QTest::newRow("the prefix cannot be made") << "file/prefix" << "file";
    QTest::newRow("a file in the drive's place") << "prefix" << "prefix/drive_c";
}

void TestLifecycle::noDriveC()
{
    QFETCH(QString, prefix);
    QFETCH(QString, blocker);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QFileInfo(dir.filePath(blocker)).path()));
    {
        QFile f(dir.filePath(blocker));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString log = dir.filePath(QStringLiteral("messages.log"));
    QProcessEnvironment env;
    env.insert(QStringLiteral("TESSARON_PREFIX"), dir.filePath(prefix));
    env.insert(QStringLiteral("TESSARON_MSGBOX_LOG"), log);
    // A start-up that wrongly goes on ends at once instead of waiting for the user.
    env.insert(QString::fromLatin1(ScenarioVariable), QStringLiteral("exit-menu"));
    const testsupport::ChildRun p =
        testsupport::runChild(QCoreApplication::applicationFilePath(), {QStringLiteral("--run-main-program")}, env);
    QVERIFY(p.finished);
    QCOMPARE(p.exitStatus, QProcess::NormalExit);
    QCOMPARE(p.exitCode, 0);

    QCOMPARE(testsupport::shownMessages(testsupport::loggedMessages(log)),
             QStringList{testsupport::shownMessage(
                 QStringLiteral("本软件不支持在您的操作系统上运行，因为您的磁盘【 C: 】不存在。"), 16,
                 QStringLiteral("运行出错！"))});
    // Nothing created: no folder, no file, no registration.
    QDirIterator all(dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList entries;
    while (all.hasNext())
        entries << QDir(dir.path()).relativeFilePath(all.next());
    entries.sort();
    QStringList expected{blocker, QStringLiteral("messages.log")};
    if (blocker.contains(u'/'))
        expected << QFileInfo(blocker).path();
    expected.sort();
    QCOMPARE(entries, expected);
    QCOMPARE(QFileInfo(dir.filePath(blocker)).size(), 0);
}

int main(int argc, char** argv)
{
    return testsupport::testOrMainProgram<TestLifecycle>(argc, argv, noteGlobals);
}

#include "tst_lifecycle.moc"
