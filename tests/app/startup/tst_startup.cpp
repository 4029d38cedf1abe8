// Start-up work of the main window's creation event, the install folder with
// its components, 注册组件, and the globals.
#include "app/handlers.h"
#include "app/startup/carried.h"
#include "app/startup/globals.h"
#include "app/ui/mainwindow.h"
#include "components/report/include/gridpp.h"
#include "platform/components.h"
#include "platform/window.h"
#include "testsupport.h"

#include <QAction>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QMenuBar>
#include <QRadioButton>
#include <QtTest>

#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace tessaron;

namespace {

const QString EnginePath = QStringLiteral(R"(C:\Program Files\Vembrix\Tessaron3.0\gregn6.dll)");

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void carriesTheBuiltComponents();
    void firstStart();
    void laterStartKeepsWhatIsThere_data();
    void laterStartKeepsWhatIsThere();
    void registerMenuReplacesTheEngine();
    void focusTakenDuringRegistrationRendersAfterIt();
    void moveDuringRegistrationIsHandledAfterIt();
    void createdWindowState();
    void clientAreaWhateverTheMenuBar_data();
    void clientAreaWhateverTheMenuBar();
    void releaseGlobals();

private:
    // Messages that child processes (regsvr32) showed.
    std::vector<platform::MessageBoxCall> childMessages() const { return testsupport::loggedMessages(log_); }
    void checkRegistrationMessage(const platform::MessageBoxCall& m) const;
    void registerWhileTheMessageIsUp(MainWindow& w, const std::function<bool()>& step);
    void startWithData(MainWindow& w);
    std::unique_ptr<testsupport::TestPrefix> prefix_;
    QString log_;
};

void TestStartup::init()
{
    prefix_ = std::make_unique<testsupport::TestPrefix>();
    log_ = prefix_->root() + QStringLiteral("/child-messages.log");
    qputenv("TESSARON_MSGBOX_LOG", log_.toUtf8());
}

void TestStartup::cleanup()
{
    qunsetenv("TESSARON_MSGBOX_LOG");
    prefix_.reset();
}

void TestStartup::checkRegistrationMessage(const platform::MessageBoxCall& m) const
{
    QCOMPARE(m.title, QStringLiteral("RegSvr32"));
    QCOMPARE(m.flags, 64);
    QCOMPARE(m.text, QStringLiteral("DllRegisterServer in %1 succeeded.").arg(EnginePath));
}

void TestStartup::carriesTheBuiltComponents()
{
    QCOMPARE(carriedReportEngine(), testsupport::fileBytes(testsupport::builtReportEngine()));
    QCOMPARE(carriedDecoderLibrary(), testsupport::fileBytes(testsupport::builtDecoderLibrary()));
    QVERIFY(!carriedReportEngine().isEmpty());
    QVERIFY(!carriedDecoderLibrary().isEmpty());
}

void TestStartup::firstStart()
{
    PrepareInstallFolder();
    for (const QString& folder : {QStringLiteral("/Program Files"), QStringLiteral("/Program Files/Vembrix"),
                                  QStringLiteral("/Program Files/Vembrix/Tessaron3.0")})
        QVERIFY2(QFileInfo(prefix_->driveC() + folder).isDir(), qPrintable(folder));
    QCOMPARE(prefix_->installFolderEntries(), (QStringList{"gregn6.dll", "quelt.dll"}));
    QCOMPARE(testsupport::fileBytes(prefix_->inInstallFolder("gregn6.dll")), testsupport::fileBytes(testsupport::builtReportEngine()));
    QCOMPARE(testsupport::fileBytes(prefix_->inInstallFolder("quelt.dll")), testsupport::fileBytes(testsupport::builtDecoderLibrary()));
    const auto messages = childMessages();
    QCOMPARE(messages.size(), 1);  // regsvr32 ran once, and had ended on return
    checkRegistrationMessage(messages[0]);

    // The engine written into the install folder is the one registered, and it works.
    QCOMPARE(QFileInfo(platform::registeredLibrary(QString::fromLatin1(gridpp::ReportProgId))).canonicalFilePath(),
             QFileInfo(prefix_->inInstallFolder("gregn6.dll")).canonicalFilePath());
    auto* report = static_cast<gridpp::IGridppReport*>(platform::createComponent(QString::fromLatin1(gridpp::ReportProgId)));
    QVERIFY(report);
    report->Release();
}

void TestStartup::laterStartKeepsWhatIsThere_data()
{
    QTest::addColumn<QByteArray>("engine");
    QTest::addColumn<QByteArray>("decoder");
    QTest::newRow("damaged") << QByteArray("not a library") << QByteArray("not a library either");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestStartup::laterStartKeepsWhatIsThere()
{
    QFETCH(QByteArray, engine);
    QFETCH(QByteArray, decoder);
    PrepareInstallFolder();
    QVERIFY(testsupport::writeFileBytes(prefix_->inInstallFolder("gregn6.dll"), engine));
    QVERIFY(testsupport::writeFileBytes(prefix_->inInstallFolder("quelt.dll"), decoder));
    const size_t before = childMessages().size();

    PrepareInstallFolder();
    QCOMPARE(testsupport::fileBytes(prefix_->inInstallFolder("gregn6.dll")), engine);
    QCOMPARE(testsupport::fileBytes(prefix_->inInstallFolder("quelt.dll")), decoder);
    QCOMPARE(childMessages().size(), before);  // regsvr32 did not run
}

void TestStartup::registerMenuReplacesTheEngine()
{
    MainWindow w;
    PrepareInstallFolder();
    QVERIFY(testsupport::writeFileBytes(prefix_->inInstallFolder("gregn6.dll"), "damaged"));
    QVERIFY(testsupport::writeFileBytes(prefix_->inInstallFolder("quelt.dll"), "kept"));
    const size_t before = childMessages().size();

    w.注册组件->trigger();
    QCOMPARE(testsupport::fileBytes(prefix_->inInstallFolder("gregn6.dll")), testsupport::fileBytes(testsupport::builtReportEngine()));
    QCOMPARE(testsupport::fileBytes(prefix_->inInstallFolder("quelt.dll")), QByteArray("kept"));
    const auto messages = childMessages();
    QCOMPARE(messages.size(), before + 1);
    checkRegistrationMessage(messages.back());

    // Without an existence test: it writes and registers every time.
    w.注册组件->trigger();
    QCOMPARE(childMessages().size(), before + 2);
}

// Chooses 注册组件 while regsvr32's message stays up, as it does until the user
// closes it: the message is logged through a pipe that is opened for reading
// only once step, called every few milliseconds meanwhile, returns true.
void TestStartup::registerWhileTheMessageIsUp(MainWindow& w, const std::function<bool()>& step)
{
    const QString pipe = prefix_->root() + QStringLiteral("/message-pipe");
    QVERIFY(mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    qputenv("TESSARON_MSGBOX_LOG", pipe.toUtf8());
    int reader = -1;
    bool stepDone = false;
    const QDeadlineTimer bound(60000);  // a failing step ends the wait all the same
    QTimer tick;
    tick.setInterval(5);
    connect(&tick, &QTimer::timeout, this, [&] {
        stepDone = step();
        if (!stepDone && !bound.hasExpired())
            return;
        tick.stop();
        reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    });
    tick.start();
    w.注册组件->trigger();
    tick.stop();
    qputenv("TESSARON_MSGBOX_LOG", log_.toUtf8());
    QVERIFY(reader >= 0);
    QByteArray message;
    char buffer[4096];
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
        message.append(buffer, n);
    ::close(reader);
    QFile log(log_);
    QVERIFY(log.open(QIODevice::WriteOnly | QIODevice::Append));
    log.write(message);
    QVERIFY(stepDone);
}

// The window after start-up, with data in the data box and the focus there.
void TestStartup::startWithData(MainWindow& w)
{
    platform::showSettled(&w);
    OnMainWindowCreated(w);
    w.编辑框数据->setGbkText("HELD BY REGSVR32");
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.编辑框数据->setFocus();
    QTRY_VERIFY(w.编辑框数据->hasFocus());
}

// regsvr32's message takes the focus from the data box: the box's lost-focus
// render runs once the registration has ended, not inside it.
void TestStartup::focusTakenDuringRegistrationRendersAfterIt()
{
    testsupport::MessageRecorder recorder;
    MainWindow w;
    startWithData(w);
    const size_t before = childMessages().size();

    QWidget message;  // in the place of regsvr32's message window
    message.resize(300, 100);
    bool renderedDuringTheWait = true;
    registerWhileTheMessageIsUp(w, [&] {
        if (!message.isVisible()) {
            message.show();
            message.activateWindow();
            return false;
        }
        if (w.编辑框数据->hasFocus())
            return false;
        renderedDuringTheWait = w.图片框后->hasPicture();
        return true;
    });
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(!renderedDuringTheWait);
    QVERIFY(!w.图片框后->hasPicture());  // nothing rendered inside 注册组件
    QTRY_VERIFY(w.图片框后->hasPicture());  // the focus is still away: the render follows
    QVERIFY(recorder.calls.empty());
    QCOMPARE(prefix_->installFolderEntries(), (QStringList{"gregn6.dll", "quelt.dll"}));
    const auto messages = childMessages();
    QCOMPARE(messages.size(), before + 1);
    checkRegistrationMessage(messages.back());
}

// The window moved while regsvr32's message is up: the balloon anchor follows
// once the registration has ended.
void TestStartup::moveDuringRegistrationIsHandledAfterIt()
{
    testsupport::MessageRecorder recorder;
    MainWindow w;
    startWithData(w);
    UpdateBalloonAnchor(w);
    const BalloonAnchor before = balloonAnchor;
    const QPoint to = w.pos() + QPoint(40, 30);

    BalloonAnchor duringTheWait{-1, -1};
    registerWhileTheMessageIsUp(w, [&] {
        if (w.pos() != to) {
            w.move(to);
            return false;
        }
        duringTheWait = balloonAnchor;
        return true;
    });
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(QPoint(duringTheWait.x, duringTheWait.y), QPoint(before.x, before.y));
    QCOMPARE(QPoint(balloonAnchor.x, balloonAnchor.y), QPoint(before.x, before.y));
    QTRY_COMPARE(QPoint(balloonAnchor.x, balloonAnchor.y), QPoint(before.x + 40, before.y + 30));
    QVERIFY(recorder.calls.empty());
}

void TestStartup::createdWindowState()
{
    testsupport::MessageRecorder recorder;
    MainWindow w;
    platform::showSettled(&w);
    OnMainWindowCreated(w);

    QVERIFY(recorder.calls.empty());  // no message of the program's own
    QCOMPARE(childMessages().size(), 1);
    QCOMPARE(prefix_->installFolderEntries(), (QStringList{"gregn6.dll", "quelt.dll"}));

    QCOMPARE(w.组合框版本->count(), 41);
    for (int i = 0; i <= 40; ++i)
        QCOMPARE(w.组合框版本->itemText(i), QString::number(i));
    QCOMPARE(w.组合框版本->currentIndex(), 0);
    QCOMPARE(w.组合框纠错等级->currentText(), QStringLiteral("H 30%"));
    QCOMPARE(w.组合框掩模->currentText(), QStringLiteral("0"));
    QVERIFY(w.单选框PDF->isChecked());
    QVERIFY(!w.单选框JPG->isChecked());
    QVERIFY(!w.单选框TIF->isChecked());
    QVERIFY(w.编辑框数据->gbkText().isEmpty());
    QVERIFY(w.图片框1->isHidden());
    QCOMPARE(w.clientArea()->size(), QSize(524, 342));
    QCOMPARE(platform::clientWidth(&w), 524);
    QCOMPARE(platform::clientHeight(&w), 342);
    QCOMPARE(w.minimumSize(), w.maximumSize());  // still a fixed border
    QVERIFY(w.acceptDrops());                    // the drop target is registered
}

void TestStartup::clientAreaWhateverTheMenuBar_data()
{
    QTest::addColumn<int>("menuFontPixels");
    QTest::newRow("usual") << 12;
    QTest::newRow("taller") << 30;
    QTest::newRow("much taller") << 60;
}

void TestStartup::clientAreaWhateverTheMenuBar()
{
    QFETCH(int, menuFontPixels);
    MainWindow w;
    QFont f = w.menuBar()->font();
    f.setPixelSize(menuFontPixels);
    w.menuBar()->setFont(f);
    platform::showSettled(&w);
    const int menuHeight = w.menuBar()->height();
    OnMainWindowCreated(w);
    QCOMPARE(w.clientArea()->size(), QSize(524, 342));
    QCOMPARE(w.height(), 342 + w.menuBar()->height());
    QVERIFY(w.menuBar()->height() >= menuHeight);
    QCOMPARE(platform::outerHeight(&w) - w.height(), w.frameGeometry().height() - w.geometry().height());
}

void TestStartup::releaseGlobals()
{
    InitGlobals();
    QVERIFY(!imageProcessorSlot);
    currentPicturePath = "C:\\a.jpg";
    bannerLink = "http://example.invalid/";
    QVERIFY(imageProcessor().create(4, 4));
    QVERIFY(imageProcessorSlot);

    ReleaseGlobals();
    QVERIFY(currentPicturePath.isEmpty());
    QVERIFY(bannerLink.isEmpty());
    QVERIFY(!imageProcessorSlot);
    ReleaseGlobals();  // nothing left to release
    QVERIFY(!imageProcessorSlot);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
