// The About window's text from two local servers, and the home page.
#include "app/handlers.h"
#include "app/online/online.h"
#include "app/ui/aboutwindow.h"
#include "app/ui/mainwindow.h"
#include "localhttpserver.h"
#include "platform/settings.h"
#include "testsupport.h"

#include <QAction>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <memory>

using namespace tessaron;
using testsupport::LocalHttpServer;

namespace {

const QString AboutPath = QStringLiteral("/qt/yz/gy.php");
// Fifteen characters, the same length compiledInDefaults() expects of the built-in marker. The
// settings file written in init() names this one, so the tests decide which replies carry it.
const GbkText Marker = "##TESSARON-0001";

GbkText gbk(const QString& s) { return platform::fromUnicode(s); }

// The About windows that are open.
QList<AboutWindow*> openAboutWindows(MainWindow& w)
{
    // A closed window stays a child of the main window until the event loop deletes it, so
    // findChildren() alone would still count windows that are already closed.
    QList<AboutWindow*> open;
    for (AboutWindow* a : w.findChildren<AboutWindow*>())
        if (a->isVisible())
            open << a;
    return open;
}

} // namespace

// Each test triggers 关于 on a new main window and compares request counts, messages and window text
// as soon as trigger() returns. That works because the action runs its requests to their end
// before it returns, with an event loop turning meanwhile. The first server is asked first; the
// second is asked only when the first gives no text with the marker.
class TestAbout : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void replies_data();
    void replies();
    void againAfterAFailure();
    void aServerThatDoesNotAnswerGivesWay();
    void closedDuringTheRequest();
    void homePage();
    void compiledInDefaults();

private:
    std::unique_ptr<testsupport::TestPrefix> prefix_;
    std::unique_ptr<LocalHttpServer> first_;
    std::unique_ptr<LocalHttpServer> second_;
    std::unique_ptr<testsupport::MessageRecorder> messages_;
    std::unique_ptr<MainWindow> window_;
};

void TestAbout::init()
{
    prefix_ = std::make_unique<testsupport::TestPrefix>();
    first_ = std::make_unique<LocalHttpServer>();
    second_ = std::make_unique<LocalHttpServer>();
    // Both addresses point at local servers before the window exists, so no test that triggers 关于
    // asks the compiled-in servers.
    prefix_->writeSettings({"AboutServer=" + first_->origin(), "AboutFallbackServer=" + second_->origin(),
                            "AboutTextMarker=" + QString::fromLatin1(Marker)});
    messages_ = std::make_unique<testsupport::MessageRecorder>();
    window_ = std::make_unique<MainWindow>();
}

void TestAbout::cleanup()
{
    // The window goes first, while the recorder, the servers and the settings it may use still
    // exist; the rest follows in reverse order of creation.
    window_.reset();
    messages_.reset();
    second_.reset();
    first_.reset();
    prefix_.reset();
}

void TestAbout::replies_data()
{
    // Null and empty differ in these columns: QByteArray() is null, while QByteArray("") is empty
    // but not null and stands for a real, empty text.
    QTest::addColumn<QByteArray>("first");   // null: not found (404)
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QByteArray>("shown");   // null: the load fails
    QTest::addColumn<int>("secondAsked");
    const QByteArray text = gbk(QStringLiteral("关于 Tessaron\r\n第二行\n")) ;
    QTest::newRow("first valid") << Marker + text << QByteArray("x") << text << 0;
    QTest::newRow("first without the marker, second valid")
        << QByteArray("<html>error page</html>") << text + Marker << text << 1;
    QTest::newRow("first not found, second valid") << QByteArray() << text + Marker << text << 1;
    // A reply of nothing but the marker is a successful load of an empty text, so the second
    // server is not asked.
    QTest::newRow("the marker alone") << Marker << QByteArray() << QByteArray("") << 0;
    // Every marker is taken out wherever it stands, and the line break and the GBK character
    // around it stay as they are.
    QTest::newRow("three markers") << Marker + "a\r\n" + Marker + gbk(QStringLiteral("中")) + "b" + Marker << QByteArray()
                                   << "a\r\n" + gbk(QStringLiteral("中")) + "b" << 0;
    // The explicit length 3 keeps the zero byte and the "c" behind it in the reply. The text is
    // cut at the zero byte and the marker removed, which leaves "ab".
    QTest::newRow("text ends at a zero byte") << "a" + Marker + QByteArray("b\0c", 3) << QByteArray() << QByteArray("ab")
                                              << 0;
    // The marker lies behind the zero byte and does not count, so this reply is treated like one
    // without a marker and the second server is asked.
    QTest::newRow("marker after a zero byte") << QByteArray("a\0", 2) + Marker << QByteArray() << QByteArray() << 1;
    QTest::newRow("marker in other letters") << QByteArray("##tessaron-0001 x") << QByteArray() << QByteArray() << 1;
    QTest::newRow("both without the marker") << QByteArray("a") << QByteArray("b") << QByteArray() << 1;
    QTest::newRow("both not found") << QByteArray() << QByteArray() << QByteArray() << 1;
}

void TestAbout::replies()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QByteArray, shown);
    QFETCH(int, secondAsked);
    if (!first.isNull())
        first_->reply(AboutPath, first);
    if (!second.isNull())
        second_->reply(AboutPath, second);

    window_->关于->trigger();
    QCOMPARE(first_->requests(AboutPath), 1);
    QCOMPARE(second_->requests(AboutPath), secondAsked);
    // Taken before the event loop runs again, so the window of a failed load is still in the list,
    // although it is no longer visible.
    const QList<AboutWindow*> about = window_->findChildren<AboutWindow*>();
    QCOMPARE(about.size(), 1);
    if (!shown.isNull()) {
        QVERIFY(messages_->calls.empty());
        QVERIFY(about[0]->isVisible());
        QCOMPARE(about[0]->windowTitle(), QStringLiteral("窗口关于"));
        QCOMPARE(about[0]->编辑框1->gbkText(), shown);
    } else {
        QCOMPARE(messages_->calls.size(), size_t(1));
        QCOMPARE(messages_->calls[0].text, QStringLiteral("加载失败！"));
        QCOMPARE(messages_->calls[0].flags, 0);
        QCOMPARE(messages_->calls[0].title, QStringLiteral("提示"));
        // A failed load leaves the statement in the edit box; neither server's rejected reply gets
        // into it.
        QCOMPARE(about[0]->编辑框1->gbkText(), AboutWindow::statement());
        QVERIFY(!about[0]->isVisible());
        // QPointer turns null when the window is destroyed, and QTRY_VERIFY runs the event loop
        // that lets this happen. A plain pointer would dangle here.
        const QPointer<AboutWindow> closed(about[0]);
        QTRY_VERIFY(!closed);  // closed windows go
    }
}

void TestAbout::againAfterAFailure()
{
    // No reply is registered on either server, so both answer 404 and the load fails with one
    // message.
    window_->关于->trigger();
    QCOMPARE(messages_->calls.size(), size_t(1));
    QTRY_VERIFY(window_->findChildren<AboutWindow*>().isEmpty());

    first_->reply(AboutPath, "now" + Marker);
    window_->关于->trigger();
    QCOMPARE(first_->requests(AboutPath), 2);
    // Still 1, from the failed attempt: the second time the first server's reply is valid. The
    // message count below stays at 1 for the same reason.
    QCOMPARE(second_->requests(AboutPath), 1);
    QCOMPARE(messages_->calls.size(), size_t(1));
    const QList<AboutWindow*> open = openAboutWindows(*window_);
    QCOMPARE(open.size(), 1);
    QCOMPARE(open[0]->编辑框1->gbkText(), QByteArray("now"));
}

void TestAbout::aServerThatDoesNotAnswerGivesWay()
{
    first_->reply(AboutPath, "late" + Marker);
    // The reply is registered but held back, so the request arrives and is counted while the
    // client gets no answer.
    first_->hold(AboutPath);
    second_->reply(AboutPath, "fallback" + Marker);
    window_->关于->trigger();  // the first request ends at its time limit
    QCOMPARE(first_->requests(AboutPath), 1);
    QCOMPARE(second_->requests(AboutPath), 1);
    const QList<AboutWindow*> open = openAboutWindows(*window_);
    QCOMPARE(open.size(), 1);
    QCOMPARE(open[0]->编辑框1->gbkText(), QByteArray("fallback"));
    first_->release(AboutPath);
}

void TestAbout::closedDuringTheRequest()
{
    // Without the marker this reply would normally send the program on to the second server, so a
    // count of 0 there shows that closing the window stopped the sequence.
    first_->reply(AboutPath, "no marker");
    first_->hold(AboutPath);
    second_->reply(AboutPath, "second" + Marker);
    // Timers run while the request holds the thread: close the window the way
    // the window system does, then let the server answer.
    bool openAfterClose = false;
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, this, [&] {
        // Until the request has reached the server the window may not be open yet, so the timer
        // simply tries again 5 ms later.
        if (first_->requests(AboutPath) != 1)
            return;
        poll.stop();
        const QList<AboutWindow*> open = openAboutWindows(*window_);
        QCOMPARE(open.size(), 1);
        open[0]->windowHandle()->close();
        openAfterClose = open[0]->isVisible();
        // Released from inside the callback because trigger() below does not return before the
        // request ends; a release after it would come only when the time limit had passed.
        first_->release(AboutPath);
    });
    poll.start();
    window_->关于->trigger();
    QVERIFY(openAfterClose);  // held until the request ended
    QVERIFY(openAboutWindows(*window_).isEmpty());
    QCOMPARE(second_->requests(AboutPath), 0);
    QVERIFY(messages_->calls.empty());
}

void TestAbout::homePage()
{
    testsupport::BrowserRecorder browser;
    prefix_->writeSettings({"HomePage=www.home.test"});
    window_->作者主页->trigger();
    QCOMPARE(browser.opened, QStringList{"http://www.home.test"});
    QVERIFY(messages_->calls.empty());
    QCOMPARE(first_->requests() + second_->requests(), 0);
}

void TestAbout::compiledInDefaults()
{
    // With no settings file the functions below fall back to their built-in values.
    QVERIFY(QFile::remove(platform::settingsFile()));
    QCOMPARE(UpdateAddress(), QByteArray("https://update.tessaron.example/qt/yz/ruvel/3.php"));
    QCOMPARE(AboutAddress(), QByteArray("https://about.tessaron.example/qt/yz/gy.php"));
    QCOMPARE(AboutFallbackAddress(), QByteArray("https://about2.tessaron.example/qt/yz/gy.php"));
    QCOMPARE(HomePageAddress(), QByteArray("www.tessaron.example"));
    QCOMPARE(AboutTextMarker().size(), 15);
    prefix_->writeSettings({"AboutTextMarker="});  // an empty marker would let any reply through
    QCOMPARE(AboutTextMarker().size(), 15);
    // The setting replaces only the scheme, host and port; the path is still appended to it.
    prefix_->writeSettings({"UpdateServer=http://127.0.0.1:8080"});
    QCOMPARE(UpdateAddress(), QByteArray("http://127.0.0.1:8080/qt/yz/ruvel/3.php"));
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
