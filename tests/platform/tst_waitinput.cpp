// Under a real X server: what the user does while a command runs (a click, a
// window of another program taking the focus, a file dropped from another
// program) reaches the program only once the command has ended.
#include "platform/droptarget.h"
#include "platform/misc.h"
#include "platform/process.h"
#include "platform/widgets.h"
#include "platform/window.h"
#include "xserver.h"

#include <QApplication>
#include <QDrag>
#include <QDeadlineTimer>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <functional>

namespace {

// Tells where the window system has moved it.
class Window : public QWidget {
public:
    QPoint lastMove;
protected:
    void moveEvent(QMoveEvent* e) override { lastMove = e->pos(); }
};

QString quoted(const QString& s) { return u'"' + s + u'"'; }

// Runs this program with the arguments as the command, calling step every few
// milliseconds meanwhile until it returns true.
int runWhile(const QString& arguments, const std::function<bool()>& step)
{
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (step())
            tick.stop();
    });
    tick.start();
    return platform::runCommandLineAndWait(
        platform::fromUnicode(quoted(QCoreApplication::applicationFilePath()) + u' ' + arguments));
}

// Sees the drags that reach a window, before its drop target does.
class DragWatch : public QObject {
public:
    bool moved = false;
    bool dropped = false;
protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        moved |= e->type() == QEvent::DragMove;
        dropped |= e->type() == QEvent::Drop;
        return false;
    }
};

// The window of the program that drags files: a press on it starts the drag.
class DragSource : public QWidget {
public:
    explicit DragSource(QStringList files) : files_(std::move(files)) { setWindowTitle(QStringLiteral("drag source")); }
    Qt::DropAction result = Qt::IgnoreAction;
protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* mime = new QMimeData;
        QList<QUrl> urls;
        for (const QString& f : files_)
            urls << QUrl::fromLocalFile(f);
        mime->setUrls(urls);
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        result = drag->exec(Qt::CopyAction);
    }
private:
    QStringList files_;
};

// A bound on the commands' lives that keeps a failed test from hanging.
constexpr int ChildBoundMs = 60000;

// Quits the application once the file exists.
void quitWhenExists(QTimer& poll, const QString& file)
{
    QObject::connect(&poll, &QTimer::timeout, [file, bound = QDeadlineTimer(ChildBoundMs)] {
        if (QFile::exists(file) || bound.hasExpired())
            QCoreApplication::quit();
    });
    poll.start(5);
}

// Returns once the file exists.
bool waitForFile(const QString& file)
{
    const QDeadlineTimer bound(ChildBoundMs);
    while (!QFile::exists(file))
        if (bound.hasExpired())
            return false;
        else
            QThread::msleep(5);
    return true;
}

// The commands' modes.
const QString WaitForFile = QStringLiteral("--wait-for-file");
const QString TakeFocus = QStringLiteral("--take-focus");
const QString DragFiles = QStringLiteral("--drag");

// The commands the tests run: this program in another mode.
int runChild(const QString& mode, const QStringList& args)
{
    if (mode == WaitForFile)
        return waitForFile(args.value(0)) ? 0 : 9;
    int argc = 1;
    char name[] = "child";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    if (mode == TakeFocus) {
        // A window of another program that takes the focus, like a message box.
        QWidget w;
        w.setWindowTitle(QStringLiteral("message"));
        w.setGeometry(300, 300, 200, 80);
        w.show();
        w.activateWindow();
        QTimer poll;
        quitWhenExists(poll, args.value(0));
        app.exec();
        return QFile::exists(args.value(0)) ? 0 : 9;
    }
    if (mode == DragFiles) {
        // The files come after the file that ends it: the drop target reads
        // them from this program after the drop, so it stays until then.
        DragSource source(args.mid(1));
        source.setGeometry(400, 0, 100, 100);
        source.show();
        QTimer poll;
        quitWhenExists(poll, args.value(0));
        app.exec();
        return source.result == Qt::CopyAction ? 0 : 2;
    }
    return 8;
}

} // namespace

class TestWaitInput : public QObject {
    Q_OBJECT
private slots:
    void clickWaitsForTheCommand();
    void clickWaitsForThePause();
    void focusLossWaitsForTheCommand();
    void dropWaitsForTheCommand();
private:
    void clickHeldDuring(const std::function<void(const std::function<bool()>& step)>& waitWith,
                         const std::function<void()>& clickHeld);
};

// Clicks the button, then moves the window, while waitWith runs with a step to
// call every few milliseconds. The move reaches the window after the click in
// the same stream of events, so once it is seen, the click has arrived too and
// is being held; then clickHeld runs.
void TestWaitInput::clickHeldDuring(const std::function<void(const std::function<bool()>& step)>& waitWith,
                                    const std::function<void()>& clickHeld)
{
    Window w;
    w.setGeometry(0, 0, 200, 100);
    auto* button = new QPushButton(QStringLiteral("x"), &w);
    button->setGeometry(0, 0, 200, 100);
    int clicks = 0;
    connect(button, &QPushButton::clicked, this, [&clicks] { ++clicks; });
    platform::showSettled(&w);
    QVERIFY(w.windowHandle()->isExposed());

    const QString id = QString::number(w.winId());
    int clicksWhileWaiting = -1;
    bool sent = false;
    waitWith([&] {
        if (!sent) {
            sent = true;
            testsupport::xdotool({"mousemove", "--window", id, "100", "50", "click", "1", "windowmove", id, "40", "30"});
            return false;
        }
        if (w.lastMove != QPoint(40, 30))
            return false;
        clicksWhileWaiting = clicks;
        clickHeld();
        return true;
    });
    QCOMPARE(clicksWhileWaiting, 0);
    QCOMPARE(clicks, 0);
    QTRY_COMPARE(clicks, 1);  // delivered once the wait has ended
}

void TestWaitInput::clickWaitsForTheCommand()
{
    QTemporaryDir dir;
    const QString go = dir.filePath(QStringLiteral("go"));
    clickHeldDuring([&](const std::function<bool()>& step) { QCOMPARE(runWhile(WaitForFile + u' ' + quoted(go), step), 0); },
                    [&go] { QFile(go).open(QIODevice::WriteOnly); });
}

void TestWaitInput::clickWaitsForThePause()
{
    // A pause that takes no input: the windows go on with everything else.
    clickHeldDuring(
        [](const std::function<bool()>& step) {
            QTimer tick;
            QObject::connect(&tick, &QTimer::timeout, [&] {
                if (step())
                    tick.stop();
            });
            tick.start(5);
            platform::waitWithoutInput(3000);
        },
        [] {});
}

// The command's own window takes the focus from the data box: the box's
// lost-focus event comes once the command has ended.
void TestWaitInput::focusLossWaitsForTheCommand()
{
    QTemporaryDir dir;
    const QString go = dir.filePath(QStringLiteral("go"));
    QWidget w;
    w.setGeometry(0, 0, 200, 100);
    auto* edit = new platform::DataEdit(&w);
    edit->setGeometry(0, 0, 200, 100);
    platform::showSettled(&w);
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QSignalSpy lost(edit, &platform::DataEdit::lostFocus);

    int lostWhileWaiting = -1;
    const int code = runWhile(TakeFocus + u' ' + quoted(go), [&] {
        if (edit->hasFocus())
            return false;
        lostWhileWaiting = lost.count();
        QFile(go).open(QIODevice::WriteOnly);
        return true;
    });
    QCOMPARE(code, 0);
    QCOMPARE(lostWhileWaiting, 0);
    QCOMPARE(lost.count(), 0);
    QTRY_COMPARE(lost.count(), 1);  // the focus did not come back
}

// Another program drags two files onto the window while the command runs (the
// dragging program is the command): the drop is taken, and its names reach
// the program once the command has ended.
void TestWaitInput::dropWaitsForTheCommand()
{
    QTemporaryDir dir;
    const QString go = dir.filePath(QStringLiteral("go"));
    QWidget w;
    w.setGeometry(0, 0, 200, 100);
    platform::DropTarget target;
    QVERIFY(target.registerWindow(&w));
    DragWatch watch;
    w.installEventFilter(&watch);
    platform::showSettled(&w);
    QSignalSpy dropped(&target, &platform::DropTarget::filesDropped);
    const QStringList files{QStringLiteral("/pictures/a b.jpg"), QStringLiteral("/pictures/c.bmp")};

    const QString id = QString::number(w.winId());
    QString source;
    enum { FindSource, Press, Drag, Drop } phase = FindSource;
    int moves = 0;
    int droppedWhileWaiting = -1;
    const QString arguments = DragFiles + u' ' + quoted(go) + u' ' + quoted(files[0]) + u' ' + quoted(files[1]);
    const int code = runWhile(arguments, [&] {
        switch (phase) {
        case FindSource:
            source = testsupport::windowsMatching("--name", QStringLiteral("^drag source$")).value(0);
            if (!source.isEmpty())
                phase = Press;
            return false;
        case Press:
            testsupport::xdotool({"mousemove", "--window", source, "50", "50", "mousedown", "1"});
            phase = Drag;
            return false;
        case Drag:
            // Over the window until it has been told of the drag, then let go.
            if (!watch.moved) {
                ++moves;
                testsupport::xdotool({"mousemove", "--window", id, QString::number(60 + moves % 20), "50"});
                return false;
            }
            testsupport::xdotool({"mouseup", "1"});
            phase = Drop;
            return false;
        case Drop:
            // Once the drop target has had the drop, the dragging program may end.
            if (!watch.dropped)
                return false;
            droppedWhileWaiting = dropped.count();
            QFile(go).open(QIODevice::WriteOnly);
            break;
        }
        return true;
    });
    QCOMPARE(code, 0);  // the dragging program saw the drop taken
    QCOMPARE(droppedWhileWaiting, 0);
    QCOMPARE(dropped.count(), 0);
    QTRY_COMPARE(dropped.count(), 1);
    QCOMPARE(dropped[0][0].value<GbkText>(), platform::DropTarget::joinNames(files));
}

int main(int argc, char** argv)
{
    if (argc > 1 && QStringList{WaitForFile, TakeFocus, DragFiles}.contains(QString::fromLocal8Bit(argv[1]))) {
        QStringList args;
        for (int i = 2; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        return runChild(QString::fromLocal8Bit(argv[1]), args);
    }
    QApplication app(argc, argv);
    TestWaitInput t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_waitinput.moc"
