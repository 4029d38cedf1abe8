// The report engine as a component: registration, template reading, the
// symbols it draws and the files it writes.
#include "reportsupport.h"
#include "testsupport.h"

#include "components/report/include/gridpp.h"
#include "platform/components.h"
#include "platform/paths.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

#include <dlfcn.h>
#include <memory>
#include <qrcodegen.hpp>

using namespace reporttest;

namespace {

// Ends a handle with Release, which gives back one reference, where the default deleter would
// destroy an object that others may still hold. unique_ptr calls this only for a non-null pointer,
// so an empty Ref needs no check.
struct Releaser {
    void operator()(gridpp::IRefCounted* o) const { o->Release(); }
};
template <class T>
using Ref = std::unique_ptr<T, Releaser>;

// With these defaults Barcode{"VEMBRIX"} means level 4 (H), the smallest version that fits and a
// mask chosen by the engine.
struct Barcode {
    QByteArray text;
    int level = 4;
    int version = 0;
    int mask = 0;
};

// The symbol's side in pixels when it fills a box of boxPixels.
int symbolSide(int boxPixels, int n)
{
    // The division comes first and drops the fraction, so each module gets whole pixels: 648 / 177
    // = 3 and 3 * 177 = 531. A box with fewer pixels than modules gives 0.
    return boxPixels / n * n;
}

} // namespace

// One prefix serves the whole run: initTestCase puts the engine into it once, and the tests then
// overwrite one another's template and output files there. That works because Qt Test runs them
// one after another, so a test must set up the file it is going to compare.
class EngineTest : public QObject {
    Q_OBJECT
    testsupport::TestPrefix prefix_;

    QString file(const QString& name) const { return prefix_.root() + u'/' + name; }

    Ref<gridpp::IGridppReport> newReport()
    {
        // The new object comes with one reference, which the returned Ref takes over. Without the
        // engine no later check means anything, so a null result ends the whole run instead of
        // failing one test.
        auto* r = static_cast<gridpp::IGridppReport*>(
            platform::createComponent(QString::fromLatin1(gridpp::ReportProgId)));
        if (!r)
            qFatal("the report engine is not registered");
        return Ref<gridpp::IGridppReport>(r);
    }

    // Loads the template from "Ruvel.grf" in the install folder, by its program
    // path, sets the item "vembrix" when given and exports the page; the result of Export.
    bool exportPage(const QByteArray& templ, const std::optional<Barcode>& barcode, int exportType, int imageType,
                    int dpi, const QString& out, bool* loaded = nullptr)
    {
        // Truncate matters because each call writes the same file: a shorter template would
        // otherwise keep the tail of the one before it.
        QFile f(prefix_.inInstallFolder(QStringLiteral("Ruvel.grf")));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(templ) != templ.size())
            qFatal("cannot write the template");
        // QFile buffers its writes, so the file has to be closed before the engine opens it by its
        // other path.
        f.close();
        Ref<gridpp::IGridppReport> report = newReport();
        // A failed load does not end the function. The export is still tried, so that the
        // malformed-template test can see that nothing is written after it.
        const bool ok = report->LoadFromFile("C:\\Program Files\\Vembrix\\Tessaron3.0\\Ruvel.grf");
        if (loaded)
            *loaded = ok;
        // When the template has no such item the lookup gives null and the settings are skipped,
        // but the export goes on; aRenamedItemDrawsNothing relies on this. Only a pointer to the
        // text is passed, so the text must not contain a zero byte.
        if (barcode) {
            Ref<gridpp::IGRControl> control(report->ControlByName("vembrix"));
            if (control) {
                Ref<gridpp::IGRBarcode> b(control->get_AsBarcode());
                b->put_Text(barcode->text.constData());
                b->put_QRCodeErrorLevel(barcode->level);
                b->put_QRCodeVersion(barcode->version);
                b->put_QRCodeMask(barcode->mask);
            }
        }
        Ref<gridpp::IGRExportOption> option(report->PrepareExport(exportType));
        if (!option)
            return false;
        // The converted name is kept in a local so that the pointers handed to put_FileName below
        // stay valid until after Export.
        const QByteArray name = platform::fromUnicode(out);
        // Any type other than gretIMG takes the PDF branch, where imageType and dpi are ignored;
        // callers pass 0 for them there.
        if (exportType == gridpp::gretIMG) {
            Ref<gridpp::IGRE2IMGOption> img(option->get_AsE2IMGOption());
            img->put_ImageType(imageType);
            img->put_FileName(name.constData());
            img->put_DPI(dpi);
        } else {
            Ref<gridpp::IGRE2PDFOption> pdf(option->get_AsE2PDFOption());
            pdf->put_FileName(name.constData());
        }
        option->put_AbortShowOptionDlg(false);
        const bool written = report->Export(false);
        // Runs after a failed export as well as a good one, which is why the result is stored
        // first. The option's own reference is dropped at the end of the function, before the
        // report's, since locals are destroyed in reverse order.
        report->UnprepareExport();
        return written;
    }

    // The symbol template with the barcode item's box replaced.
    static QByteArray withItemBox(const QString& left, const QString& top, const QString& width, const QString& height)
    {
        // The indexes 22 to 25 are positions in symbolTemplateLines(), which the other tests also
        // address by number. Inserting or removing a line there shifts these indexes and makes the
        // tests edit the wrong keys.
        auto lines = symbolTemplateLines();
        lines[22].second = "Left=" + left;
        lines[23].second = "Top=" + top;
        lines[24].second = "Width=" + width;
        lines[25].second = "Height=" + height;
        return templateText(lines);
    }

    QImage exportPicture(const QByteArray& templ, const Barcode& b, int imageType = gridpp::greitJPEG, int dpi = 72)
    {
        const QString out = file(QStringLiteral("page.img"));
        // Removes the picture of an earlier call, so that an export that reports success without
        // writing cannot pass with old pixels. A failed export gives a null image, whose size
        // matches no expected page. The suffix .img names no format, so QImage finds it from the
        // contents.
        QFile::remove(out);
        if (!exportPage(templ, b, gridpp::gretIMG, imageType, dpi, out))
            return {};
        return QImage(out);
    }

private slots:
    // Qt Test calls this once before the first test; newReport depends on the registration made
    // here.
    void initTestCase() { prefix_.installReportEngine(); }

    void registersItsClassFromTheInstalledFile()
    {
        QCOMPARE(platform::registeredLibrary(QString::fromLatin1(gridpp::ReportProgId)),
                 QFileInfo(prefix_.inInstallFolder(QStringLiteral("gregn6.dll"))).absoluteFilePath());
    }

    void servesOnlyItsOwnClass()
    {
        // Opens the built library directly, past the platform's registration, to test its exported
        // entry point alone. RTLD_LOCAL keeps its symbols out of the lookup of other libraries.
        void* lib = dlopen(QFile::encodeName(testsupport::builtReportEngine()).constData(), RTLD_NOW | RTLD_LOCAL);
        QVERIFY(lib);
        using Factory = int (*)(const char*, void**);
        auto factory = reinterpret_cast<Factory>(dlsym(lib, "DllGetClassObject"));
        QVERIFY(factory);
        // Starts as a non-null value, so that the null seen after the refusal must have been
        // written by the factory.
        void* object = reinterpret_cast<void*>(1);
        QVERIFY(factory("Other.Class", &object) != 0);
        QCOMPARE(object, nullptr);
        QCOMPARE(factory(gridpp::ReportProgId, &object), 0);
        QVERIFY(object);
        // A count of 0 after a single Release shows that the factory handed out exactly one
        // reference. The object must be gone before dlclose, because its code lives in the
        // library.
        QCOMPARE(static_cast<gridpp::IGridppReport*>(object)->Release(), 0ul);
        QVERIFY(!dlsym(lib, "_ZN6gridpp6detail14encodeQrSymbolERK10QByteArrayiii"));  // internals stay hidden
        dlclose(lib);
    }

    // Uses raw pointers for the views because the counts themselves are checked. The control goes
    // from 1 to 2 and back to 1, and the report is then dropped. The control's count reaches 0
    // while the barcode is held, so the barcode does not count on the control, yet it must still
    // accept text.
    void viewsOutliveTheReport()
    {
        const QString templFile = file(QStringLiteral("views.grf"));
        QFile f(templFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(symbolTemplateText());
        f.close();
        Ref<gridpp::IGridppReport> report = newReport();
        QVERIFY(report->LoadFromFile(platform::fromUnicode(templFile).constData()));
        auto* control = report->ControlByName("VEMBRIX");  // names compare without case
        QVERIFY(control);
        QCOMPARE(control->AddRef(), 2ul);
        QCOMPARE(control->Release(), 1ul);
        report.reset();
        auto* barcode = control->get_AsBarcode();
        QVERIFY(barcode);
        QCOMPARE(control->Release(), 0ul);
        barcode->put_Text("still alive");
        QCOMPARE(barcode->Release(), 0ul);
    }

    void drawsTheSymbolModuleForModule_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("level");    // 1 L .. 4 H
        QTest::addColumn<int>("version");  // 0 smallest
        QTest::addColumn<int>("mask");     // 0 engine's choice, 1..8
        QTest::addColumn<int>("imageType");
        QTest::addColumn<int>("dpi");
        // The rows mix numeric, alphanumeric and byte text with the four levels, fixed and
        // automatic versions and masks, two picture types and two resolutions. In the imageType
        // column 3 is JPEG and 5 is TIFF.
        QTest::newRow("numeric L v1 mask 1") << QByteArray("0123456789") << 1 << 1 << 1 << 3 << 72;
        QTest::newRow("alphanumeric M v0") << QByteArray("VEMBRIX 42") << 2 << 0 << 0 << 3 << 72;
        QTest::newRow("bytes Q v10 mask 8") << QByteArray("hello, world") << 3 << 10 << 8 << 3 << 72;
        QTest::newRow("bytes H v40 72 dpi") << asciiText(475) << 4 << 40 << 0 << 3 << 72;
        QTest::newRow("bytes H v0 350 dpi TIFF") << asciiText(100) << 4 << 0 << 5 << 5 << 350;
        QTest::newRow("v25 L JPEG 350 dpi") << asciiText(30) << 1 << 25 << 3 << 3 << 350;
    }
    void drawsTheSymbolModuleForModule()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, level);
        QFETCH(int, version);
        QFETCH(int, mask);
        QFETCH(int, imageType);
        QFETCH(int, dpi);
        const QImage page = exportPicture(symbolTemplateText(), {text, level, version, mask}, imageType, dpi);
        QCOMPARE(page.size(), QSize(10 * dpi, 10 * dpi));
        // The engine counts levels from 1 and uses mask 0 for its own choice, while expectedGrid
        // counts both from 0 and takes -1 for an automatic mask. Level 2 with mask 0 thus becomes
        // 1 and -1.
        const ModuleGrid expected = expectedGrid(text, level - 1, version, mask - 1);
        const int n = expected.n;
        // Centred in the 9-inch box at 0.5 inch, with whole pixels per module.
        const int side = symbolSide(9 * dpi, n);
        // For version 40 at 72 dpi the side is 531, and (648 - 531) / 2 = 58 pixels stay free
        // before it, so the symbol starts at 36 + 58 = 94.
        const int origin = dpi / 2 + (9 * dpi - side) / 2;
        QCOMPARE(darkBounds(page), QRect(origin, origin, side, side));
        QCOMPARE(readModuleGrid(page, QRect(origin, origin, side, side), n), expected);
        const Decoded d = decodeWithZXing(page);
        QVERIFY(d.ok);
        QCOMPARE(d.bytes, text);
        QCOMPARE(d.level, QString(QChar("LMQH"[level - 1])));
    }

    void everyVersionStaysReadableAt72Dpi()
    {
        // The page at 72 dpi is 720 pixels: version 40 still has 3 pixels per module.
        const QImage page = exportPicture(symbolTemplateText(), {"V", 1, 40, 0});
        // The box decides this, not the page: 9 inches are 648 pixels and 648 / 177 gives 3,
        // whereas the full 720 would give 4.
        QCOMPARE(darkBounds(page).width(), 177 * 3);
        QVERIFY(decodeWithZXing(page).ok);
    }

    void putsGbkBytesIntoTheSymbol()
    {
        const QByteArray gbk = platform::fromUnicode(QStringLiteral("二维码 VEMBRIX 宋体"));
        // The five Chinese characters take two bytes each in GBK and the other nine characters
        // one, 19 in all. UTF-8 would need 24, so this proves the encoding before the symbol is
        // tested.
        QCOMPARE(gbk.size(), 19);
        const Decoded d = decodeWithZXing(exportPicture(symbolTemplateText(), {gbk, 2, 0, 0}));
        QVERIFY(d.ok);
        QCOMPARE(d.bytes, gbk);
    }

    void readsTheTemplateItIsGiven()
    {
        // Another page and box: the picture follows them.
        auto lines = symbolTemplateLines();
        lines[11].second = "Width=5";
        lines[12].second = "Height=4";
        lines[13].second = "LeftMargin=0.25";
        lines[22].second = "Left=1";
        lines[23].second = "Top=0.5";
        lines[24].second = "Width=3";
        lines[25].second = "Height=2";
        const QByteArray text = "VEMBRIX";
        const QImage page = exportPicture(templateText(lines), {text, 4, 2, 0});
        QCOMPARE(page.size(), QSize(360, 288));
        const int n = 25, side = symbolSide(144, n);  // the box's shorter side, 2 inches
        // The left margin and the item's Left add up to 1.25 inches, or 90 pixels. The side is 144
        // / 25 * 25 = 125, so left is 90 + 91 / 2 = 135 and top is 36 + 19 / 2 = 45. The halves
        // round down.
        const int left = qRound(1.25 * 72) + (216 - side) / 2, top = 36 + (144 - side) / 2;
        QCOMPARE(darkBounds(page), QRect(left, top, side, side));
        QCOMPARE(decodeWithZXing(page).bytes, text);
    }

    void toleratesUnknownKeysAndBlocks()
    {
        auto lines = symbolTemplateLines();
        // The unknown block has an End of its own, so a reader that skipped only its first line
        // would close the wrong block and lose the rest. The second insertion counts from the end
        // because this one has moved the later lines by four.
        lines.insert(lines.begin() + 3, {{1, "Unheard=of value"}, {1, "Object Extra"}, {2, "Deep='x'"}, {1, "End"}});
        lines.insert(lines.end() - 3, {3, "Colour=Red"});
        bool loaded = false;
        const QString out = file(QStringLiteral("unknown.jpg"));
        QVERIFY(exportPage(templateText(lines), Barcode{"VEMBRIX"}, gridpp::gretIMG, 3, 72, out, &loaded));
        QVERIFY(loaded);
        QCOMPARE(decodeWithZXing(QImage(out)).bytes, QByteArray("VEMBRIX"));
    }

    void aRenamedItemDrawsNothing()
    {
        auto lines = symbolTemplateLines();
        lines[21].second = "Name='otheritem'";
        const QString out = file(QStringLiteral("renamed.jpg"));
        bool loaded = false;
        QVERIFY(exportPage(templateText(lines), Barcode{"VEMBRIX"}, gridpp::gretIMG, 3, 72, out, &loaded));
        QVERIFY(loaded);
        const QImage page(out);
        QCOMPARE(page.size(), QSize(720, 720));
        // Drawing nothing is not a failure: a blank page of full size must still be written,
        // unlike for a template that does not load.
        QVERIFY(darkBounds(page).isNull());
    }

    void malformedTemplatesLoadNothing_data()
    {
        QTest::addColumn<QByteArray>("templ");
        const QByteArray good = symbolTemplateText();
        auto without = [](int line) {
            auto l = symbolTemplateLines();
            l.erase(l.begin() + line);
            return templateText(l);
        };
        auto replaced = [](int line, const QString& text) {
            auto l = symbolTemplateLines();
            l[size_t(line)].second = text;
            return templateText(l);
        };
        QTest::newRow("empty") << QByteArray();
        // The last line has index 37, so this row depends on the template being 38 lines long.
        QTest::newRow("last End missing") << without(37);
        QTest::newRow("inner End missing") << without(29);
        QTest::newRow("one End too many") << good + "End\r\n";
        QTest::newRow("text after the end") << good + "Object Report\r\nEnd\r\n";
        QTest::newRow("garbage line") << replaced(21, "vembrix here");
        QTest::newRow("unterminated quote") << replaced(33, "Text='VEMBRIX");
        QTest::newRow("not a number") << replaced(24, "Width=nine");
        QTest::newRow("Item outside a collection") << replaced(18, "Object Control");
        QTest::newRow("no page size") << replaced(11, "Width=0");
        QTest::newRow("not a report") << replaced(0, "Object Page");
        // The length is given because the data contains zero bytes; without it the array would end
        // at the first one.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        // Each number reads, but an edge of the box does not.
        auto twoReplaced = [](int line, const QString& text, int other, const QString& otherText) {
            auto l = symbolTemplateLines();
            l[size_t(line)].second = text;
            l[size_t(other)].second = otherText;
            return templateText(l);
        };
        // 1e308 fits in a double, but the sum of two is 2e308, above the largest double of about
        // 1.8e308, and becomes infinite. The check therefore has to look at the computed edges and
        // not just at each number read.
        QTest::newRow("left edge beyond any number") << twoReplaced(13, "LeftMargin=1e308", 22, "Left=1e308");
        QTest::newRow("right edge beyond any number") << twoReplaced(22, "Left=1e308", 24, "Width=1e308");
        QTest::newRow("bottom edge beyond any number") << twoReplaced(14, "TopMargin=1e308", 25, "Height=1e308");
    }
    void malformedTemplatesLoadNothing()
    {
        QFETCH(QByteArray, templ);
        for (int type : {int(gridpp::gretIMG), int(gridpp::gretPDF)}) {
            const QString out = file(QStringLiteral("malformed.out"));
            // A valid picture is put at the target before each pass, so that a target that was
            // emptied, replaced or deleted shows up in the comparison below.
            testsupport::saveImage(QImage(4, 4, QImage::Format_RGB32), out, "bmp");
            const QByteArray before = testsupport::fileBytes(out);
            // Starts as true so that the false checked below must come from the load.
            bool loaded = true;
            QVERIFY(!exportPage(templ, Barcode{"VEMBRIX"}, type, 3, 72, out, &loaded));
            QVERIFY(!loaded);
            QCOMPARE(testsupport::fileBytes(out), before);
        }
    }

    void aVersionTooSmallWritesNothing_data()
    {
        QTest::addColumn<int>("exportType");
        QTest::addColumn<int>("imageType");
        QTest::newRow("JPEG") << int(gridpp::gretIMG) << int(gridpp::greitJPEG);
        QTest::newRow("TIFF") << int(gridpp::gretIMG) << int(gridpp::greitTIFF);
        QTest::newRow("PDF") << int(gridpp::gretPDF) << 0;
    }
    void aVersionTooSmallWritesNothing()
    {
        QFETCH(int, exportType);
        QFETCH(int, imageType);
        const QString out = file(QStringLiteral("small.out"));
        QFile f(out);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("keep me");
        f.close();
        // Version 1 at level H has room for at most 17 characters even when all are digits, so 100
        // cannot fit and the export has to fail.
        QVERIFY(!exportPage(symbolTemplateText(), Barcode{asciiText(100), 4, 1, 0}, exportType, imageType, 72, out));
        QCOMPARE(testsupport::fileBytes(out), QByteArray("keep me"));
        // The pattern also matches names that begin with the target's, so a partly written file
        // left beside it would fail the test.
        QCOMPARE(QDir(prefix_.root()).entryList({QStringLiteral("small.out*")}, QDir::Files),
                 QStringList{QStringLiteral("small.out")});
    }

    // A box far larger than the page: only the modules on the page are drawn,
    // each pixel row once (every module row used to be drawn in full). A box
    // beyond what a pixel position holds cannot be drawn.
    void aHugeBoxDrawsWhatFallsOnThePage_data()
    {
        QTest::addColumn<QString>("box");  // inches, each side
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("imageType");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<bool>("drawn");
        // The limit is the largest 32-bit int, 2147483647. 29000000 inches at 72 dpi are
        // 2088000000 pixels and 6000000 at 350 dpi are 2100000000, which both fit; 7000000 at 350
        // dpi are 2450000000 and do not.
        QTest::newRow("JPEG, version 1") << "29000000" << 1 << int(gridpp::greitJPEG) << 72 << true;
        QTest::newRow("TIFF, version 40") << "29000000" << 40 << int(gridpp::greitTIFF) << 72 << true;
        QTest::newRow("JPEG, version 40, 350 dpi") << "6000000" << 40 << int(gridpp::greitJPEG) << 350 << true;
        QTest::newRow("beyond a pixel position at 350 dpi") << "7000000" << 40 << int(gridpp::greitJPEG) << 350
                                                            << false;
        QTest::newRow("beyond a pixel position") << "1e300" << 40 << int(gridpp::greitJPEG) << 72 << false;
    }
    void aHugeBoxDrawsWhatFallsOnThePage()
    {
        QFETCH(QString, box);
        QFETCH(int, version);
        QFETCH(int, imageType);
        QFETCH(int, dpi);
        QFETCH(bool, drawn);
        const QString out = file(QStringLiteral("huge.img"));
        QVERIFY(testsupport::writeFileBytes(out, "keep me"));
        QCOMPARE(exportPage(withItemBox("0", "0", box, box), Barcode{asciiText(10), 1, version, 0}, gridpp::gretIMG, imageType,
                            dpi, out),
                 drawn);
        // Has to return before the arithmetic below, because 1e300 inches in pixels do not fit
        // into a qint64.
        if (!drawn) {
            QCOMPARE(testsupport::fileBytes(out), QByteArray("keep me"));
            return;
        }
        const QImage page(out);
        QCOMPARE(page.size(), QSize(10 * dpi, 10 * dpi));
        // The page lies inside the top-left module, apart from the few pixels
        // that centre the symbol in its box.
        const qint64 side = qRound64(box.toDouble() * dpi), n = 17 + 4 * version;
        // side % n is what whole-pixel modules leave over, and half of it lies before the symbol.
        // For version 1, 2088000000 % 21 = 9, so the offset is 4 pixels, while one module is
        // 99428571 pixels wide.
        const int offset = int(side % n / 2);
        QCOMPARE(darkBounds(page), QRect(offset, offset, page.width() - offset, page.height() - offset));
        // The bounds only show where dark pixels begin and end, so every seventh pixel is sampled
        // to show that the area between is filled. The limit of 64 leaves room for JPEG, which
        // does not keep black exact.
        for (int y = offset; y < page.height(); y += 7)
            for (int x = offset; x < page.width(); x += 7)
                QVERIFY(qGray(page.pixel(x, y)) < 64);
    }

    void aPdfOfAHugeBoxHoldsWhatFallsOnThePage()
    {
        const QString pdf = file(QStringLiteral("huge.pdf"));
        // A module is 1e301 / 21, about 4.8e299 wide, and the page lies 1e300 from the box's
        // corner, which is 2.1 modules in. Counted from 0 that is module 2 both ways, where the
        // finder pattern's dark centre begins.
        QVERIFY(exportPage(withItemBox("-1e300", "-1e300", "1e301", "1e301"), Barcode{"V", 1, 1, 0}, gridpp::gretPDF, 0, 0, pdf));
        // The page lies in module (2, 2), inside the top-left finder pattern.
        const QImage page = rasterisePdf(pdf, 36);
        QCOMPARE(page.size(), QSize(360, 360));
        QCOMPARE(darkBounds(page), page.rect());
    }

    void refusesWhatItCannotWrite()
    {
        const QString out = file(QStringLiteral("refused.out"));
        QVERIFY(!exportPage(symbolTemplateText(), Barcode{"V"}, gridpp::gretIMG, 1, 72, out));  // no such type
        QVERIFY(!exportPage(symbolTemplateText(), Barcode{"V"}, gridpp::gretIMG, 3, 0, out));   // no resolution
        // A page of 10 inches at this resolution would be 1000000 pixels on each side.
        QVERIFY(!exportPage(symbolTemplateText(), Barcode{"V"}, gridpp::gretIMG, 3, 100000, out));
        QVERIFY(!exportPage(symbolTemplateText(), Barcode{"V"}, 3, 0, 72, out));  // no such export
        QVERIFY(!exportPage(symbolTemplateText(), Barcode{"V"}, gridpp::gretPDF, 0, 72,
                            file(QStringLiteral("no/such/folder/x.pdf"))));
        // The four calls before the last share this name, so one check covers them: a refusal must
        // not leave even an empty file.
        QVERIFY(!QFile::exists(out));
    }

    void writesAPdfPageOfVectorModules()
    {
        const QString pdf = file(QStringLiteral("page.pdf"));
        const QByteArray text = asciiText(200);
        QVERIFY(exportPage(symbolTemplateText(), Barcode{text, 2, 0, 0}, gridpp::gretPDF, 0, 0, pdf));
        const QByteArray bytes = testsupport::fileBytes(pdf);
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(!bytes.contains("/Subtype /Image"));  // modules as shapes, no picture
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished(30000));
        const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(infoText.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\n"))), qPrintable(infoText));
        QVERIFY2(infoText.contains(QRegularExpression(QStringLiteral("Page size:\\s+720 x 720 pts"))), qPrintable(infoText));
        const QImage page = rasterisePdf(pdf, 144);
        QCOMPARE(page.size(), QSize(1440, 1440));
        // The symbol fills the box from the 0.5-inch margin on.
        const QRect bounds = darkBounds(page);
        // One pixel of tolerance is allowed because shapes need not meet the pixel grid when the
        // page is rasterised. At 144 dpi the margin of half an inch is 72 pixels.
        QVERIFY2(qAbs(bounds.left() - 72) <= 1 && qAbs(bounds.top() - 72) <= 1, qPrintable(QString::number(bounds.left())));
        QVERIFY(qAbs(bounds.right() - (1440 - 72 - 1)) <= 1);
        const int n = expectedGrid(text, 1, 0, -1).n;
        // The grid is read over the full 1296 pixels of the box, 9 * 144, since vector modules are
        // not cut down to whole pixels as they are in pictures.
        QCOMPARE(readModuleGrid(page, QRect(72, 72, 1296, 1296), n), expectedGrid(text, 1, 0, -1));
        QCOMPARE(decodeWithZXing(page).bytes, text);
    }
};

QTEST_MAIN(EngineTest)
#include "tst_engine.moc"
