// The program as cmake --install places it in a prefix of its own, and its
// first start from there.
#include "components/report/include/gridpp.h"
#include "platform/components.h"
#include "testsupport.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Where the install puts things, below its prefix.
const QString Program = QStringLiteral(INSTALLED_PROGRAM_DIR "/tessaron");
const QString Regsvr32 = QStringLiteral(INSTALLED_PROGRAM_DIR "/regsvr32");
const QString Command = QStringLiteral(INSTALLED_BIN_DIR "/tessaron");
const QString MenuEntry = QStringLiteral(INSTALLED_DATA_DIR "/applications/tessaron.desktop");
const QString Icon = QStringLiteral(INSTALLED_DATA_DIR "/icons/hicolor/256x256/apps/tessaron.png");

// The keys of a desktop entry file's [Desktop Entry] group.
QMap<QString, QString> desktopEntry(const QString& file)
{
    QMap<QString, QString> keys;
    bool inGroup = false;
    for (const QByteArray& raw : testsupport::fileBytes(file).split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'['))
            inGroup = line == QLatin1String("[Desktop Entry]");
        else if (inGroup && line.contains(u'='))
            keys.insert(line.section(u'=', 0, 0).trimmed(), line.section(u'=', 1).trimmed());
    }
    return keys;
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void placesItsFiles_data();
    void placesItsFiles();
    void desktopEntryNamesTheInstalledCommandAndIcon();
    void firstStartFromTheInstall();

private:
    QString installed(const QString& path) const { return root_.filePath(path); }
    QTemporaryDir root_;
};

void TestInstall::initTestCase()
{
    QVERIFY(root_.isValid());
    QProcess install;
    install.setProcessChannelMode(QProcess::ForwardedChannels);
    install.start(QStringLiteral(TESSARON_CMAKE), {QStringLiteral("--install"), QStringLiteral(TESSARON_BUILD_DIR),
                                                   QStringLiteral("--config"), QStringLiteral(TESSARON_CONFIG),
                                                   QStringLiteral("--prefix"), root_.path()});
    QVERIFY(install.waitForFinished(60000));
    QCOMPARE(install.exitStatus(), QProcess::NormalExit);
    QCOMPARE(install.exitCode(), 0);
}

void TestInstall::placesItsFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("executable");
    QTest::newRow("program") << Program << true;
    QTest::newRow("regsvr32 beside it") << Regsvr32 << true;
    QTest::newRow("menu entry") << MenuEntry << false;
    QTest::newRow("icon") << Icon << false;
}

void TestInstall::placesItsFiles()
{
    QFETCH(QString, path);
    QFETCH(bool, executable);
    const QFileInfo file(installed(path));
    QVERIFY2(file.isFile(), qPrintable(path));
    QCOMPARE(file.isExecutable(), executable);
}

void TestInstall::desktopEntryNamesTheInstalledCommandAndIcon()
{
    const QString file = installed(MenuEntry);
    QProcess validate;
    validate.setProcessChannelMode(QProcess::ForwardedChannels);
    validate.start(QStringLiteral("desktop-file-validate"), {file});
    QVERIFY2(validate.waitForFinished(30000), "desktop-file-validate (desktop-file-utils) did not run");
    QCOMPARE(validate.exitCode(), 0);

    const QMap<QString, QString> entry = desktopEntry(file);
    QCOMPARE(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
    // The command on the path is a link to the program in its own folder.
    QCOMPARE(entry.value(QStringLiteral("Exec")), QStringLiteral("tessaron"));
    QCOMPARE(QFileInfo(installed(Command)).canonicalFilePath(), QFileInfo(installed(Program)).canonicalFilePath());
    QCOMPARE(entry.value(QStringLiteral("Icon")), QStringLiteral("tessaron"));
    const QImage icon(installed(Icon));
    QCOMPARE(icon.size(), QSize(256, 256));
}

void TestInstall::firstStartFromTheInstall()
{
    testsupport::TestPrefix prefix;
    const QString log = prefix.root() + QStringLiteral("/messages.log");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TESSARON_MSGBOX_LOG"), log);
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(installed(Command), {});
    QVERIFY(program.waitForStarted());

    // The regsvr32 beside the installed program has registered the engine it wrote.
    QTRY_COMPARE_WITH_TIMEOUT(testsupport::fileBytes(log).count('\n'), 1, 30000);
    QCOMPARE(testsupport::shownMessages(testsupport::loggedMessages(log)),
             QStringList{testsupport::shownMessage(
                 QStringLiteral(R"(DllRegisterServer in C:\Program Files\Vembrix\Tessaron3.0\gregn6.dll succeeded.)"),
                 64, QStringLiteral("RegSvr32"))});
    QTRY_COMPARE_WITH_TIMEOUT(prefix.installFolderEntries(), (QStringList{"gregn6.dll", "quelt.dll"}), 10000);
    QCOMPARE(QFileInfo(platform::registeredLibrary(QString::fromLatin1(gridpp::ReportProgId))).canonicalFilePath(),
             QFileInfo(prefix.inInstallFolder(QStringLiteral("gregn6.dll"))).canonicalFilePath());
    QTRY_COMPARE_WITH_TIMEOUT(testsupport::fileBytes(prefix.inInstallFolder(QStringLiteral("quelt.dll"))),
                              testsupport::fileBytes(testsupport::builtDecoderLibrary()), 10000);
    QCOMPARE(program.state(), QProcess::Running);

    program.kill();
    QVERIFY(program.waitForFinished(10000));
}

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
