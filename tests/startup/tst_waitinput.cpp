// Under a real X server: a click made while a command runs, or during a pause
// that takes no input, does not reach the window until the wait has ended.
#include "platform/misc.h"
#include "platform/process.h"
#include "platform/window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMoveEvent>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

void xdotool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(10000);
}

// Tells where the window system has moved it.
class Window : public QWidget {
public:
    QPoint lastMove;
protected:
    void moveEvent(QMoveEvent* e) override { lastMove = e->pos(); }
};

} // namespace

class TestWaitInput : public QObject {
    Q_OBJECT
private slots:
    void clickWaitsForTheCommand();
    void clickWaitsForThePause();
private:
    void clickHeldDuring(const std::function<void(std::function<void()>& held)>& waitFor);
};

// Runs waitFor, which says in held what ends it once the click is held. Meanwhile: click the
// button, then move the window. The move reaches the window after the click in
// the same stream of events, so once it is seen, the click has arrived too and
// is being held.
void TestWaitInput::clickHeldDuring(const std::function<void(std::function<void()>&)>& waitFor)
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
    bool moved = false;
    QTimer tick;
    tick.setInterval(5);
    bool sent = false;
    std::function<void()> held;
    connect(&tick, &QTimer::timeout, this, [&] {
        if (!sent) {
            sent = true;
            xdotool({"mousemove", "--window", id, "100", "50", "click", "1", "windowmove", id, "40", "30"});
        } else if (w.lastMove == QPoint(40, 30)) {
            tick.stop();
            moved = true;
            clicksWhileWaiting = clicks;
            held();
        }
    });
    tick.start();
    waitFor(held);
    QVERIFY(moved);
    QCOMPARE(clicksWhileWaiting, 0);
    QCOMPARE(clicks, 0);
    QTRY_COMPARE(clicks, 1);  // delivered once the wait has ended
}

void TestWaitInput::clickWaitsForTheCommand()
{
    QTemporaryDir dir;
    const QString go = dir.filePath(QStringLiteral("go"));
    clickHeldDuring([&](std::function<void()>& held) {
        held = [&go] { QFile(go).open(QIODevice::WriteOnly); };
        const QString self = QCoreApplication::applicationFilePath();
        QCOMPARE(platform::runCommandLineAndWait(platform::fromUnicode(u'"' + self + "\" --wait-for-file \"" + go + u'"')), 0);
    });
}

void TestWaitInput::clickWaitsForThePause()
{
    // A pause that takes no input: the windows go on with everything else.
    clickHeldDuring([](std::function<void()>& held) {
        held = [] {};
        platform::waitWithoutInput(3000);
    });
}

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--wait-for-file") == 0) {
        // Ends once the file exists; a bound keeps a failed test from hanging.
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(QString::fromLocal8Bit(argv[2])))
            if (t.elapsed() > 60000)
                return 9;
            else
                QThread::msleep(5);
        return 0;
    }
    QApplication app(argc, argv);
    TestWaitInput t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_waitinput.moc"
