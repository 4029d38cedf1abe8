// The update check against a local server: reading the reply, the version
// test and its prompts, the banner strip, one check at a time.
#include "app/handlers.h"
#include "app/online/online.h"
#include "app/startup/globals.h"
#include "app/ui/mainwindow.h"
#include "localhttpserver.h"
#include "platform/window.h"
#include "testsupport.h"

#include <QAction>
#include <QImage>
#include <QtTest>

#include <memory>

using namespace tessaron;
using testsupport::LocalHttpServer;

namespace {

const QString ReplyPath = QStringLiteral("/qt/yz/ruvel/3.php");

// Escaping keeps characters such as & and < in a field from breaking the XML, so a test can pass
// any address or text as it is.
QByteArray element(const char* name, const QString& text)
{
    return "<" + QByteArray(name) + ">" + text.toHtmlEscaped().toUtf8() + "</" + QByteArray(name) + ">";
}

// A reply whose six children carry the fields in order; the names are not read.
QByteArray updateReply(const QString& latest, const QString& download, const QString& prompt, const QString& image,
                       const QString& link, const QString& autoPrompt)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<update>\n" + element("v", latest) + element("d", download)
           + element("t", prompt) + element("i", image) + element("l", link) + element("a", autoPrompt)
           + "\n</update>\n";
}

// One solid colour per picture gives different PNG bytes, which lets a test tell from picture()
// which banner is loaded.
QByteArray pngOf(QColor colour)
{
    QImage img(511, 50, QImage::Format_RGB32);
    img.fill(colour);
    return testsupport::encodedImage(img, "png");
}

const QString Prompt = QStringLiteral("发现新版本，是否下载？");
const QString UpToDate = QStringLiteral("当前已是最新版本 3.1");

} // namespace

// Most tests register a reply, run a check and then look at the messages, the opened addresses,
// the banner strip and the server's request counts. A check is asynchronous: StartUpdateCheck()
// sets updateCheckRunning and returns, and the event loop later brings the reply, applies it and
// clears the flag. That flag, updateCheckMode and bannerLink are globals shared by all tests, so a
// check must end before the next test begins.
class TestUpdate : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void readsByPosition_data();
    void readsByPosition();
    void versionTest_data();
    void versionTest();
    void yesOpensTheDownloadPage_data();
    void yesOpensTheDownloadPage();
    void bannerShownReplacedAndHidden();
    void bannerOfOtherSchemesIsNoBanner();
    void bannerClick();
    void unreachableServerInManualMode();
    void requestsWhileACheckRuns();
    void requestDuringThePrompt();
    void malformedReplyInManualMode();
    void resultForAWindowThatIsGone();

private:
    void check(int mode);  // one check, applied before it returns
    QString url(const QString& path) const { return server_->origin() + path; }
    std::unique_ptr<testsupport::TestPrefix> prefix_;
    std::unique_ptr<LocalHttpServer> server_;
    std::unique_ptr<testsupport::MessageRecorder> messages_;
    std::unique_ptr<testsupport::BrowserRecorder> browser_;
    std::unique_ptr<MainWindow> window_;
    // Outer height with a client area of 342 pixels and no banner. The banner tests expect exactly
    // 48 more while the strip shows and this value again once it is hidden.
    int startHeight_ = 0;
};

void TestUpdate::init()
{
    prefix_ = std::make_unique<testsupport::TestPrefix>();
    server_ = std::make_unique<LocalHttpServer>();
    prefix_->writeSettings({"UpdateServer=" + server_->origin()});
    messages_ = std::make_unique<testsupport::MessageRecorder>();
    browser_ = std::make_unique<testsupport::BrowserRecorder>();
    // The globals are set up before the window is built and before any check can read them.
    InitGlobals();
    window_ = std::make_unique<MainWindow>();
    MainWindow& w = *window_;
    platform::showSettled(&w);
    // The client area the creation event gives the window.
    platform::setOuterHeight(&w, platform::outerHeight(&w) + 342 - platform::clientHeight(&w));
    QCOMPARE(platform::clientHeight(&w), 342);
    startHeight_ = platform::outerHeight(&w);
}

void TestUpdate::cleanup()
{
    // The wait runs the event loop while the window and the server still exist, so a check left
    // over from the test can finish before they are destroyed.
    QTRY_VERIFY(!updateCheckRunning);  // no check outlives its test
    window_.reset();
    browser_.reset();
    messages_.reset();
    server_.reset();
    prefix_.reset();
}

void TestUpdate::check(int mode)
{
    // A request made while another check runs would only change the mode and start nothing, so the
    // helper insists on an idle state first.
    QVERIFY(!updateCheckRunning);
    StartUpdateCheck(*window_, mode);
    QVERIFY(updateCheckRunning);
    // The flag stays set through the download of the banner and through a message box, so once it
    // is clear the whole result has been applied and can be compared without further waiting.
    QTRY_VERIFY(!updateCheckRunning);
}

void TestUpdate::readsByPosition_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("fields");
    // Six empty strings, the result for a reply that cannot be read as a whole.
    const QStringList none(6);
    const QStringList six{"3.2", "http://a.test/d", "提示文字", "https://a.test/i.png", "http://a.test/l", "1"};
    QTest::newRow("six children") << updateReply("3.2", "http://a.test/d", "提示文字", "https://a.test/i.png",
                                                 "http://a.test/l", "1")
                                  << six;
    QTest::newRow("names, comments and blanks do not count")
        << QByteArray("<?xml version=\"1.0\"?><!-- c --><r>\n  <x>3.2</x><!-- c --><x>http://a.test/d</x>\n"
                      "<y>提示文字</y><z>https://a.test/i.png</z><a>http://a.test/l</a><b>1</b></r>")
        << six;
    // An empty element still takes up its position: <a/> as second child leaves the second field
    // empty and "t" stays third. The seventh and eighth children, 7 and 8, are dropped.
    QTest::newRow("further children ignored")
        << QByteArray("<r><a>1</a><a/><a>t</a><a/><a/><a>2</a><a>7</a><a>8</a></r>")
        << QStringList{"1", "", "t", "", "", "2"};
    QTest::newRow("missing fields are empty") << QByteArray("<r><a>3.2</a><a>http://a.test/d</a></r>")
                                              << QStringList{"3.2", "http://a.test/d", "", "", "", ""};
    // The nested element adds its text to its parent, "3." and "2" giving "3.2", and does not take
    // the second position for itself.
    QTest::newRow("text of nested elements") << QByteArray("<r><a>3.<b>2</b></a></r>")
                                             << QStringList{"3.2", "", "", "", "", ""};
    // The bytes are GBK, so the expected text comes out only if the encoding named in the XML
    // declaration is followed.
    QTest::newRow("GBK declared")
        << QByteArray("<?xml version=\"1.0\" encoding=\"GBK\"?><r><a>4</a><a></a><a>\xd0\xc2\xb0\xe6</a></r>")
        << QStringList{"4", "", "新版", "", "", ""};
    // Only http and https addresses pass. The three address fields come out empty one by one,
    // while version, text and the last field are kept.
    QTest::newRow("addresses of other schemes are empty")
        << updateReply("3.2", "file:///etc/passwd", "t", "file:///etc/hostname", "javascript:alert(1)", "1")
        << QStringList{"3.2", "", "t", "", "", "1"};
    QTest::newRow("empty") << QByteArray() << none;
    QTest::newRow("not XML") << QByteArray("<html><body>502 Bad Gateway") << none;
    QTest::newRow("plain text") << QByteArray("3.2") << none;
    // All six fields are complete before the error, yet none is kept: a reply counts only if it is
    // well-formed to its end.
    QTest::newRow("broken after the six")
        << updateReply("3.2", "http://a.test/d", "t", "http://a.test/i", "http://a.test/l", "1") + "<more>" << none;
    QTest::newRow("unclosed element") << QByteArray("<r><a>3.2</a><a>x</b></r>") << none;
}

void TestUpdate::readsByPosition()
{
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, fields);
    // Called directly on the bytes, with no server and no window, so these rows test the reading
    // alone.
    const UpdateInfo i = ReadUpdateInfo(reply);
    const QStringList got{platform::toUnicode(i.latestVersion), platform::toUnicode(i.downloadUrl),
                          platform::toUnicode(i.promptText), platform::toUnicode(i.bannerImageUrl),
                          platform::toUnicode(i.bannerLinkUrl), platform::toUnicode(i.autoPrompt)};
    QCOMPARE(got, fields);
}

void TestUpdate::versionTest_data()
{
    QTest::addColumn<QString>("latest");
    QTest::addColumn<QString>("autoPrompt");
    QTest::addColumn<QString>("prompt");
    // 0 is the automatic check, which stays silent unless it has something to prompt; 1 is the
    // manual one, which answers in every row here.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("message");  // empty: none; else the prompt or UpToDate
    QTest::newRow("3.1 automatic") << "3.1" << "1" << Prompt << 0 << QString();
    QTest::newRow("3.1 manual") << "3.1" << "1" << Prompt << 1 << UpToDate;
    // Versions are compared as numbers, so "3.10" equals 3.1 and is not a tenth minor version.
    QTest::newRow("3.10 automatic") << "3.10" << "1" << Prompt << 0 << QString();
    QTest::newRow("3.10 manual") << "3.10" << "1" << Prompt << 1 << UpToDate;
    QTest::newRow("3.0 manual") << "3.0" << "1" << Prompt << 1 << UpToDate;
    // The difference from 3.1 is 0.00000005 and counts as equal; in the next row it is 0.0000002
    // and counts as newer.
    QTest::newRow("within the tolerance") << "3.10000005" << "1" << Prompt << 1 << UpToDate;
    QTest::newRow("beyond the tolerance") << "3.1000002" << "1" << Prompt << 0 << Prompt;
    // Text that is no number is not newer than 3.1, so a manual check reports the program as up to
    // date.
    QTest::newRow("not a number") << "v3.2" << "1" << Prompt << 1 << UpToDate;
    QTest::newRow("3.2 autoPrompt 1") << "3.2" << "1" << Prompt << 0 << Prompt;
    QTest::newRow("3.2 autoPrompt 0") << "3.2" << "0" << Prompt << 0 << QString();
    QTest::newRow("3.2 autoPrompt empty") << "3.2" << "" << Prompt << 0 << QString();
    // autoPrompt is read as a number too, and a value as small as 0.0000001 still counts as zero,
    // which means no automatic prompt.
    QTest::newRow("3.2 autoPrompt at the tolerance") << "3.2" << "0.0000001" << Prompt << 0 << QString();
    // A manual check prompts for a newer version whatever autoPrompt says.
    QTest::newRow("3.2 autoPrompt 0 manual") << "3.2" << "0" << Prompt << 1 << Prompt;
    QTest::newRow("3.2 autoPrompt empty manual") << "3.2" << "" << Prompt << 1 << Prompt;
    // The box appears even with an empty text. Since an empty message column otherwise means no
    // box, versionTest() recognises this row by its version "4".
    QTest::newRow("4 empty prompt manual") << "4" << "" << "" << 1 << "";
}

void TestUpdate::versionTest()
{
    QFETCH(QString, latest);
    QFETCH(QString, autoPrompt);
    QFETCH(QString, prompt);
    QFETCH(int, mode);
    QFETCH(QString, message);
    server_->reply(ReplyPath, updateReply(latest, url("/d"), prompt, "", "", autoPrompt));
    // Answering No keeps the browser out of these rows; yesOpensTheDownloadPage() covers the
    // answer Yes.
    messages_->answers = {platform::IDNO};
    check(mode);
    QCOMPARE(updateCheckMode, mode);
    const bool shown = !message.isEmpty() || (latest == "4");
    QCOMPARE(messages_->calls.size(), size_t(shown ? 1 : 0));
    if (shown) {
        const platform::MessageBoxCall& c = messages_->calls[0];
        QCOMPARE(c.text, message);
        // The prompt is a Yes/No box, flags 4; the up-to-date notice has only an OK button, flags
        // 0.
        QCOMPARE(c.flags, message == UpToDate ? 0 : 4);
        QCOMPARE(c.title, QStringLiteral("提示"));
    }
    QVERIFY(browser_->opened.isEmpty());  // No
    QCOMPARE(server_->requests(ReplyPath), 1);
}

void TestUpdate::yesOpensTheDownloadPage_data()
{
    QTest::addColumn<QString>("download");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("yes") << "https://download.test/t.exe" << int(platform::IDYES)
                         << QStringList{"https://download.test/t.exe"};
    QTest::newRow("no") << "https://download.test/t.exe" << int(platform::IDNO) << QStringList();
    // Reading the reply has already emptied an address of this scheme, so Yes has nothing to open,
    // the same as in the row without an address.
    QTest::newRow("yes, a file address") << "file:///bin/sh" << int(platform::IDYES) << QStringList();
    QTest::newRow("yes, no address") << "" << int(platform::IDYES) << QStringList();
}

void TestUpdate::yesOpensTheDownloadPage()
{
    QFETCH(QString, download);
    QFETCH(int, answer);
    QFETCH(QStringList, opened);
    server_->reply(ReplyPath, updateReply("3.2", download, Prompt, "", "", "1"));
    messages_->answers = {answer};
    check(0);
    // The prompt appears in all four rows: a missing or refused download address does not suppress
    // it.
    QCOMPARE(messages_->calls.size(), size_t(1));
    QCOMPARE(browser_->opened, opened);
}

void TestUpdate::bannerShownReplacedAndHidden()
{
    MainWindow& w = *window_;
    const QByteArray red = pngOf(Qt::red), blue = pngOf(Qt::blue), green = pngOf(Qt::green);
    server_->reply("/red.png", red);
    server_->reply("/blue.png", blue);
    server_->reply("/green.png", green);
    QVERIFY(w.图片框1->isHidden());

    // Version 3.1 is not newer and the check is automatic, so this test sees the banner alone and
    // no message.
    server_->reply(ReplyPath, updateReply("3.1", "", "", url("/red.png"), url("/link1"), ""));
    check(0);
    QVERIFY(!w.图片框1->isHidden());
    // The strip adds 48 pixels, although the served picture is 50 pixels high.
    QCOMPARE(platform::outerHeight(&w), startHeight_ + 48);
    QCOMPARE(platform::clientHeight(&w), 342 + 48);  // the strip fits below the controls
    QVERIFY(w.clientArea()->rect().contains(w.图片框1->geometry()));
    // picture() gives back the bytes as served, so the comparison needs no decoding; the pixmap
    // check shows that they were decoded as well.
    QCOMPARE(w.图片框1->picture(), red);
    QVERIFY(!w.图片框1->pixmap().isNull());
    QCOMPARE(bannerLink, (url("/link1")).toUtf8());

    // A second banner: the window grows once, the picture is replaced.
    server_->reply(ReplyPath, updateReply("3.1", "", "", url("/blue.png"), url("/link2"), ""));
    check(0);
    // Still one strip: the height grows when the strip goes from hidden to shown, not with each
    // banner. Growing again would give 96 more.
    QCOMPARE(platform::outerHeight(&w), startHeight_ + 48);
    QCOMPARE(w.图片框1->picture(), blue);
    QCOMPARE(bannerLink, (url("/link2")).toUtf8());

    // No link: hidden, the window at its former height; the picture still replaced.
    server_->reply(ReplyPath, updateReply("3.1", "", "", url("/green.png"), "", ""));
    check(0);
    // The link alone decides whether the strip shows; the picture is fetched and replaced even
    // while it is hidden.
    QVERIFY(w.图片框1->isHidden());
    QCOMPARE(platform::outerHeight(&w), startHeight_);
    QCOMPARE(w.图片框1->picture(), green);
    QVERIFY(bannerLink.isEmpty());

    // A link again, its picture missing: shown without a picture.
    server_->reply(ReplyPath, updateReply("3.1", "", "", url("/missing.png"), url("/link3"), ""));
    check(0);
    QVERIFY(!w.图片框1->isHidden());
    QCOMPARE(platform::outerHeight(&w), startHeight_ + 48);
    // The green picture from the previous check is dropped when the new one cannot be loaded, so
    // no old picture stands above the new link.
    QVERIFY(!w.图片框1->hasPicture());
    QCOMPARE(server_->requests("/missing.png"), 1);
    QVERIFY(messages_->calls.empty());
}

void TestUpdate::bannerOfOtherSchemesIsNoBanner()
{
    MainWindow& w = *window_;
    server_->reply("/red.png", pngOf(Qt::red));
    server_->reply(ReplyPath, updateReply("3.1", "", "", url("/red.png"), url("/link"), ""));
    check(0);
    QVERIFY(!w.图片框1->isHidden());

    // A link that is no web address counts as none; a picture address of
    // another scheme is not fetched.
    const QString local = "file://" + QFINDTESTDATA("tst_update.cpp");
    server_->reply(ReplyPath, updateReply("3.1", "", "", local, "file:///etc/passwd", ""));
    check(0);
    QVERIFY(w.图片框1->isHidden());
    QCOMPARE(platform::outerHeight(&w), startHeight_);
    QVERIFY(!w.图片框1->hasPicture());
    QVERIFY(bannerLink.isEmpty());
    // Two update replies and one red.png; the second check fetched nothing besides its reply.
    QCOMPARE(server_->requests(), 3);
}

void TestUpdate::bannerClick()
{
    MainWindow& w = *window_;
    // A link without a picture is enough for a strip that can be clicked.
    server_->reply(ReplyPath, updateReply("3.1", "", "", "", url("/shop"), ""));
    check(0);
    QTest::mouseClick(w.图片框1, Qt::LeftButton, Qt::NoModifier, QPoint(30, 20));
    QTest::mouseClick(w.图片框1, Qt::RightButton, Qt::NoModifier, QPoint(30, 20));
    // Two clicks but one entry: only the left button opens the link.
    QCOMPARE(browser_->opened, QStringList{url("/shop")});

    // No link: nothing opens.
    server_->reply(ReplyPath, updateReply("3.1", "", "", "", "", ""));
    check(0);
    // The strip is hidden now, so the handler is called directly instead of through a mouse click.
    OnBannerClick(w);
    QCOMPARE(browser_->opened, QStringList{url("/shop")});
}

void TestUpdate::unreachableServerInManualMode()
{
    MainWindow& w = *window_;
    // The strip is shown first, so that its disappearance after the failed check can be seen.
    server_->reply(ReplyPath, updateReply("3.1", "", "", "", url("/link"), ""));
    check(0);
    QVERIFY(!w.图片框1->isHidden());

    server_.reset();  // nobody listens there any more
    check(1);
    // A failed request has the same effect as a reply with six empty fields: no link hides the
    // strip, and no version means nothing newer, so the manual check says up to date.
    QVERIFY(w.图片框1->isHidden());
    QCOMPARE(platform::outerHeight(&w), startHeight_);
    QCOMPARE(messages_->calls.size(), size_t(1));
    QCOMPARE(messages_->calls[0].text, UpToDate);
    QCOMPARE(messages_->calls[0].flags, 0);
    server_ = std::make_unique<LocalHttpServer>();
}

void TestUpdate::requestsWhileACheckRuns()
{
    MainWindow& w = *window_;
    // Newer, but no automatic prompt: only a manual check prompts.
    server_->reply(ReplyPath, updateReply("3.2", "", Prompt, "", "", "0"));
    server_->hold(ReplyPath);
    StartUpdateCheck(w, 0);
    // Waits until the server has the request, so that the clicks below surely fall into a running
    // check.
    QTRY_COMPARE(server_->requests(ReplyPath), 1);
    w.检测更新->trigger();
    QCOMPARE(updateCheckMode, 1);
    w.检测更新->trigger();
    server_->release(ReplyPath);
    QTRY_VERIFY(!updateCheckRunning);
    QCOMPARE(server_->requests(ReplyPath), 1);
    // The check began in mode 0, where autoPrompt 0 would keep it silent. The prompt shows that
    // the mode is read when the result is applied, and the two clicks give one message together.
    QCOMPARE(messages_->calls.size(), size_t(1));
    QCOMPARE(messages_->calls[0].text, Prompt);

    // Idle again: the next request starts a check.
    w.检测更新->trigger();
    // This check is manual from its start and adds one request and one prompt, which makes 2 of
    // each.
    QTRY_VERIFY(!updateCheckRunning);
    QCOMPARE(server_->requests(ReplyPath), 2);
    QCOMPARE(messages_->calls.size(), size_t(2));
}

void TestUpdate::requestDuringThePrompt()
{
    MainWindow& w = *window_;
    server_->reply(ReplyPath, updateReply("3.2", "", Prompt, "", "", "1"));
    int prompts = 0;
    bool runningDuringPrompt = false;
    // The hook runs while the check is showing its prompt, which lets the test ask for another
    // check at exactly that moment.
    platform::setMessageBoxHook([&](const platform::MessageBoxCall&) {
        ++prompts;
        runningDuringPrompt = updateCheckRunning;
        w.检测更新->trigger();  // sets the mode, starts nothing
        return int(platform::IDNO);
    });
    check(0);
    // The hook refers to local variables of this test and must be removed before they go out of
    // scope.
    platform::setMessageBoxHook({});
    QCOMPARE(prompts, 1);
    QVERIFY(runningDuringPrompt);
    // The check started with mode 0; the click during the prompt set 1, and that value remains
    // although no second check followed.
    QCOMPARE(updateCheckMode, 1);
    QCOMPARE(server_->requests(ReplyPath), 1);
}

void TestUpdate::malformedReplyInManualMode()
{
    MainWindow& w = *window_;
    server_->reply(ReplyPath, updateReply("3.1", "", "", "", url("/link"), ""));
    check(0);
    QVERIFY(!w.图片框1->isHidden());

    server_->reply("/red.png", pngOf(Qt::red));
    // All six children are complete and version 9 would be newer, but </update> is missing, so the
    // whole reply is discarded.
    server_->reply(ReplyPath, "<update><v>9</v><d>x</d><t>t</t><i>" + url("/red.png").toUtf8() + "</i><l>"
                                  + url("/link").toUtf8() + "</l><a>1</a>");
    check(1);
    QVERIFY(w.图片框1->isHidden());
    QCOMPARE(platform::outerHeight(&w), startHeight_);
    // The picture's address was readable in the broken reply, yet it was not used.
    QCOMPARE(server_->requests("/red.png"), 0);
    QCOMPARE(messages_->calls.size(), size_t(1));
    QCOMPARE(messages_->calls[0].text, UpToDate);
}

void TestUpdate::resultForAWindowThatIsGone()
{
    server_->reply(ReplyPath, updateReply("3.2", "", Prompt, "", "", "1"));
    server_->hold(ReplyPath);
    StartUpdateCheck(*window_, 1);
    QTRY_COMPARE(server_->requests(ReplyPath), 1);
    // The window is destroyed while the request is still held, so the result arrives with no
    // window to apply it to.
    window_.reset();
    server_->release(ReplyPath);
    // The flag must clear even without a window; if it stayed set, later requests would start no
    // check.
    QTRY_VERIFY(!updateCheckRunning);
    // Version 3.2 in manual mode would prompt if the window still existed.
    QVERIFY(messages_->calls.empty());
}

QTEST_MAIN(TestUpdate)
#include "tst_update.moc"
