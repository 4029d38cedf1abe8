// Export to PDF, JPG and TIF: names, dialog, the files written and failures.
#include "appsupport.h"
#include "reportsupport.h"

#include "app/handlers.h"
#include "app/startup/globals.h"
#include "platform/paths.h"

#include <QComboBox>
#include <QDir>
#include <QRadioButton>
#include <QtTest>

#include <qrcodegen.hpp>

using namespace reporttest;

namespace {

// Expected when the chosen options give no symbol. A path that cannot be written has another text,
// ending in the file name, so the tests can tell the two failures apart.
const QString ExportFailed = QStringLiteral("导出失败：无法用当前的选项生成二维码");

} // namespace

// Drives the export through the button's handler and judges it from outside, by the recorded save
// dialog, the recorded messages and the files on disk. One application fixture and its window
// serve the whole run, so init() puts back the output folder, the current picture path and the
// options before each data row, and exportAs() resets the dialog record. cleanup() then requires
// that the fixture reports no leftovers.
class ExportTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> app_;
    // Built with the test object, before initTestCase() makes the fixture, and kept for the whole
    // run, which is why exportAs() clears its calls.
    testsupport::DialogRecorder dialogs_;
    QString outDir_;

    tessaron::MainWindow& w() { return app_->window(); }

    // Sets all three buttons, because the shared window still has the choice of the previous test.
    // The names match in upper case only: "JPG" gives false, true, false.
    void choose(const QString& format)
    {
        w().单选框PDF->setChecked(format == QLatin1String("PDF"));
        w().单选框JPG->setChecked(format == QLatin1String("JPG"));
        w().单选框TIF->setChecked(format == QLatin1String("TIF"));
    }

    // Exports through the button's handler, answering the dialog with host file answer.
    void exportAs(const QString& format, const std::optional<QString>& answer)
    {
        // The handler finds its format in the window and its file name in the dialog, so both are
        // prepared before the call. An answer of nullopt is a cancelled dialog.
        choose(format);
        dialogs_.calls.clear();
        dialogs_.answers = {answer};
        tessaron::OnExportClick(w());
    }

    QString out(const QString& name) const { return outDir_ + u'/' + name; }

private slots:
    void initTestCase() { app_ = std::make_unique<AppFixture>(); }
    void init()
    {
        app_->messages.clear();
        outDir_ = app_->prefix.root() + QStringLiteral("/out");
        // Several tests compare the whole file list of this folder, so a file from an earlier row
        // would fail them.
        QDir(outDir_).removeRecursively();
        QVERIFY(QDir().mkpath(outDir_));
        // A global that outlives each test. The proposed name is derived from it, and empty means
        // that no picture is open.
        tessaron::currentPicturePath.clear();
        app_->setOptions("VEMBRIX EXPORT", 1, 0, 0);
    }
    // Runs after every data row, so a leftover is charged to the export that caused it.
    void cleanup() { QCOMPARE(app_->leftovers(), QStringList()); }

    // "proposal" is the name the dialog starts with and "written" the file that must exist
    // afterwards. An open picture lends its path with the ending exchanged, so D:\pics\code.jpg
    // becomes D:\pics\code.TIF; with no picture, or with the short a.b, the proposal is the bare
    // ending.
    void namesTheFile_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("answer");  // relative: in the output folder
        QTest::addColumn<QString>("proposal");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("written");
        QTest::newRow("no picture, PDF") << "" << "PDF" << "first" << ".PDF" << "*.PDF|*.PDF" << "first.PDF";
        QTest::newRow("no picture, JPG") << "" << "JPG" << "x.jpg" << ".JPG" << "*.JPG|*.JPG" << "x.jpg";
        QTest::newRow("short path") << "a.b" << "TIF" << "s" << ".TIF" << "*.TIF|*.TIF" << "s.TIF";
        QTest::newRow("picture, TIF") << "D:\\pics\\code.jpg" << "TIF" << "D:\\pics\\code.TIF"
                                      << "D:\\pics\\code.TIF" << "*.TIF|*.TIF" << "D:\\pics\\code.TIF";
        QTest::newRow("picture, PDF") << "D:\\pics\\code.jpg" << "PDF" << "code.PDF" << "D:\\pics\\code.PDF"
                                      << "*.PDF|*.PDF" << "code.PDF";
        // The ending is compared without regard to case, and the spelling the user typed is kept.
        QTest::newRow("ending of another case kept") << "" << "TIF" << "result.Tif" << ".TIF" << "*.TIF|*.TIF"
                                                     << "result.Tif";
        // A foreign ending counts as part of the name: result.png becomes result.png.TIF, not
        // result.TIF.
        QTest::newRow("another ending kept, ending added") << "" << "TIF" << "result.png" << ".TIF"
                                                           << "*.TIF|*.TIF" << "result.png.TIF";
        QTest::newRow("pdf stays") << "" << "PDF" << "x.pdf" << ".PDF" << "*.PDF|*.PDF" << "x.pdf";
        QTest::newRow("jpg gets PDF") << "" << "PDF" << "x.jpg" << ".PDF" << "*.PDF|*.PDF" << "x.jpg.PDF";
    }
    void namesTheFile()
    {
        QFETCH(QString, picture);
        QFETCH(QString, format);
        QFETCH(QString, answer);
        QFETCH(QString, proposal);
        QFETCH(QString, filter);
        QFETCH(QString, written);
        // Names starting with "D:" are paths as the program sees them and are mapped to the host;
        // other names lie in the output folder.
        auto host = [&](const QString& name) {
            return name.startsWith(QLatin1String("D:")) ? platform::hostPath(platform::fromUnicode(name)) : out(name);
        };
        QVERIFY(QDir().mkpath(platform::hostPath("D:\\pics")));
        // init() does not empty D:\pics, so a code.TIF from an earlier run could otherwise pass
        // for the new one.
        QFile::remove(host(written));
        tessaron::currentPicturePath = platform::fromUnicode(picture);
        exportAs(format, answer.startsWith(QLatin1String("D:")) ? answer : out(answer));
        QCOMPARE(dialogs_.calls.size(), size_t(1));
        QCOMPARE(dialogs_.calls[0].kind, platform::DialogKind::Save);
        QCOMPARE(dialogs_.calls[0].fileName, proposal);
        QCOMPARE(dialogs_.calls[0].filter, filter);
        QVERIFY(app_->messages.calls.empty());
        const QByteArray bytes = testsupport::fileBytes(host(written));
        // The first bytes show that the content follows the chosen format and not just the ending.
        // The TIF mark contains a zero byte, so its length of 4 is given; without it the array
        // would stop after three bytes.
        const QByteArray magic = format == QLatin1String("PDF")   ? QByteArray("%PDF-")
                                 : format == QLatin1String("JPG") ? QByteArray("\xff\xd8")
                                                                  : QByteArray("II*\0", 4);
        QVERIFY(bytes.startsWith(magic));
        // Exactly one file may be there, which also rules out a second one under the name without
        // the added ending, and the listing shows the spelling of the name.
        QCOMPARE(QDir(QFileInfo(host(written)).absolutePath()).entryList(QDir::Files),
                 QStringList{QFileInfo(host(written)).fileName()});
    }

    void aCancelledDialogWritesNothing()
    {
        // Not a real image, just a marker that shows whether the handler touched the preview.
        // Cancelling must keep it, while an empty text clears it.
        w().图片框后->setPicture("a picture");
        exportAs(QStringLiteral("JPG"), std::nullopt);
        QCOMPARE(dialogs_.calls.size(), size_t(1));
        QVERIFY(QDir(outDir_).isEmpty());
        QVERIFY(app_->messages.calls.empty());
        QCOMPARE(w().图片框后->picture(), QByteArray("a picture"));
    }

    void anEmptyTextOpensNoDialog()
    {
        w().图片框后->setPicture("a picture");
        app_->setOptions("", 1, 0, 0);
        // The answer is there only in case a dialog opens; the empty text has to be refused before
        // that.
        exportAs(QStringLiteral("PDF"), out(QStringLiteral("empty")));
        QVERIFY(dialogs_.calls.empty());
        QCOMPARE(app_->messages.calls.size(), size_t(1));
        QCOMPARE(app_->messages.calls[0].text, QStringLiteral("数据文本不能为空"));
        QCOMPARE(app_->messages.calls[0].flags, 0);
        QCOMPARE(app_->messages.calls[0].title, QStringLiteral("提示"));
        QVERIFY(!w().图片框后->hasPicture());
        QVERIFY(QDir(outDir_).isEmpty());
    }

    void aPdfHoldsTheWholePage()
    {
        const QByteArray text = asciiText(300);
        app_->setOptions(text, 2, 0, 0);
        w().图片框后->setPicture("a picture");
        exportAs(QStringLiteral("PDF"), out(QStringLiteral("page.pdf")));
        QVERIFY(app_->messages.calls.empty());
        // At 72 dpi one pixel is one point, so 720 pixels are a page of 10 inches.
        const QImage page = rasterisePdf(out(QStringLiteral("page.pdf")), 72);
        QCOMPARE(page.size(), QSize(720, 720));
        const QRect symbol = darkBounds(page);
        // The symbol has a margin of half an inch, 36 pixels, and is 9 inches or 648 pixels wide.
        // QRect::right() is the last pixel inside, hence 36 + 648 - 1 = 683.
        QVERIFY2(qAbs(symbol.left() - 36) <= 1 && qAbs(symbol.top() - 36) <= 1, qPrintable(QString::number(symbol.left())));
        QVERIFY(qAbs(symbol.right() - 683) <= 1 && qAbs(symbol.bottom() - 683) <= 1);
        const PackageDecoded d = decodeThroughPackage(page, app_->prefix.root());
        QCOMPARE(d.status, 0);
        QCOMPARE(d.text, text);
        QCOMPARE(d.level, 2);
        // The window keeps what it shows.
        QCOMPARE(w().图片框后->picture(), QByteArray("a picture"));
        QCOMPARE(w().编辑框数据->gbkText(), text);
    }

    // QR versions run from 1 to 40, so version 0 names no size; the test therefore asks
    // encodeSymbol() for the number of modules.
    void picturesHoldTheSymbolAt350Dpi_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("version");
        QTest::newRow("JPG v0 long text") << "JPG" << asciiText(475) << 1 << 0;
        QTest::newRow("JPG v3") << "JPG" << QByteArray("VEMBRIX") << 3 << 3;
        QTest::newRow("TIF v0") << "TIF" << asciiText(60) << 0 << 0;
        QTest::newRow("TIF v40") << "TIF" << QByteArray("V") << 2 << 40;
    }
    void picturesHoldTheSymbolAt350Dpi()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, text);
        QFETCH(int, level);
        QFETCH(int, version);
        app_->setOptions(text, level, version, 0);
        const QString file = out(QStringLiteral("symbol.") + format);
        exportAs(format, file);
        QVERIFY(app_->messages.calls.empty());
        const QImage symbol(file, format == QLatin1String("JPG") ? "jpeg" : "tiff");
        QVERIFY(!symbol.isNull());
        // Cropped to the symbol, which fills the 9-inch box in whole pixels per module.
        const int n = testsupport::encodeSymbol(text, level, version).getSize();
        // 9 inches at 350 dpi are 3150 pixels. The division comes first and drops the remainder,
        // leaving whole pixels per module: version 40 has 177 modules, 3150 / 177 is 17, and the
        // side is 17 * 177 = 3009.
        const int side = 3150 / n * n;
        QVERIFY2(qAbs(symbol.width() - side) <= 1 && qAbs(symbol.height() - side) <= 1,
                 qPrintable(QStringLiteral("%1 for %2").arg(symbol.width()).arg(side)));
        const PackageDecoded d = decodeThroughPackage(symbol, app_->prefix.root());
        QCOMPARE(d.status, 0);
        QCOMPARE(d.text, text);
        QCOMPARE(d.level, level);
    }

    void aFailedExportLeavesTheFileAndSaysSo_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("PDF") << "PDF";
        QTest::newRow("JPG") << "JPG";
        QTest::newRow("TIF") << "TIF";
    }
    void aFailedExportLeavesTheFileAndSaysSo()
    {
        QFETCH(QString, format);
        const QString file = out(QStringLiteral("kept.") + format);
        // The target exists beforehand, so an export that opens or empties it before the symbol is
        // ready would be noticed.
        QVERIFY(testsupport::writeFileBytes(file, "keep me"));
        // Version 2 takes at most 77 characters, and that only for digits at the lowest correction
        // level, so 200 cannot fit.
        app_->setOptions(asciiText(200), 3, 2, 0);  // version 2 cannot hold it
        exportAs(format, file);
        QCOMPARE(testsupport::fileBytes(file), QByteArray("keep me"));
        // No half-written or temporary file may stay beside the kept one.
        QCOMPARE(QDir(outDir_).entryList(QDir::Files), QStringList{QFileInfo(file).fileName()});
        QCOMPARE(app_->messages.calls.size(), size_t(1));
        QCOMPARE(app_->messages.calls[0].text, ExportFailed);
        QCOMPARE(app_->messages.calls[0].flags, 0);
        QCOMPARE(app_->messages.calls[0].title, QStringLiteral("提示"));
    }

    void anUnwritableNameIsReported_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("folderExists");
        // Gives six rows, each format with both kinds of unusable path.
        for (const char* format : {"PDF", "JPG", "TIF"}) {
            QTest::addRow("%s in a missing folder", format) << format << false;
            QTest::addRow("%s onto a folder", format) << format << true;
        }
    }
    void anUnwritableNameIsReported()
    {
        QFETCH(QString, format);
        QFETCH(bool, folderExists);
        // Both names already carry the ending of the format, so none is added and the message must
        // quote exactly this path.
        const QString file =
            folderExists ? out(QStringLiteral("taken.") + format) : out(QStringLiteral("missing/x.") + format);
        if (folderExists)
            QVERIFY(QDir().mkpath(file));
        exportAs(format, file);
        QVERIFY(QDir(outDir_).entryList(QDir::Files).isEmpty());
        // A folder in the way must survive as a folder, and in the other case none may appear
        // under the file's name.
        QCOMPARE(QFileInfo(file).isDir(), folderExists);
        QCOMPARE(app_->messages.calls.size(), size_t(1));
        QCOMPARE(app_->messages.calls[0].text, QStringLiteral("导出失败：无法写入文件 ") + file);
        QCOMPARE(app_->messages.calls[0].title, QStringLiteral("提示"));
    }

    // A name that code page 936 cannot hold is not written as its look-alike
    // with "?" (a name Windows refuses), and the look-alike's file is left alone.
    void aNameOutsideTheCodePageWritesNothing_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("PDF") << "PDF";
        QTest::newRow("JPG") << "JPG";
        QTest::newRow("TIF") << "TIF";
    }
    void aNameOutsideTheCodePageWritesNothing()
    {
        QFETCH(QString, format);
        // This is the name a lossy conversion with "?" would produce, so a write to it would
        // destroy the unrelated content.
        const QString lookalike = out(QStringLiteral("a?o.") + format);
        QVERIFY(testsupport::writeFileBytes(lookalike, "unrelated"));
        exportAs(format, out(QStringLiteral("año.") + format));
        QCOMPARE(testsupport::fileBytes(lookalike), QByteArray("unrelated"));
        QCOMPARE(QDir(outDir_).entryList(QDir::Files), QStringList{QFileInfo(lookalike).fileName()});
        QCOMPARE(app_->messages.calls.size(), size_t(1));
        // The message shows the name after its trip through the code page, with U+FFFD where the ñ
        // was.
        QCOMPARE(app_->messages.calls[0].text,
                 QStringLiteral("导出失败：无法写入文件 ") + out(QStringLiteral("a\uFFFDo.") + format));
        QCOMPARE(app_->messages.calls[0].flags, 0);
        QCOMPARE(app_->messages.calls[0].title, QStringLiteral("提示"));
    }
};

// Creates the application object before the test object, as the window made in initTestCase()
// needs one.
QTEST_MAIN(ExportTest)
#include "tst_export.moc"
