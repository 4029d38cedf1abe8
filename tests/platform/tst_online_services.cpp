// The platform's services for the network: reading web addresses, the
// browser, worker threads and their hand-over, held waits, the settings file.
#include "localhttpserver.h"
#include "testsupport.h"

#include "platform/browser.h"
#include "platform/heldwait.h"
#include "platform/net.h"
#include "platform/settings.h"
#include "platform/thread.h"

#include <QApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <thread>

using testsupport::LocalHttpServer;

// Runs the network services against a local HTTP server object whose replies, held answers and
// request counts the tests control. Work started with startThread comes back through
// postToUiThread, which needs the event loop of the main thread to run. While a HeldWait is
// running, such handed over calls and window closes are kept back, and they take effect once the
// loop runs again after it. The browser and settings tests stay off the network and check a hook,
// a log file and the settings file instead.
class TestOnlineServices : public QObject {
    Q_OBJECT
private slots:
    void webAddresses_data();
    void webAddresses();
    void readsWhatTheServerSends_data();
    void readsWhatTheServerSends();
    void aServerThatIsGone();
    void onlyWebAddressesAreAsked();
    void aRequestWithoutAnswerEnds();
    void aWorkerReadsAndHandsOver();
    void handOverWaitsForTheHeldWait();
    void closeWaitsForTheHeldWait();
    void browserHookAndLog_data();
    void browserHookAndLog();
    void settingsFile();
};

void TestOnlineServices::webAddresses_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<bool>("web");
    QTest::newRow("http") << QByteArray("http://127.0.0.1:8080/a?b=c") << true;
    // A scheme counts in either case, so an upper case HTTPS is a web address too.
    QTest::newRow("https, upper case") << QByteArray("HTTPS://Example.test/") << true;
    QTest::newRow("file") << QByteArray("file:///etc/passwd") << false;
    QTest::newRow("ftp") << QByteArray("ftp://example.test/x") << false;
    QTest::newRow("javascript") << QByteArray("javascript:alert(1)") << false;
    QTest::newRow("no scheme") << QByteArray("example.test/x") << false;
    // The scheme is right but the host is empty, so looking at the scheme alone would not be
    // enough.
    QTest::newRow("no host") << QByteArray("http:///x") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestOnlineServices::webAddresses()
{
    QFETCH(QByteArray, address);
    QFETCH(bool, web);
    QCOMPARE(platform::isWebAddress(address), web);
}

void TestOnlineServices::readsWhatTheServerSends_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("expected");
    // The length 5 is given because the text holds a zero byte: built from the literal alone, the
    // array would end after "a". Zero, CR and LF must all come through unchanged.
    QTest::newRow("200") << 200 << QByteArray("a\0b\r\n", 5);
    QTest::newRow("404 with a page") << 404 << QByteArray();
    QTest::newRow("500") << 500 << QByteArray();
}

void TestOnlineServices::readsWhatTheServerSends()
{
    QFETCH(int, status);
    QFETCH(QByteArray, expected);
    LocalHttpServer server;
    // The same body goes out with each status, so an empty result for 404 and 500 comes from the
    // status and not from an empty reply.
    server.reply(QStringLiteral("/x"), QByteArray("a\0b\r\n", 5), status);
    QCOMPARE(platform::readAddress((server.origin() + QStringLiteral("/x?q=1")).toLatin1(), 10000), expected);
    // Exactly one request, even after a 500: a failed read is not tried again. The query ?q=1 is
    // not part of the path the server counts by.
    QCOMPARE(server.requests(QStringLiteral("/x")), 1);
}

void TestOnlineServices::aServerThatIsGone()
{
    QByteArray gone;
    {
        // The address is copied out before the block ends and destroys the server, so the read
        // below goes to a port where this server no longer listens.
        LocalHttpServer server;
        server.reply(QStringLiteral("/x"), "body");
        gone = (server.origin() + QStringLiteral("/x")).toLatin1();
    }
    QCOMPARE(platform::readAddress(gone, 10000), QByteArray());
}

void TestOnlineServices::onlyWebAddressesAreAsked()
{
    LocalHttpServer server;
    server.reply(QStringLiteral("/x"), "body");
    const QString hostAndPort = server.origin().mid(int(qstrlen("http://")));
    for (const QString& a : {hostAndPort + QStringLiteral("/x"), QStringLiteral("ftp://") + hostAndPort + QStringLiteral("/x"),
                             QStringLiteral("file:///etc/hostname"), QString()})
        QCOMPARE(platform::readAddress(a.toLatin1(), 10000), QByteArray());
    // An empty result could also come from a request that failed; the count of 0 shows that none
    // reached the server.
    QCOMPARE(server.requests(), 0);
}

void TestOnlineServices::aRequestWithoutAnswerEnds()
{
    LocalHttpServer server;
    server.reply(QStringLiteral("/slow"), "late");
    server.hold(QStringLiteral("/slow"));
    QCOMPARE(platform::readAddress((server.origin() + QStringLiteral("/slow")).toLatin1(), 300), QByteArray());
    // The count shows that the server was asked, so the empty result comes from the limit of 300
    // running out and not from a refused address.
    QCOMPARE(server.requests(QStringLiteral("/slow")), 1);
}

void TestOnlineServices::aWorkerReadsAndHandsOver()
{
    LocalHttpServer server;
    server.reply(QStringLiteral("/x"), "body");
    server.hold(QStringLiteral("/slow"));
    const QByteArray base = server.origin().toLatin1();
    QThread* uiThread = QThread::currentThread();
    QThread* workerThread = nullptr;
    QThread* handedTo = nullptr;
    QList<QByteArray> got;
    // The closures write to locals of this function by reference, so it must not return before the
    // posted one has run. The results a and b are copied into that one, because they end with the
    // worker's function.
    platform::startThread([&, base] {
        workerThread = QThread::currentThread();
        const QByteArray a = platform::readAddress(base + "/x", 10000);
        const QByteArray b = platform::readAddress(base + "/slow", 300);
        platform::postToUiThread([&, a, b] {
            handedTo = QThread::currentThread();
            got = {a, b};
        });
    });
    // The posted closure runs only when this thread handles events, which QTRY_VERIFY does between
    // its checks. The closure sets handedTo and got in one go on this same thread, so once
    // handedTo is seen, got is filled as well.
    QTRY_VERIFY(handedTo);
    QVERIFY(workerThread && workerThread != uiThread);
    QCOMPARE(handedTo, uiThread);
    QCOMPARE(got, (QList<QByteArray>{"body", QByteArray()}));
}

void TestOnlineServices::handOverWaitsForTheHeldWait()
{
    bool handedOver = false;
    bool handedOverDuringWait = false;
    platform::HeldWait wait;
    QTimer::singleShot(0, this, [&] {
        // Posted from another thread; a queued call made after it arrives after
        // it, and finds that it has not run.
        std::thread t([&] {
            platform::postToUiThread([&] { handedOver = true; });
            QMetaObject::invokeMethod(this, [&] {
                handedOverDuringWait = handedOver;
                wait.finish();
            }, Qt::QueuedConnection);
        });
        // Joining inside the callback makes sure that both calls are queued, in order, before the
        // wait goes on. A std::thread destroyed while still joinable would end the process.
        t.join();
    });
    wait.run();
    QVERIFY(!handedOverDuringWait);
    // The end of run() does not itself deliver the held call; that takes the next turn of the
    // event loop, which QTRY_VERIFY supplies.
    QVERIFY(!handedOver);
    QTRY_VERIFY(handedOver);
}

void TestOnlineServices::closeWaitsForTheHeldWait()
{
    QWidget window;
    // The window has to be shown first, since windowHandle() is null for a widget that has no
    // native window yet.
    window.show();
    platform::HeldWait wait;
    bool visibleAfterClose = false;
    QTimer::singleShot(0, this, [&] {
        window.windowHandle()->close();
        visibleAfterClose = window.isVisible();
        wait.finish();
    });
    wait.run();
    QVERIFY(visibleAfterClose);
    // The close is put off and not dropped: the window goes once events are handled after the
    // wait.
    QTRY_VERIFY(!window.isVisible());
}

void TestOnlineServices::browserHookAndLog_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<QString>("opened");  // empty: refused
    QTest::newRow("http") << QByteArray("http://example.test/d?x=1") << QStringLiteral("http://example.test/d?x=1");
    QTest::newRow("https") << QByteArray("https://example.test/") << QStringLiteral("https://example.test/");
    QTest::newRow("host name only") << QByteArray("www.example.test") << QStringLiteral("http://www.example.test");
    // By the syntax of web addresses a scheme may contain dots, so "example.test" before the colon
    // could pass for one. It must be read as a host with a port, while javascript: further down
    // must not.
    QTest::newRow("host and port") << QByteArray("example.test:8080/a") << QStringLiteral("http://example.test:8080/a");
    QTest::newRow("file") << QByteArray("file:///etc/passwd") << QString();
    QTest::newRow("javascript") << QByteArray("javascript:alert(1)") << QString();
    QTest::newRow("a command") << QByteArray("C:\\Windows\\calc.exe") << QString();
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestOnlineServices::browserHookAndLog()
{
    QFETCH(QByteArray, address);
    QFETCH(QString, opened);
    QStringList hooked;
    platform::setBrowserHook([&hooked](const QString& a) { hooked << a; });
    QCOMPARE(platform::openInBrowser(address), !opened.isEmpty());
    // The hook refers to the local list, so it has to go before the list does. Removing it also
    // leaves the second call below to the log alone.
    platform::setBrowserHook({});
    QCOMPARE(hooked, opened.isEmpty() ? QStringList() : QStringList{opened});

    // What a child process does with the environment value.
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("browser.log"));
    qputenv("TESSARON_BROWSER_LOG", log.toUtf8());
    QCOMPARE(platform::openInBrowser(address), !opened.isEmpty());
    qunsetenv("TESSARON_BROWSER_LOG");
    QCOMPARE(testsupport::fileBytes(log), opened.isEmpty() ? QByteArray() : opened.toUtf8() + '\n');
}

void TestOnlineServices::settingsFile()
{
    testsupport::TestPrefix prefix;
    QCOMPARE(platform::settingsFile(), prefix.root() + QStringLiteral("/tessaron.ini"));
    // The odd lines matter: an INI reader such as QSettings splits a,b at the comma into a list,
    // and an empty value is easily taken for a missing one.
    prefix.writeSettings({"Server=http://127.0.0.1:8080", "Empty=", "Listed=a,b", "Chinese=标记"});
    QCOMPARE(platform::setting(QStringLiteral("Server"), QStringLiteral("x")), QStringLiteral("http://127.0.0.1:8080"));
    // A key that is present but empty gives the empty text; the fallback x is for absent keys
    // only.
    QCOMPARE(platform::setting(QStringLiteral("Empty"), QStringLiteral("x")), QString());
    QCOMPARE(platform::setting(QStringLiteral("Listed"), QStringLiteral("x")), QStringLiteral("a,b"));
    QCOMPARE(platform::setting(QStringLiteral("Chinese"), QStringLiteral("x")), QStringLiteral("标记"));
    QCOMPARE(platform::setting(QStringLiteral("Absent"), QStringLiteral("x")), QStringLiteral("x"));
    QVERIFY(QFile::remove(platform::settingsFile()));
    // Server was read a moment ago, so getting the fallback now shows that no value is remembered
    // once the file is gone.
    QCOMPARE(platform::setting(QStringLiteral("Server"), QStringLiteral("x")), QStringLiteral("x"));
}

QTEST_MAIN(TestOnlineServices)
#include "tst_online_services.moc"
