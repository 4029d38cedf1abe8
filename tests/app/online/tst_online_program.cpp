// The real program under an X server, its settings file pointing at local
// servers: the update prompt at start-up, and the About text.
#include "localhttpserver.h"
#include "testsupport.h"
#include "xserver.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QProcess>
#include <QtTest>

using testsupport::LocalHttpServer;
using testsupport::windowsMatching;
using testsupport::xdotool;

namespace {

const QString ReplyPath = QStringLiteral("/qt/yz/ruvel/3.php");
const QString AboutPath = QStringLiteral("/qt/yz/gy.php");
const QString Marker = QStringLiteral("##TESSARON-0001");

QByteArray updateReply(const QString& latest, const QString& download, const QString& prompt, const QString& image,
                       const QString& link)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><update><version>%1</version><url>%2</url>"
                          "<text>%3</text><banner>%4</banner><link>%5</link><auto>1</auto></update>")
        .arg(latest, download, prompt, image, link)
        .toUtf8();
}

// The built program in the test's prefix, its message boxes and browser
// calls logged; killed at the end of the test.
class Program {
public:
    Program(const testsupport::TestPrefix& prefix)
        : messages(prefix.root() + QStringLiteral("/messages.log")), browser(prefix.root() + QStringLiteral("/browser.log"))
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("TESSARON_MSGBOX_LOG"), messages);
        env.insert(QStringLiteral("TESSARON_BROWSER_LOG"), browser);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(testsupport::builtProgram(), {});
    }
    ~Program()
    {
        process.kill();
        process.waitForFinished();
    }
    QProcess process;
    const QString messages;
    const QString browser;
};

QString windowNamed(const QString& pattern, int timeoutMs)
{
    return testsupport::waitForWindow([pattern] { return windowsMatching("--name", pattern).value(0); }, timeoutMs);
}

} // namespace

class TestOnlineProgram : public QObject {
    Q_OBJECT
private slots:
    void newerVersionPromptsAtStart();
    void olderVersionShowsNothingAndAboutShowsTheServedText();
};

void TestOnlineProgram::newerVersionPromptsAtStart()
{
    testsupport::TestPrefix prefix;
    LocalHttpServer server;
    prefix.writeSettings({"UpdateServer=" + server.origin()});
    const QString download = server.origin() + QStringLiteral("/download");
    server.reply(ReplyPath, updateReply("3.2", download, QStringLiteral("发现新版本 3.2，是否下载？"), "", ""));

    Program program(prefix);
    QVERIFY(program.process.waitForStarted());
    // regsvr32's message first, then the prompt, answered Yes by the log's default.
    QTRY_COMPARE_WITH_TIMEOUT(testsupport::loggedMessages(program.messages).size(), size_t(2), 30000);
    const platform::MessageBoxCall prompt = testsupport::loggedMessages(program.messages)[1];
    QCOMPARE(prompt.text, QStringLiteral("发现新版本 3.2，是否下载？"));
    QCOMPARE(prompt.flags, 4);
    QCOMPARE(prompt.title, QStringLiteral("提示"));
    QTRY_COMPARE_WITH_TIMEOUT(testsupport::fileBytes(program.browser), download.toUtf8() + '\n', 10000);
    QCOMPARE(server.requests(ReplyPath), 1);
}

void TestOnlineProgram::olderVersionShowsNothingAndAboutShowsTheServedText()
{
    testsupport::TestPrefix prefix;
    LocalHttpServer server;
    LocalHttpServer fallback;
    prefix.writeSettings({"UpdateServer=" + server.origin(), "AboutServer=" + server.origin(),
                          "AboutFallbackServer=" + fallback.origin(), "AboutTextMarker=" + Marker});
    QImage banner(511, 50, QImage::Format_RGB32);
    banner.fill(Qt::darkBlue);
    server.reply(QStringLiteral("/banner.png"), testsupport::encodedImage(banner, "png"));
    server.reply(ReplyPath, updateReply("3.0", server.origin() + QStringLiteral("/download"), QStringLiteral("旧版本"),
                                        server.origin() + QStringLiteral("/banner.png"),
                                        server.origin() + QStringLiteral("/shop")));
    const QString aboutText = QStringLiteral("关于本软件\r\n第二行，") + Marker + QStringLiteral("中间\r\n末行");
    server.reply(AboutPath, platform::fromUnicode(Marker + aboutText + Marker));

    Program program(prefix);
    QVERIFY(program.process.waitForStarted());
    const QString window = windowNamed(QStringLiteral("^Tessaron3.1$"), 30000);
    QVERIFY(!window.isEmpty());
    // The banner strip makes the client area 48 pixels taller; the result of
    // the check is applied by then, and no message came of it.
    QTRY_COMPARE_WITH_TIMEOUT(testsupport::whiteRowsFromBottom(testsupport::geometryOf(window)), 342 + 48, 30000);
    QCOMPARE(server.requests(ReplyPath), 1);
    QCOMPARE(server.requests(QStringLiteral("/banner.png")), 1);
    QCOMPARE(testsupport::loggedMessages(program.messages).size(), size_t(1));  // regsvr32's
    QVERIFY(testsupport::fileBytes(program.browser).isEmpty());

    // 帮助 > 关于: open 文件 with the mouse, then two menus to the right and
    // one item down (检测更新 is selected as the menu opens).
    xdotool({"mousemove", "--window", window, "20", "10", "click", "1"});
    QTRY_VERIFY_WITH_TIMEOUT(windowsMatching("--class", QStringLiteral("^tessaron$")).size() > 1, 10000);
    xdotool({"key", "Right", "Right", "Down", "Return"});
    const QString about = windowNamed(QStringLiteral("^窗口关于$"), 10000);
    QVERIFY(!about.isEmpty());

    // The edit box's whole text, through the clipboard.
    QTRY_COMPARE_WITH_TIMEOUT(server.requests(AboutPath), 1, 10000);
    xdotool({"mousemove", "--window", about, "100", "100", "click", "1", "key", "ctrl+a", "ctrl+c"});
    QString shown = aboutText;
    shown.remove(Marker).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), shown, 10000);
    QCOMPARE(fallback.requests(AboutPath), 0);
    QCOMPARE(testsupport::loggedMessages(program.messages).size(), size_t(1));
}

QTEST_MAIN(TestOnlineProgram)

#include "tst_online_program.moc"
