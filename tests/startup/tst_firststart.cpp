// The real program's first start under an X server: install folder, the
// registration message, the window on screen, and the end through 退出.
#include "testsupport.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QtTest>

namespace {

QString xdotool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(10000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The visible windows whose name or class matches.
QStringList windowsMatching(const char* what, const QString& pattern)
{
    return xdotool({"search", "--onlyvisible", QString::fromLatin1(what), pattern}).split(u'\n', Qt::SkipEmptyParts);
}

QRect geometryOf(const QString& window)
{
    QRect r;
    for (const QString& line : xdotool({"getwindowgeometry", "--shell", window}).split(u'\n')) {
        const QString key = line.section(u'=', 0, 0);
        const int value = line.section(u'=', 1).toInt();
        if (key == QLatin1String("X")) r.moveLeft(value);
        else if (key == QLatin1String("Y")) r.moveTop(value);
        else if (key == QLatin1String("WIDTH")) r.setWidth(value);
        else if (key == QLatin1String("HEIGHT")) r.setHeight(value);
    }
    return r;
}

QByteArray bytesOf(const QString& hostFile)
{
    QFile f(hostFile);
    return !hostFile.isEmpty() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// White rows from the window's bottom up in pixel column 2, which no control
// covers: the height of the client area on screen.
int whiteRowsFromBottom(const QRect& window)
{
    const QImage img = QGuiApplication::primaryScreen()->grabWindow(0, window.x(), window.y(), window.width(),
                                                                    window.height()).toImage();
    int rows = 0;
    for (int y = img.height() - 1; y >= 0 && img.pixelColor(2, y) == QColor(Qt::white); --y)
        ++rows;
    return rows;
}

} // namespace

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

    QString window;
    QTRY_VERIFY_WITH_TIMEOUT(!(window = windowsMatching("--name", QStringLiteral("^Tessaron3.1$")).value(0)).isEmpty(),
                             30000);
    // regsvr32 has shown its message (answered by the hook) and ended.
    QTRY_VERIFY_WITH_TIMEOUT(bytesOf(log).count('\n') == 1, 30000);
    const QJsonObject message = QJsonDocument::fromJson(bytesOf(log).trimmed()).object();
    QCOMPARE(message["title"].toString(), QStringLiteral("RegSvr32"));
    QVERIFY(message["text"].toString().contains(QStringLiteral(R"(C:\Program Files\Vembrix\Tessaron3.0\gregn6.dll)")));

    // The decoder library follows once regsvr32 has ended; files are written whole.
    QTRY_COMPARE_WITH_TIMEOUT(prefix.installFolderEntries(), (QStringList{"gregn6.dll", "quelt.dll"}), 10000);
    QCOMPARE(bytesOf(prefix.inInstallFolder("gregn6.dll")), bytesOf(testsupport::builtReportEngine()));
    QCOMPARE(bytesOf(prefix.inInstallFolder("quelt.dll")), bytesOf(testsupport::builtDecoderLibrary()));

    // No window manager here: the window is the client area and the menu bar.
    QRect geometry;
    QTRY_COMPARE_WITH_TIMEOUT((geometry = geometryOf(window)).width(), 524, 10000);
    QVERIFY2(geometry.height() > 342 + 10 && geometry.height() < 342 + 60, qPrintable(QString::number(geometry.height())));
    QTRY_COMPARE_WITH_TIMEOUT(whiteRowsFromBottom(geometry), 342, 10000);

    // 文件 > 退出 with the mouse; 退出 is the menu's last item.
    xdotool({"mousemove", "--window", window, "20", "10", "click", "1"});
    // The menu is the program's other window.
    auto menuWindow = [&window] {
        QStringList l = windowsMatching("--class", QStringLiteral("^tessaron$"));
        l.removeAll(window);
        return l.value(0);
    };
    QString menu;
    QTRY_VERIFY_WITH_TIMEOUT(!(menu = menuWindow()).isEmpty(), 10000);
    const QRect popup = geometryOf(menu);
    QVERIFY(popup.height() > 20);
    xdotool({"mousemove", QString::number(popup.x() + 30), QString::number(popup.bottom() - 8), "click", "1"});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(bytesOf(log).count('\n'), 1);  // regsvr32 ran once
}

QTEST_MAIN(TestFirstStart)
#include "tst_firststart.moc"
