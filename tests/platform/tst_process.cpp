// Running a command line and waiting for it, with what the wait holds back;
// clean-up routines at the end.
#include "platform/droptarget.h"
#include "platform/heldwait.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/widgets.h"
#include "platform/window.h"
#include "testsupport.h"

#include <QFile>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

#include <cstdlib>
#include <functional>

namespace {

// Child modes of this program, used as the programs the tests run.
int runChild(const QStringList& args)
{
    // args begins after "--child", so for "--child exit 7" the mode is "exit" and args.value(1) is
    // "7". A mode that matches no branch, or is missing, falls through to the clean-up part and
    // ends with 3.
    const QString mode = args.value(0);
    if (mode == QLatin1String("exit"))
        return args.value(1).toInt();
    if (mode == QLatin1String("wait-for-file")) {
        // Ends once the file exists; a bound keeps a failed test from hanging.
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(args.value(1)))
            if (t.elapsed() > 60000)
                return 9;
            else
                QThread::msleep(5);
        return 0;
    }
    // Static because the clean-up routines use it while the process is ending, which in the
    // "return" mode is after this function has returned.
    static QString log;
    log = args.value(1);
    // Opens the file anew in append mode on each call, so a routine that ran twice would leave a
    // second line for cleanupRunsOnce to find.
    auto note = [](const char* what) {
        QFile f(log);
        if (f.open(QIODevice::Append))
            f.write(QByteArray(what) + '\n');
    };
    // The static closures hold copies of note, not references to a local. Being static themselves,
    // they can be used by the registered lambdas without a capture.
    static auto noteFirst = [note] { note("first"); };
    static auto noteSecond = [note] { note("second"); };
    // The order of registration matters: cleanupRunsOnce expects the routine registered last to
    // write its line first.
    platform::registerCleanup([] { noteFirst(); });
    platform::registerCleanup([] { noteSecond(); });
    // Each way of ending has its own code (5, 4 or 3), so the parent can tell them apart. If
    // endProcess came back, the child would end with 3 and the test would fail.
    if (mode == QLatin1String("end-process"))
        platform::endProcess(5);
    if (mode == QLatin1String("std-exit"))
        std::exit(4);
    return 3;  // "return": the end of main
}

// Keeps a path with blanks together as one argument of a command line. Quotes within s are not
// escaped, so s must contain none.
QString quoted(const QString& s) { return u'"' + s + u'"'; }

QString self() { return QCoreApplication::applicationFilePath(); }

// A window that counts its paintings and close requests.
class Counting : public QWidget {
public:
    int paints = 0;
    int closes = 0;
protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::white);
    }
    void closeEvent(QCloseEvent* e) override
    {
        // Counted before the base class accepts the event, after which the widget is hidden. Tests
        // can therefore check the count and the visibility separately.
        ++closes;
        QWidget::closeEvent(e);
    }
};

// A command that runs until step, called every few milliseconds meanwhile,
// returns true. Then a call is handed over to run once the held wait has
// ended: when heldCallsRan is true, whatever the wait held back has run.
class HeldCommand {
public:
    // Blocks until the command ends and returns its exit code, so step must be driven by a timer
    // that fires inside the wait. If step never returns true, the file is not created and the
    // child gives up after 60 seconds with 9, which becomes the result here.
    int run(const std::function<bool()>& step)
    {
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        QTimer tick;
        tick.setInterval(5);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (!step())
                return;
            tick.stop();
            // Handed over while the command is still running, before the file lets it end. The
            // call captures this, so the object must live until heldCallsRan is true; the tests
            // keep it as a local and wait for the flag.
            platform::runOutsideHeldWaits([this] { heldCallsRan = true; });
            // Opening for writing creates the empty file, and its existence is all the child looks
            // for.
            QFile(go).open(QIODevice::WriteOnly);
        });
        tick.start();
        return platform::runCommandLineAndWait(
            platform::fromUnicode(quoted(self()) + " --child wait-for-file " + quoted(go)));
    }
    bool heldCallsRan = false;
};

} // namespace

// Qt Test calls the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the slot it is named after.
class TestProcess : public QObject {
    Q_OBJECT
private slots:
    void splitCommandLine_data();
    void splitCommandLine();
    void hostProgram_data();
    void hostProgram();
    void waitGivesExitCode();
    void unknownProgram();
    void regsvr32IsTheToolBesideTheProgram();
    void waitRepaintsAndHoldsCloses();
    void focusLossWaitsForTheCommand_data();
    void focusLossWaitsForTheCommand();
    void dropWaitsForTheCommand();
    void clickWaitsForTheCommand_data();
    void clickWaitsForTheCommand();
    void timerTicksAfterTheCommand_data();
    void timerTicksAfterTheCommand();
    void cleanupRunsOnce_data();
    void cleanupRunsOnce();
};

void TestProcess::splitCommandLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("args");
    // Backslashes that do not stand before a quote are kept as they are, and the quotes around the
    // path are removed.
    QTest::newRow("registration") << R"(regsvr32.exe "C:\Program Files\Vembrix\Tessaron3.0\gregn6.dll")"
                                  << QStringList{"regsvr32.exe", R"(C:\Program Files\Vembrix\Tessaron3.0\gregn6.dll)"};
    QTest::newRow("quoted program") << R"("C:\Program Files\a b\tool.exe" x)"
                                    << QStringList{R"(C:\Program Files\a b\tool.exe)", "x"};
    QTest::newRow("program backslashes") << R"(C:\dir\p.exe a\b\c)" << QStringList{R"(C:\dir\p.exe)", R"(a\b\c)"};
    QTest::newRow("blanks") << "  p \t a   b  " << QStringList{"p", "a", "b"};
    // A pair of quotes with nothing between them still counts as an argument, unlike a run of
    // blanks.
    QTest::newRow("empty argument") << R"(p "" x)" << QStringList{"p", "", "x"};
    // Inside quotes, a doubled quote stands for one quote character and the quoted part goes on,
    // so x, "" and y give x"y.
    QTest::newRow("quote in quotes") << R"(p "x""y")" << QStringList{"p", R"(x"y)"};
    // Of the three backslashes, the first two give one backslash and the third makes the quote
    // literal: a\\\"b becomes a\"b.
    QTest::newRow("escaped quote") << R"(p a\\\"b)" << QStringList{"p", R"(a\"b)"};
    // Two backslashes give one, which leaves the quote free to close the argument. So b is an
    // argument of its own.
    QTest::newRow("backslash before closing quote") << R"(p "a\\" b)" << QStringList{"p", R"(a\)", "b"};
    QTest::newRow("quotes inside an argument") << R"(p a"b c"d)" << QStringList{"p", "ab cd"};
    QTest::newRow("nothing") << "   " << QStringList{};
}

void TestProcess::splitCommandLine()
{
    QFETCH(QString, line);
    QFETCH(QStringList, args);
    QCOMPARE(platform::splitCommandLine(line), args);
}

void TestProcess::hostProgram_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("host");
    // The expected host has no .exe suffix and lies in this program's own directory, whatever
    // folder or letter case the command line used.
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/regsvr32");
    QTest::newRow("regsvr32.exe") << "regsvr32.exe" << tool;
    QTest::newRow("upper case") << "REGSVR32.EXE" << tool;
    QTest::newRow("system folder") << R"(C:\Windows\System32\regsvr32.exe)" << tool;
    QTest::newRow("no suffix") << "regsvr32" << tool;
    // A name other than regsvr32 comes back unchanged, without a directory added.
    QTest::newRow("other name") << "sh" << "sh";
}

void TestProcess::hostProgram()
{
    QFETCH(QString, name);
    QFETCH(QString, host);
    QCOMPARE(platform::hostProgram(name), host);
}

void TestProcess::waitGivesExitCode()
{
    // The 7 shows that the child's own code is passed on, not just whether it succeeded or failed.
    QCOMPARE(platform::runCommandLineAndWait(platform::fromUnicode(quoted(self()) + " --child exit 7")), 7);
    QCOMPARE(platform::runCommandLineAndWait(platform::fromUnicode(quoted(self()) + " --child exit 0")), 0);
}

void TestProcess::unknownProgram()
{
    testsupport::TestPrefix prefix;
    QCOMPARE(platform::runCommandLineAndWait(R"("C:\no such\program.exe" x)"), -1);
}

void TestProcess::regsvr32IsTheToolBesideTheProgram()
{
    testsupport::TestPrefix prefix;
    const QString log = prefix.root() + QStringLiteral("/messages.log");
    // The child inherits the environment, so the variable is set before the run. It is removed
    // straight afterwards so that programs started by later tests do not get it.
    qputenv("TESSARON_MSGBOX_LOG", log.toUtf8());
    const int code = platform::runCommandLineAndWait(R"(regsvr32.exe "C:\Program Files\none.dll")");
    qunsetenv("TESSARON_MSGBOX_LOG");
    QCOMPARE(code, 3);  // the library did not load
    const std::vector<platform::MessageBoxCall> messages = testsupport::loggedMessages(log);
    // A failed QCOMPARE leaves the function, so messages[0] below is read only when there is an
    // entry.
    QCOMPARE(messages.size(), size_t(1));
    // The tool got the program path as written.
    QVERIFY2(messages[0].text.contains(QStringLiteral(R"("C:\Program Files\none.dll")")), qPrintable(messages[0].text));
    QCOMPARE(messages[0].flags, 16);
    QCOMPARE(messages[0].title, QStringLiteral("RegSvr32"));
}

void TestProcess::waitRepaintsAndHoldsCloses()
{
    QTemporaryDir dir;
    const QString go = dir.filePath(QStringLiteral("go"));
    Counting w;
    w.resize(200, 100);
    platform::showSettled(&w);
    // A window that is not exposed gets no paint events, and the step below would then wait in
    // vain for the count to rise.
    QVERIFY(w.windowHandle() && w.windowHandle()->isExposed());

    // While the program runs: ask for a repaint and a close; once the repaint
    // has happened, let the program end.
    int paintsBefore = -1;
    bool closedDuring = false;
    QTimer tick;
    tick.setInterval(5);
    connect(&tick, &QTimer::timeout, this, [&] {
        // The first tick, marked by -1, notes the count and makes both requests. update() only
        // schedules the painting, so it is a later tick that sees the count rise and creates the
        // file.
        if (paintsBefore < 0) {
            paintsBefore = w.paints;
            w.update();
            // QWidget::close() would send the close event to the widget directly, so the request
            // is made through the QWindow instead.
            w.windowHandle()->close();
            closedDuring = !w.isVisible() || w.closes > 0;
        } else if (w.paints > paintsBefore) {
            tick.stop();
            QFile(go).open(QIODevice::WriteOnly);
        }
    });
    tick.start();
    const int code = platform::runCommandLineAndWait(platform::fromUnicode(quoted(self()) + " --child wait-for-file " + quoted(go)));
    QCOMPARE(code, 0);
    QVERIFY(paintsBefore >= 0);
    QVERIFY(w.paints > paintsBefore);  // it repainted during the wait
    QVERIFY(!closedDuring);
    // No event loop has run in this function since the wait returned, so a close that was held
    // must still be outstanding here. QTRY_COMPARE below then processes events until it arrives.
    QCOMPARE(w.closes, 0);
    QVERIFY(w.isVisible());
    QTRY_COMPARE(w.closes, 1);  // the held close comes through afterwards
    QVERIFY(!w.isVisible());
}

void TestProcess::focusLossWaitsForTheCommand_data()
{
    QTest::addColumn<bool>("toAnotherWindow");
    QTest::addColumn<bool>("comesBack");
    QTest::newRow("another control") << false << false;
    QTest::newRow("another window") << true << false;
    QTest::newRow("away and back") << true << true;
}

// The box's lost-focus event is held until the command has ended, and then
// raised only if the focus is still away.
void TestProcess::focusLossWaitsForTheCommand()
{
    QFETCH(bool, toAnotherWindow);
    QFETCH(bool, comesBack);
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* edit = new platform::DataEdit(&w);
    auto* other = new QPushButton(QStringLiteral("x"), &w);
    layout->addWidget(edit);
    layout->addWidget(other);
    platform::showSettled(&w);
    w.activateWindow();
    // hasFocus() is true only in the active window, so activation has to be complete before the
    // box is given the focus.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QWidget second;
    second.resize(100, 50);
    QSignalSpy lost(edit, &platform::DataEdit::lostFocus);

    int lostDuringTheWait = -1;
    // A change of the active window takes effect only after events have been processed, so the
    // steps are spread over ticks. For "away and back": show the second window, wait until the box
    // has lost the focus, activate the first window, wait until the box has it again, then count.
    enum { MoveAway, Away, Back } phase = MoveAway;
    HeldCommand command;
    const int code = command.run([&] {
        switch (phase) {
        case MoveAway:
            if (toAnotherWindow) {
                second.show();
                second.activateWindow();
            } else {
                other->setFocus();
            }
            phase = Away;
            return false;
        case Away:
            if (edit->hasFocus())
                return false;
            if (comesBack) {
                w.activateWindow();
                phase = Back;
                return false;
            }
            break;
        case Back:
            if (!edit->hasFocus())
                return false;
            break;
        }
        // Reached only when the focus is where the row wants it, with the command still running,
        // so a lost-focus event raised too early would be in this count.
        lostDuringTheWait = lost.count();
        return true;
    });
    QCOMPARE(code, 0);
    QCOMPARE(lostDuringTheWait, 0);
    QTRY_VERIFY(command.heldCallsRan);
    // Checked after heldCallsRan, since a count of 0 proves nothing while held events may still be
    // on their way.
    QCOMPARE(lost.count(), comesBack ? 0 : 1);
}

// A drop during the command is taken, and its names reach the handler once
// the command has ended.
void TestProcess::dropWaitsForTheCommand()
{
    QWidget w;
    w.resize(200, 100);
    platform::DropTarget target;
    QVERIFY(target.registerWindow(&w));
    platform::showSettled(&w);
    QSignalSpy dropped(&target, &platform::DropTarget::filesDropped);
    const QStringList files{QStringLiteral("/pictures/a b.jpg"), QStringLiteral("/pictures/c.bmp")};

    bool accepted = false;
    int droppedDuringTheWait = -1;
    HeldCommand command;
    const int code = command.run([&] {
        // As the window system hands a drop to the window.
        QMimeData mime;
        // The three events share this data object. sendEvent returns only after the event has been
        // handled, so a local is enough.
        mime.setUrls({QUrl::fromLocalFile(files[0]), QUrl::fromLocalFile(files[1])});
        QWindow* window = w.windowHandle();
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        QDragMoveEvent move(QPoint(60, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &move);
        QDropEvent drop(QPointF(60, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);
        // Acceptance is read while the command still runs: the drag must be answered at once, even
        // though filesDropped is raised later.
        accepted = enter.isAccepted() && move.isAccepted() && drop.isAccepted();
        droppedDuringTheWait = dropped.count();
        return true;
    });
    QCOMPARE(code, 0);
    QVERIFY(accepted);
    QCOMPARE(droppedDuringTheWait, 0);
    QTRY_VERIFY(command.heldCallsRan);
    QCOMPARE(dropped.count(), 1);
    QCOMPARE(dropped[0][0].value<GbkText>(), platform::DropTarget::joinNames(files));
}

void TestProcess::clickWaitsForTheCommand_data()
{
    QTest::addColumn<QString>("control");
    // The signal is kept as its SIGNAL() text, from which QSignalSpy can be built, so one test
    // body serves two unrelated classes.
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QVariantList>("arguments");
    QTest::newRow("picture box") << "picture" << QByteArray(SIGNAL(leftButtonReleased(int, int, int)))
                                 << QVariantList{7, 9, 1};
    QTest::newRow("spin control") << "spin" << QByteArray(SIGNAL(pressed(int))) << QVariantList{1};
}

// A click that reaches a control during the command raises its event once
// the command has ended.
void TestProcess::clickWaitsForTheCommand()
{
    QFETCH(QString, control);
    QFETCH(QByteArray, signal);
    QFETCH(QVariantList, arguments);
    QWidget w;
    w.resize(200, 100);
    auto* picture = new platform::PictureBox(&w);
    picture->setGeometry(0, 0, 100, 100);
    auto* spin = new platform::SpinControl(&w);
    spin->setGeometry(100, 0, 44, 22);
    platform::showSettled(&w);
    // The cast gives both branches of the conditional a common type, as the two control pointers
    // have none of their own.
    QObject* source = control == QLatin1String("picture") ? static_cast<QObject*>(picture) : spin;
    QSignalSpy raised(source, signal.constData());

    int raisedDuringTheWait = -1;
    HeldCommand command;
    const int code = command.run([&] {
        if (source == picture)
            QTest::mouseClick(picture, Qt::LeftButton, Qt::ControlModifier, QPoint(7, 9));
        else
            QTest::mouseClick(spin->findChild<QToolButton*>(QStringLiteral("up")), Qt::LeftButton);
        // mouseClick has delivered press and release by the time it returns, so an event raised
        // directly would already be counted.
        raisedDuringTheWait = raised.count();
        return true;
    });
    QCOMPARE(code, 0);
    QCOMPARE(raisedDuringTheWait, 0);
    QTRY_VERIFY(command.heldCallsRan);
    QCOMPARE(raised.count(), 1);
    QCOMPARE(raised[0], arguments);
}

void TestProcess::timerTicksAfterTheCommand_data()
{
    QTest::addColumn<bool>("stopDuringTheWait");
    QTest::addColumn<int>("ticksAfter");
    QTest::newRow("running") << false << 1;  // the ticks held back come as one
    QTest::newRow("stopped meanwhile") << true << 0;
}

void TestProcess::timerTicksAfterTheCommand()
{
    QFETCH(bool, stopDuringTheWait);
    QFETCH(int, ticksAfter);
    platform::Timer timer;
    int ticks = 0;
    connect(&timer, &platform::Timer::tick, this, [&] {
        ++ticks;
        // Stops the timer on its first tick. Otherwise it would go on ticking while the test waits
        // for heldCallsRan, and the count would depend on timing.
        timer.setInterval(0);
    });
    timer.setInterval(1);
    QElapsedTimer waited;
    int ticksDuringTheWait = -1;
    HeldCommand command;
    const int code = command.run([&] {
        // Started by the first step, so the 30 ms lie wholly within the wait. The elapsed time of
        // a timer that was not started is undefined.
        if (!waited.isValid())
            waited.start();
        if (waited.elapsed() < 30)  // the timer has fired many times by then
            return false;
        ticksDuringTheWait = ticks;
        // Stopping also has to discard the ticks already held back, which is why this row expects
        // 0 and not 1.
        if (stopDuringTheWait)
            timer.setInterval(0);
        return true;
    });
    QCOMPARE(code, 0);
    QCOMPARE(ticksDuringTheWait, 0);
    QTRY_VERIFY(command.heldCallsRan);
    QCOMPARE(ticks, ticksAfter);
}

void TestProcess::cleanupRunsOnce_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("exitCode");
    // The codes must match those runChild uses for the same modes.
    QTest::newRow("end process") << "end-process" << 5;
    QTest::newRow("std::exit") << "std-exit" << 4;
    QTest::newRow("return from main") << "return" << 3;
}

void TestProcess::cleanupRunsOnce()
{
    QFETCH(QString, mode);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("cleanup.log"));
    QProcess p;
    p.start(self(), {QStringLiteral("--child"), mode, log});
    QVERIFY(p.waitForFinished(60000));
    // Tells a regular end from a crash, for which the exit code would mean nothing.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), exitCode);
    QFile f(log);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The exact content checks three things at once: both routines ran, each ran once, and they
    // ran in reverse order of registration.
    QCOMPARE(f.readAll(), QByteArray("second\nfirst\n"));
}

int main(int argc, char** argv)
{
    // Decided before any QApplication exists, so a child runs with a QCoreApplication only and
    // needs no display. mid(2) drops the program name and "--child".
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0) {
        QCoreApplication app(argc, argv);
        return runChild(app.arguments().mid(2));
    }
    QApplication app(argc, argv);
    TestProcess t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_process.moc"
