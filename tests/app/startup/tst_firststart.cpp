// The real program's first start under an X server: install folder, the
// registration message, the window on screen, and the end through 退出.
#include "testsupport.h"
#include "xserver.h"

#include <QFile>
#include <QProcess>
#include <QRect>
#include <QtTest>

class TestFirstStart : public QObject {
    Q_OBJECT
private slots:
    void firstStartAndExit();
};

void TestFirstStart::firstStartAndExit()
{
    testsupport::TestPrefix prefix;
    const QString log = prefix.root() + QStringLiteral("/messages.log");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("TESSARON_MSGBOX_LOG"), log);
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(testsupport::builtProgram(), {});
    QVERIFY(program.waitForStarted());

    const QString window = testsupport::waitForWindow(
        [] { return testsupport::windowsMatching("--name", QStringLiteral("^Tessaron3.1$")).value(0); }, 30000);
    QVERIFY(!window.isEmpty());
    // regsvr32 has shown its message (answered by the hook) and ended.
    QTRY_VERIFY_WITH_TIMEOUT(testsupport::fileBytes(log).count('\n') == 1, 30000);
    const platform::MessageBoxCall message = testsupport::loggedMessages(log).at(0);
    QCOMPARE(message.title, QStringLiteral("RegSvr32"));
    QVERIFY(message.text.contains(QStringLiteral(R"(C:\Program Files\Vembrix\Tessaron3.0\gregn6.dll)")));

    // The decoder library follows once regsvr32 has ended; files are written whole.
    QTRY_COMPARE_WITH_TIMEOUT(prefix.installFolderEntries(), (QStringList{"gregn6.dll", "quelt.dll"}), 10000);
    QCOMPARE(testsupport::fileBytes(prefix.inInstallFolder("gregn6.dll")), testsupport::fileBytes(testsupport::builtReportEngine()));
    QCOMPARE(testsupport::fileBytes(prefix.inInstallFolder("quelt.dll")), testsupport::fileBytes(testsupport::builtDecoderLibrary()));

    // No window manager here: the window is the client area and the menu bar.
    QRect geometry;
    QTRY_COMPARE_WITH_TIMEOUT((geometry = testsupport::geometryOf(window)).width(), 524, 10000);
    QVERIFY2(geometry.height() > 342 + 10 && geometry.height() < 342 + 60, qPrintable(QString::number(geometry.height())));
    QTRY_COMPARE_WITH_TIMEOUT(testsupport::whiteRowsFromBottom(geometry), 342, 10000);

    // 文件 > 退出 with the mouse; 退出 is the menu's last item.
    testsupport::xdotool({"mousemove", "--window", window, "20", "10", "click", "1"});
    // The menu is the program's other window.
    auto menuWindow = [&window] {
        QStringList l = testsupport::windowsMatching("--class", QStringLiteral("^tessaron$"));
        l.removeAll(window);
        return l.value(0);
    };
    const QString menu = testsupport::waitForWindow(menuWindow, 10000);
    QVERIFY(!menu.isEmpty());
    const QRect popup = testsupport::geometryOf(menu);
    QVERIFY(popup.height() > 20);
    testsupport::xdotool({"mousemove", QString::number(popup.x() + 30), QString::number(popup.bottom() - 8), "click", "1"});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(testsupport::fileBytes(log).count('\n'), 1);  // regsvr32 ran once
}

QTEST_MAIN(TestFirstStart)
#include "tst_firststart.moc"
