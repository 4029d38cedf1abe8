// The platform layer's own behaviour: drive mapping, files, message boxes and
// dialogs as child processes and tests drive them, texts of dates, the data box,
// the wait cursor.
#include "testsupport.h"

#include "platform/components.h"
#include "platform/cursor.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/misc.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/widgets.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

// Drives the layer between the program, which speaks drive letters and GBK text, and the host with
// its own paths and Unicode. TestPrefix gives the drive letters a root of their own, with folders
// such as drive_c below it, and the tests then look at the host side of what was written, or the
// other way round. Message boxes and file dialogs are answered by environment variables or a
// recorder, so nobody has to click. The data box tests send key events to the widget and compare
// its text as GBK bytes.
class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void hostPath_data();
    void hostPath();
    void noDriveWhenPrefixCannotBeMade();
    void noDriveWhenAFileTakesItsPlace();
    void programPathRoundTrip();
    void hostNamesOutsideTheCodePageNameNoFile();
    void writeReplacesWholeFile();
    void messageBoxLogForChildProcesses_data();
    void messageBoxLogForChildProcesses();
    void dialogHookAnswersAndCancels();
    void windowsFilterToQt();
    void dateTimeTextIsFileNameSafe();
    void digestDiffersByContent();
    void dataEditLimitsTypedInputInGbkBytes();
    void dataEditLimitFreesTheSelection_data();
    void dataEditLimitFreesTheSelection();
    void dataEditGivesBackTheTextItWasGiven_data();
    void dataEditGivesBackTheTextItWasGiven();
    void dataEditKeyDownCanSwallow();
    void cropNormalisesCorners();
    void registryCreatesNothingForUnknownClass();
    void waitCursorWhileGuarded();
    void runFolder();
};

void TestPlatform::hostPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("relative");  // to the prefix; empty = unchanged host path
    // The drive becomes a folder named after its letter and the backslashes become slashes;
    // spaces, dots and the case of the names stay.
    QTest::newRow("install folder") << "C:\\Program Files\\Vembrix\\Tessaron3.0\\quelt.dll"
                                    << "drive_c/Program Files/Vembrix/Tessaron3.0/quelt.dll";
    // Any folder on Windows seems to hold a "nul", so asking for C:\nul is a way to ask whether
    // the drive exists. It maps to the drive's folder itself, which the noDrive tests below rely
    // on.
    QTest::newRow("nul names the drive") << "C:\\nul" << "drive_c";
    QTest::newRow("other drive, lower case") << "d:\\pics\\code.jpg" << "drive_d/pics/code.jpg";
    QTest::newRow("host path stays") << "/tmp/x.jpg" << "";
    QTest::newRow("relative host path stays") << "code.jpg" << "";
}

void TestPlatform::hostPath()
{
    QFETCH(QString, path);
    QFETCH(QString, relative);
    testsupport::TestPrefix prefix;
    const QString mapped = platform::hostPath(platform::fromUnicode(path));
    QCOMPARE(mapped, relative.isEmpty() ? path : prefix.root() + u'/' + relative);
}

void TestPlatform::noDriveWhenPrefixCannotBeMade()
{
    QTemporaryDir dir;
    // A plain file as the parent makes it impossible to create the prefix folder for any user,
    // whereas taking away write permission would not stop root.
    const QString blocker = dir.path() + QStringLiteral("/file");
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    qputenv("TESSARON_PREFIX", (blocker + QStringLiteral("/prefix")).toUtf8());
    QVERIFY(!platform::pathExists("C:\\nul"));
    qunsetenv("TESSARON_PREFIX");
    testsupport::TestPrefix prefix;
    // The same question now gets a yes, so the earlier no came from the bad prefix and was not
    // remembered.
    QVERIFY(platform::pathExists("C:\\nul"));
}

void TestPlatform::noDriveWhenAFileTakesItsPlace()
{
    testsupport::TestPrefix prefix;
    // A file now stands where the folder drive_c belongs, so the name exists on the host but is no
    // drive.
    QVERIFY(testsupport::writeFileBytes(prefix.driveC(), "not a folder"));
    QVERIFY(!platform::pathExists("C:\\nul"));
    QVERIFY(!platform::pathExists("C:\\"));
    QCOMPARE(platform::readFile("C:\\"), QByteArray());
    QVERIFY(!platform::writeFile("C:\\", "x"));
    // The refused write must not have replaced or cut the file in the drive's place.
    QCOMPARE(testsupport::fileBytes(prefix.driveC()), QByteArray("not a folder"));
}

void TestPlatform::programPathRoundTrip()
{
    testsupport::TestPrefix prefix;
    const GbkText p = platform::fromUnicode(QStringLiteral("C:\\Program Files\\中文\\a.jpg"));
    // Mapping to the host and back has to give the same GBK bytes, Chinese folder name included.
    QCOMPARE(platform::programPath(platform::hostPath(p)), p);
    // A host path outside the prefix has no drive letter to go back to and stays as it is.
    QCOMPARE(platform::programPath(QStringLiteral("/tmp/a.jpg")), QByteArray("/tmp/a.jpg"));
}

void TestPlatform::hostNamesOutsideTheCodePageNameNoFile()
{
    testsupport::TestPrefix prefix;
    QCOMPARE(platform::hostNameText(QStringLiteral("/tmp/中文.jpg")), platform::fromUnicode(QStringLiteral("/tmp/中文.jpg")));
    // The letter ñ is not in GBK. It becomes the byte FF, which occurs in no GBK character, so the
    // result cannot be mistaken for the name of another file.
    const GbkText name = platform::hostNameText(QStringLiteral("/tmp/año.jpg"));
    QCOMPARE(name, QByteArray("/tmp/a\xFFo.jpg"));
    QCOMPARE(platform::hostPath(name), QString());
    // The mark still works after the program has put an ending behind the name.
    QCOMPARE(platform::hostPath(name + ".PDF"), QString());
    // A question mark is an ordinary character in a host file name, so it cannot serve as the
    // mark; this name must still reach its file.
    QCOMPARE(platform::hostPath("/tmp/a?o.jpg"), QStringLiteral("/tmp/a?o.jpg"));
    // Controls keep the "?" that Windows writes for such a character.
    QCOMPARE(platform::fromUnicode(QStringLiteral("año")), QByteArray("a?o"));
}

void TestPlatform::writeReplacesWholeFile()
{
    testsupport::TestPrefix prefix;
    QVERIFY(platform::writeFile("C:\\a.bin", QByteArray(1000, 'x')));
    // The second text is much shorter on purpose: writing 3 bytes over 1000 without cutting the
    // file would leave 997 old ones behind.
    QVERIFY(platform::writeFile("C:\\a.bin", "abc"));
    QCOMPARE(platform::readFile("C:\\a.bin"), QByteArray("abc"));
    QCOMPARE(platform::fileSize("C:\\a.bin"), 3);
    QVERIFY(platform::deleteFile("C:\\a.bin"));
    // A missing file has size -1, which keeps it apart from an empty one with 0.
    QCOMPARE(platform::fileSize("C:\\a.bin"), -1);
    QVERIFY(platform::readFile("C:\\a.bin").isEmpty());
    // Writing makes the file but not the folder it should lie in.
    QVERIFY(!platform::writeFile("C:\\no such folder\\a.bin", "abc"));
}

void TestPlatform::messageBoxLogForChildProcesses_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("expected");
    // With no answer given, the box returns its first button: OK for flags 0, Yes for flags 4.
    QTest::newRow("ok box") << 0 << QByteArray() << int(platform::IDOK);
    QTest::newRow("yes/no, default first") << 4 << QByteArray() << int(platform::IDYES);
    QTest::newRow("yes/no answered no") << 4 << QByteArray("no") << int(platform::IDNO);
}

void TestPlatform::messageBoxLogForChildProcesses()
{
    QFETCH(int, flags);
    QFETCH(QByteArray, answer);
    QFETCH(int, expected);
    QTemporaryDir dir;
    const QString log = dir.path() + QStringLiteral("/log");
    qputenv("TESSARON_MSGBOX_LOG", log.toUtf8());
    qputenv("TESSARON_MSGBOX_ANSWER", answer);
    const int got = platform::messageBox(platform::fromUnicode(QStringLiteral("文件未找到")), flags,
                                        platform::fromUnicode(QStringLiteral("提示")));
    // Both variables are removed before the first check, because a failing QCOMPARE leaves the
    // function at once and they would then act on later tests.
    qunsetenv("TESSARON_MSGBOX_LOG");
    qunsetenv("TESSARON_MSGBOX_ANSWER");
    QCOMPARE(got, expected);
    QFile f(log);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    QCOMPARE(lines.size(), 2);  // one line and the final newline
    const QJsonObject o = QJsonDocument::fromJson(lines[0]).object();
    QCOMPARE(o.value("text").toString(), QStringLiteral("文件未找到"));
    QCOMPARE(o.value("title").toString(), QStringLiteral("提示"));
    QCOMPARE(o.value("flags").toInt(), flags);
}

void TestPlatform::dialogHookAnswersAndCancels()
{
    testsupport::DialogRecorder dialogs;
    dialogs.answers.push_back(QStringLiteral("/tmp/中文.jpg"));
    // Answers are used up in order: the first run gets a file name, the second gets nullopt, which
    // stands for a cancelled dialog.
    dialogs.answers.push_back(std::nullopt);
    platform::CommonDialog d{platform::DialogKind::Save, "*.PDF|*.PDF", "D:\\pics\\code.PDF",
                             platform::fromUnicode(QStringLiteral("保存文件")), "*.PDF"};
    QVERIFY(d.run());
    QCOMPARE(platform::toUnicode(d.fileName), QStringLiteral("/tmp/中文.jpg"));
    QVERIFY(!d.run());
    // Cancelling keeps the file name from the run before; callers have to go by the result of
    // run().
    QCOMPARE(platform::toUnicode(d.fileName), QStringLiteral("/tmp/中文.jpg"));
    QCOMPARE(dialogs.calls.size(), size_t(2));
    QCOMPARE(dialogs.calls[0].filter, QStringLiteral("*.PDF|*.PDF"));
    // The recorder holds the name offered when the dialog opened, although the answer has since
    // replaced d.fileName.
    QCOMPARE(dialogs.calls[0].fileName, QStringLiteral("D:\\pics\\code.PDF"));
    QCOMPARE(dialogs.calls[0].title, QStringLiteral("保存文件"));
    QCOMPARE(dialogs.calls[0].defaultExtension, QStringLiteral("*.PDF"));
    QVERIFY(dialogs.calls[0].kind == platform::DialogKind::Save);
}

void TestPlatform::windowsFilterToQt()
{
    // The Windows form is a list of name and patterns in turn, split by bars, with semicolons
    // between patterns. In Qt's form the patterns follow the name in brackets with spaces between
    // them, and pairs are joined by two semicolons.
    QCOMPARE(platform::qtFilter(QStringLiteral("*.JPG *.BMP *.TIF *.GIF|*.JPG;*.BMP;*.TIF;*.GIF")),
             QStringLiteral("*.JPG *.BMP *.TIF *.GIF (*.JPG *.BMP *.TIF *.GIF)"));
    QCOMPARE(platform::qtFilter(QStringLiteral("a|*.a|b|*.b")), QStringLiteral("a (*.a);;b (*.b)"));
}

void TestPlatform::dateTimeTextIsFileNameSafe()
{
    const QDateTime t(QDate(2026, 12, 31), QTime(8, 5, 6));
    // Numbers are written without leading zeros: 08:05:06 becomes 8时5分6秒, with no colon in it.
    QCOMPARE(platform::toUnicode(platform::dateTimeText(t)), QStringLiteral("2026年12月31日8时5分6秒"));
    const GbkText text = platform::dateTimeText(QDateTime::currentDateTime());
    // The search goes by bytes, and the second byte of a GBK character can equal a backslash or a
    // bar. The loop therefore also shows that the date characters contain neither.
    for (char c : QByteArray("\\/:*?\"<>|"))
        QVERIFY(!text.contains(c) || c == '\0');
}

void TestPlatform::digestDiffersByContent()
{
    const GbkText a = platform::digestText("abc");
    // Pins the exact form: the MD5 of the text as 32 hex digits in upper case.
    QCOMPARE(a, QByteArray("900150983CD24FB0D6963F7D28E17F72"));
    QVERIFY(platform::digestText("abd") != a);
}

void TestPlatform::dataEditLimitsTypedInputInGbkBytes()
{
    platform::DataEdit edit;
    edit.setTextLimit(5);
    edit.show();
    QTest::keyClicks(&edit, QStringLiteral("abc"));
    // A key event with code 0 carries the character only as its text, so the box has to measure
    // the text of the event and cannot go by the key.
    QKeyEvent wide(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("中"));  // two bytes: 5 in all
    QApplication::sendEvent(&edit, &wide);
    QTest::keyClicks(&edit, QStringLiteral("d"));    // no room
    QTest::keyClick(&edit, Qt::Key_Tab);             // a tab is typed text too
    QCOMPARE(edit.gbkText(), platform::fromUnicode(QStringLiteral("abc中")));
    edit.setGbkText("a\r\nb");
    QCOMPARE(edit.toPlainText(), QStringLiteral("a\nb"));
    QCOMPARE(edit.gbkText(), QByteArray("a\r\nb"));
    // Typing makes every line break CR LF, so the room is measured that way.
    edit.setGbkText("a\nb");
    edit.moveCursor(QTextCursor::End);
    QKeyEvent wideAgain(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("中"));  // 4 + 2 bytes
    QApplication::sendEvent(&edit, &wideAgain);
    // The refused key leaves the box unchanged, so it still returns the lone LF it was given and
    // not CR LF.
    QCOMPARE(edit.gbkText(), QByteArray("a\nb"));
}

// Typing over a selection frees the bytes the selection holds in the data
// text, a line break two (CR LF).
void TestPlatform::dataEditLimitFreesTheSelection_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QByteArray>("after");
    const QByteArray wide = platform::fromUnicode(QStringLiteral("中"));
    // The text counts 5 bytes with its break as CR LF. Taking out "b" and adding two bytes makes
    // 6, exactly the limit; without counting the selection it would be 7 and the key would be
    // refused.
    QTest::newRow("a letter") << QStringLiteral("ab\nc") << 1 << 2 << "a" + wide + "\r\nc";
    QTest::newRow("a line break") << QStringLiteral("ab\nc") << 2 << 3 << "ab" + wide + "c";
    // Two breaks free 4 bytes: 6 in all, less 4, plus 2 for the new character gives the 4 bytes
    // expected.
    QTest::newRow("two line breaks") << QStringLiteral("a\n\nc") << 1 << 3 << "a" + wide + "c";
    // U+2028 is a break inside a paragraph. It has to count as CR LF too: 5 bytes, less 2, plus 2.
    QTest::newRow("a soft line break") << QStringLiteral("ab\u2028c") << 2 << 3 << "ab" + wide + "c";
}

void TestPlatform::dataEditLimitFreesTheSelection()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QByteArray, after);
    platform::DataEdit edit;
    edit.setPlainText(text);
    // The limit is set after the text, which may already be above it: the row with two breaks
    // starts with 6 bytes under a limit of 4. What counts is the length after the key.
    edit.setTextLimit(int(after.size()));  // just room for the result
    edit.show();
    QTextCursor c = edit.textCursor();
    // The first call sets both ends of the selection, and KeepAnchor moves only the second, so the
    // characters between the two positions are selected.
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    edit.setTextCursor(c);
    QKeyEvent wide(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("中"));
    QApplication::sendEvent(&edit, &wide);
    QCOMPARE(edit.gbkText(), after);
}

void TestPlatform::dataEditGivesBackTheTextItWasGiven_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("CR LF") << QByteArray("a\r\nb") << QStringLiteral("a\nb");
    QTest::newRow("lone LF") << QByteArray("a\nb") << QStringLiteral("a\nb");
    QTest::newRow("lone CR") << QByteArray("a\rb") << QStringLiteral("a\nb");
    // LF followed by CR is not one break but two, unlike CR LF.
    QTest::newRow("LF CR") << QByteArray("a\n\rb") << QStringLiteral("a\n\nb");
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestPlatform::dataEditGivesBackTheTextItWasGiven()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, shown);
    platform::DataEdit edit;
    edit.show();
    edit.setGbkText(text);
    QCOMPARE(edit.toPlainText(), shown);
    // The shown text has lost the kind of each break, so the box cannot rebuild the bytes from it;
    // until an edit it has to give back what it was given.
    QCOMPARE(edit.gbkText(), text);
    // Once the user changes it, the box's content is the text, breaks as CR LF.
    edit.moveCursor(QTextCursor::End);
    QTest::keyClick(&edit, Qt::Key_Return);
    // For a lone CR the given text is "a\rb", shown as "a\nb"; after Return the box must hold
    // "a\r\nb\r\n". Even the old break changes its bytes with the first edit.
    QByteArray typed = shown.toLatin1() + "\n";
    typed.replace("\n", "\r\n");
    QCOMPARE(edit.gbkText(), typed);
}

void TestPlatform::dataEditKeyDownCanSwallow()
{
    platform::DataEdit edit;
    edit.show();
    QList<QPair<int, int>> seen;
    edit.onKeyDown = [&](int key, int mods) {
        // QTest also presses Ctrl, Shift and Alt as keys of their own, so only Return, code 13, is
        // recorded.
        if (key == 13)
            seen.append({key, mods});
        // Returning false swallows the key. Only Return with Ctrl alone is held back, which is why
        // the box is still empty after the first click.
        return !(key == 13 && mods == 1);
    };
    QTest::keyClick(&edit, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(edit.toPlainText(), QString());
    QTest::keyClick(&edit, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&edit, Qt::Key_Return, Qt::AltModifier);
    QTest::keyClick(&edit, Qt::Key_Return);
    // The second number adds up the modifiers: 1 for Ctrl, 2 for Shift, 4 for Alt, so Ctrl with
    // Shift gives 3.
    QCOMPARE(seen, (QList<QPair<int, int>>{{13, 1}, {13, 3}, {13, 4}, {13, 0}}));
    // Only the plain Return is sure to make a line break; whether the other combinations do is
    // left to Qt, hence at least one.
    QVERIFY(edit.toPlainText().count(u'\n') >= 1);
}

void TestPlatform::cropNormalisesCorners()
{
    platform::ImageObject img;
    QVERIFY(img.create(100, 80));
    img.setPixel(10, 20, qRgb(0, 0, 0));
    QVERIFY(img.crop(40, 60, 10, 20));  // corners given the other way round
    // Both corners belong to the piece: 10 to 40 is 31 pixels and 20 to 60 is 41.
    QCOMPARE(img.width(), 31);
    QCOMPARE(img.height(), 41);
    // The black pixel set at (10, 20) has to be the new top left one, which shows that the piece
    // begins at the smaller corner.
    QCOMPARE(qRed(img.pixel(0, 0)), 0);
    QVERIFY(!img.encode(platform::ImageJpg).isEmpty());
    // The corners lie wholly outside the 31 by 41 picture. The crop fails and also empties the
    // object, so encoding gives no bytes; the picture from before is not kept.
    QVERIFY(!img.crop(500, 500, 600, 600));
    QVERIFY(img.encode(platform::ImageJpg).isEmpty());
}

void TestPlatform::registryCreatesNothingForUnknownClass()
{
    testsupport::TestPrefix prefix;
    QVERIFY(platform::createComponent(QStringLiteral("No.Such.Class")) == nullptr);
    // Registering only notes the path and succeeds although no such library exists; the failure
    // shows when a component is created, as a null result.
    QVERIFY(platform::registerComponentClass(QStringLiteral("Broken.Class"), prefix.root() + QStringLiteral("/missing.dll")));
    QCOMPARE(platform::registeredLibrary(QStringLiteral("Broken.Class")), prefix.root() + QStringLiteral("/missing.dll"));
    QVERIFY(platform::createComponent(QStringLiteral("Broken.Class")) == nullptr);
}

void TestPlatform::waitCursorWhileGuarded()
{
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    {
        // The guard has to be a named object: a temporary would give the cursor back at the end of
        // its own statement.
        const platform::WaitCursor outer;
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            const platform::WaitCursor inner;
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        // The outer step still runs.
        QVERIFY(QGuiApplication::overrideCursor());
        // Qt keeps override cursors on a stack, so the end of the inner guard must take off just
        // its own entry.
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestPlatform::runFolder()
{
    testsupport::TestPrefix prefix;
    QTemporaryDir program;
    // The program's own folder where a file can be made there.
    QCOMPARE(platform::runFolderFor(program.path()), QDir::cleanPath(program.path()));
    // Finding out whether a file can be made there must leave nothing behind; hidden entries are
    // listed too, so that a forgotten trial file would show.
    QVERIFY(QDir(program.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    // Not one whose name the program's texts cannot hold.
    const QString unheld = program.filePath(QStringLiteral("año"));
    // The folder exists and can be written to, so only its name, with a letter outside GBK, can be
    // the reason for the fallback.
    QVERIFY(QDir().mkpath(unheld));
    QCOMPARE(platform::runFolderFor(unheld), prefix.root() + QStringLiteral("/run"));
    // Else a folder of the user's in the prefix.
    const QString notAFolder = program.filePath(QStringLiteral("file"));
    QVERIFY(testsupport::writeFileBytes(notAFolder, "x"));
    const QString own = platform::runFolderFor(notAFolder);
    QCOMPARE(own, prefix.root() + QStringLiteral("/run"));
    // The fallback folder is created and not merely named, so the caller can write to it straight
    // away.
    QVERIFY(QFileInfo(own).isDir());
    QCOMPARE(platform::inRunFolder("a.bmp"), platform::fromUnicode(platform::runFolder() + QStringLiteral("/a.bmp")));
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
