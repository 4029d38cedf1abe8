// The pixel converter end to end: a symbol comes in by a drop, the open dialog
// or the screen, is located, sampled, checked and exported; the SVG, drawn
// again, decodes to the source's text. Also the intake's rules and the
// check's mismatches. Built twice: offscreen and on a real X server.
#include "pixel/convert.h"
#include "pixel/globals.h"
#include "pixel/handlers.h"
#include "pixel/pixelwindow.h"
#include "pixelsupport.h"
#include "platform/paths.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QUrl>
#include <QtTest>

using namespace tessaron::pixel;
using pixeltest::PixelFixture;

namespace {

// Message texts are compared whole, so a change of wording in the program has to be made here too.
const QString PictureError = QStringLiteral("图片错误！");
const QString Mismatch = QStringLiteral("转换错误，转换后的信息和转换前的信息不一致！");

// Pictures the converter may leave in its run folder.
QStringList leftovers()
{
    // entryList sorts by name, so two lists taken at different moments are equal exactly when the
    // folder holds the same pictures. Comparing with an earlier list, rather than with an empty
    // one, lets the folder hold pictures of its own.
    return QDir(platform::runFolder()).entryList({QStringLiteral("*.bmp"), QStringLiteral("*.jpg")}, QDir::Files);
}

// A drop as the window system delivers it: the drag enters, then drops.
void drop(QWidget& w, const QStringList& files)
{
    // The events hold a pointer to this data and do not copy it. It can live on the stack because
    // sendEvent returns after the handler has run.
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& f : files)
        urls << QUrl::fromLocalFile(f);
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &enter);
    // When this returns, the drop's direct effects can be checked at once. What the window leaves
    // to its timer still waits for the event loop.
    QDropEvent e(QPointF(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}

// The SVG drawn again on white at 4 pixels a module, with room around it,
// and read by the decoding package.
QByteArray decodedSvg(const QByteArray& svg, int side, const QString& scratch)
{
    // The side is in SVG units, 10 to a module. The view box adds 40 units, four modules, on every
    // side, the quiet zone a reader needs. For 29 modules with one more at either edge, side is
    // 310 and the image (310 + 80) * 4 / 10 = 156 pixels, or 39 modules of 4.
    QSvgRenderer r(svg);
    r.setViewBox(QRectF(-40, -40, side + 80, side + 80));
    const int pixels = (side + 80) * 4 / 10;
    QImage img(pixels, pixels, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    r.render(&p);
    // Ended by hand because the painter is still in scope when the image is saved.
    p.end();
    const QString file = scratch + QStringLiteral("/svg.bmp");
    if (!img.save(file, "BMP"))
        return {};
    const testsupport::PackageResult d = testsupport::decodeWithPackage(platform::fromUnicode(file));
    QFile::remove(file);
    // A failed save gives an empty text and a failed decoding gives this marker, so the comparison
    // in the caller shows which of the two went wrong.
    return d.status == 0 ? d.texts.at(0) : QByteArray("(no symbol)");
}

} // namespace

// Qt Test calls init before each test function and again before each data row, so a test can
// change the window, the globals' values or the folder without relying on what ran earlier.
class TestRoads : public QObject {
    Q_OBJECT
private slots:
    void init();
    void endToEnd_data();
    void endToEnd();
    void dropRules_data();
    void dropRules();
    void dropWhilePanelShown();
    void dropDuringASearch();
    void pictureWithoutSymbol();
    void twoSymbols();
    void cancelledDialog();
    void mismatches();
    void checkFileNamedByItsDigest();
    void cancelledExport();
    void unwritableExport();

private:
    // Held by pointer because init replaces it for each run of a test.
    std::unique_ptr<testsupport::TestPrefix> prefix_;
    // The run folder's pictures at the start of the test; leftovers() must give the same list once
    // a conversion is over.
    QStringList before_;
};

// The list is taken last, so a picture that the two steps before it may put in the run folder
// counts as already there.
void TestRoads::init()
{
    prefix_ = std::make_unique<testsupport::TestPrefix>();
    prefix_->installDecoderLibrary();
    before_ = leftovers();
}

// Three roads by two module shapes give six rows. The file format is tied to the shape, jpg with
// squares and bmp with circles, so both formats go through the drop and the dialog without
// doubling the rows.
void TestRoads::endToEnd_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("squares");
    for (const char* road : {"drop", "dialog", "screen"})
        for (bool squares : {true, false})
            QTest::addRow("%s, %s", road, squares ? "squares" : "circles")
                << QString::fromLatin1(road) << (squares ? "jpg" : "bmp") << squares;
}

// The three roads differ in when the symbol is located: the dialog does it before the click
// returns, the drop and the screen leave it to the timer. From the decoded text onwards the checks
// are the same for all three.
void TestRoads::endToEnd()
{
    QFETCH(QString, road);
    QFETCH(QString, format);
    QFETCH(bool, squares);
    testsupport::MessageRecorder messages;
    testsupport::DialogRecorder dialogs;
    const QByteArray data = "end to end by " + road.toLatin1();
    // Version 3 has 29 modules while the window starts with 25, so a count of 29 can't be the
    // starting value left in place.
    const int version = 3, n = pixeltest::modulesOf(version);
    const QImage symbol = testsupport::symbolImage(data, 1, version, 4, 4);
    const QString source = prefix_->root() + QStringLiteral("/source.") + format;
    QVERIFY(testsupport::saveImage(symbol, source, format.toLatin1().constData()));

    PixelFixture f;
    QVERIFY(pixeltest::showActive(f.w));
    QLabel shown;  // the symbol another program shows on the screen
    // The label at (120, 150) falls inside the area of the converter, which is 750 by 725 and laid
    // out at (50, 50). Raising the converter puts it over the symbol, so the capture has to look
    // past the converter's own window.
    if (road == "screen") {
        shown.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        shown.setPixmap(QPixmap::fromImage(symbol));
        shown.move(120, 150);
        shown.show();
        // Without this wait the click could capture the screen before the symbol has been drawn on
        // it.
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        f.w.raise();
    }

    if (road == "drop") {
        drop(f.w, {source});
        // An interval of 200 means a search is due, and 0 means none is; the other tests read and
        // set it in the same sense.
        QCOMPARE(f.w.时钟1->interval(), 200);  // location follows from the timer
    } else if (road == "dialog") {
        // The answer has to be queued before the click, since the dialog runs inside it. With no
        // answer queued, the dialog ends as cancelled.
        dialogs.answers.push_back(source);
        QTest::mouseClick(f.w.超级按钮1, Qt::LeftButton);
        QCOMPARE(dialogs.calls.size(), size_t(1));
        QCOMPARE(dialogs.calls[0].title, QStringLiteral("选择要打开的 JPG 文件"));
        QCOMPARE(f.w.编辑框1->text(), QString::number(n));  // located before the click returned
    } else {
        QTest::mouseClick(f.w.超级按钮1, Qt::RightButton);
        // The window must be on the screen again once the capture is over.
        QVERIFY(f.w.isVisible());
        QCOMPARE(f.w.时钟1->interval(), 200);
        // The capture gets a path in the run folder, named with digits. No file is left there, yet
        // the path stays current because the export takes its proposed name from it.
        const QString capture = platform::toUnicode(currentPicturePath);
        QVERIFY2(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(platform::runFolder())
                                    + QStringLiteral("/\\d+\\.jpg$"))
                     .match(capture).hasMatch(),
                 qPrintable(capture));
        QVERIFY(!QFile::exists(capture));
    }
    QCOMPARE(messages.calls.size(), size_t(0));
    // The text comes from decoding the picture at intake, so it is there before the search has
    // located the modules.
    QCOMPARE(f.w.编辑框2->gbkText(), data);
    // The search runs from the timer and pauses on its way, hence the long limit. For the dialog
    // road this holds at the first look.
    QTRY_COMPARE_WITH_TIMEOUT(f.w.编辑框1->text(), QString::number(n), 20000);
    // The count alone does not show that the search is over, so the test also waits until the
    // field can be edited again.
    QTRY_VERIFY(f.w.编辑框1->isEnabled());
    // The frame is resized to 10 pixels a module, 290 for 29 modules.
    QCOMPARE(f.w.图片框1->size(), QSize(10 * n, 10 * n));
    QCOMPARE(leftovers(), before_);

    // Conversion and check both run inside this click, so the panel, the export button and the
    // boards can be looked at without waiting.
    QTest::mouseClick(f.w.超级按钮3, Qt::LeftButton);
    QCOMPARE(messages.calls.size(), size_t(0));
    QVERIFY(f.w.图片框4->isVisible());
    QVERIFY(f.w.超级按钮11->isEnabled());
    QVERIFY(f.w.画板1->isVisible());
    // One pixel a module with one more at either edge: 31 for 29 modules. The SVG has the same
    // proportions at 10 units a module, 310 a side.
    QCOMPARE(f.w.画板2->size(), QSize(n + 2, n + 2));
    QCOMPARE(leftovers(), before_);

    const QString out = prefix_->root() + QStringLiteral("/out.svg");
    dialogs.answers.push_back(out);
    (squares ? f.w.单选框直 : f.w.单选框圆)->click();
    QTest::mouseClick(f.w.超级按钮11, Qt::LeftButton);
    QCOMPARE(dialogs.calls.back().title, QStringLiteral("保存文件"));
    // The proposed name is the current picture's name without folder and suffix: "source" for a
    // file, the digits for a capture.
    const QString proposed = road == "screen" ? QFileInfo(platform::toUnicode(currentPicturePath)).completeBaseName()
                                              : QStringLiteral("source");
    QCOMPARE(dialogs.calls.back().fileName, proposed);
    // A finished export closes the panel; a cancelled or failed one leaves it open, as the last
    // two tests show.
    QVERIFY(f.w.图片框4->isHidden());
    const QByteArray svg = testsupport::fileBytes(out);
    QVERIFY(svg.startsWith(SvgHeader));
    QVERIFY(svg.endsWith("\"/>\r\n</svg>"));
    // The first module drawn is the corner of a finder pattern, which is dark in any symbol, so
    // this element appears whatever the text. For squares it starts at 10, after a margin of one
    // module.
    QVERIFY(svg.contains(squares ? "<rect x=\"10\" y=\"10\" " : "<circle cx=\"20\" cy=\"20\" "));
    QCOMPARE(decodedSvg(svg, 10 * (n + 2), prefix_->root()), data);
    QCOMPARE(leftovers(), before_);
}

// The first file alone decides. A second file of another kind does no harm, and a good second file
// does not rescue a bad first one. The suffix is compared without regard to case, but "jpeg" is
// refused although the content is the same as for "jpg".
void TestRoads::dropRules_data()
{
    QTest::addColumn<QStringList>("names");  // file names in the test's folder; "!" marks the symbol
    QTest::addColumn<bool>("taken");
    QTest::newRow("jpg") << QStringList{"a.jpg!"} << true;
    QTest::newRow("JPG in capitals") << QStringList{"a.JPG!"} << true;
    QTest::newRow("bmp") << QStringList{"a.bmp!"} << true;
    QTest::newRow("jpeg") << QStringList{"a.jpeg!"} << false;
    QTest::newRow("png") << QStringList{"a.png!"} << false;
    QTest::newRow("two, the first taken") << QStringList{"a.jpg!", "b.png"} << true;
    QTest::newRow("two, the first of another kind") << QStringList{"a.png!", "b.jpg!"} << false;
}

void TestRoads::dropRules()
{
    QFETCH(QStringList, names);
    QFETCH(bool, taken);
    testsupport::MessageRecorder messages;
    const QByteArray data = "dropped";
    QStringList files;
    // Taken by value because the marker is cut off the name below.
    for (QString name : names) {
        const bool symbol = name.endsWith(u'!');
        name.chop(symbol ? 1 : 0);
        const QString file = prefix_->root() + u'/' + name;
        const QString kind = QFileInfo(name).suffix().toLower();
        const QImage img = symbol ? testsupport::symbolImage(data, 1, 2, 4, 4) : QImage(40, 40, QImage::Format_RGB32);
        // The format is passed in lower case and "jpeg" becomes "jpg", while the file keeps its
        // name as listed. The intake thus meets the unusual suffix on a readable picture.
        QVERIFY(testsupport::saveImage(img, file, (kind == "jpeg" ? QString("jpg") : kind).toLatin1().constData()));
        files << file;
    }
    PixelFixture f;
    // The picture the window starts with; a changed picture is the sign that the drop was taken.
    const QByteArray sample = f.w.图片框1->picture();
    drop(f.w, files);
    // Set before the event loop runs again, so the search does not start.
    f.w.时钟1->setInterval(0);  // the search itself is not looked at here
    // A refused drop is silent as well: no message tells of the wrong kind.
    QCOMPARE(messages.calls.size(), size_t(0));
    QCOMPARE(f.w.图片框1->picture() != sample, taken);
    QCOMPARE(f.w.编辑框2->gbkText(), taken ? data : GbkText());
    // A refused drop leaves the path at the default set when the window was created.
    QCOMPARE(platform::toUnicode(currentPicturePath), taken ? files[0] : QStringLiteral("\\Vembrix二维码图片转换.svg"));
    if (taken) {
        // Cropped to the symbol: its corner module is dark, right at the edge.
        const QImage frame = QImage::fromData(f.w.图片框1->picture());
        // Version 2 has 25 modules, drawn here at 4 pixels each.
        QCOMPARE(frame.size(), QSize(25 * 4, 25 * 4));
        // Pixel (1, 1) lies inside the corner module of 4 by 4 pixels. The limit is 60 and not 0
        // because JPEG does not keep black exact.
        QVERIFY(qGray(frame.pixel(1, 1)) < 60);
    }
}

// While the result panel is up, a drop is ignored: no text, no search and no message, although the
// file is one that would otherwise be taken.
void TestRoads::dropWhilePanelShown()
{
    testsupport::MessageRecorder messages;
    const QString file = prefix_->root() + QStringLiteral("/a.jpg");
    QVERIFY(testsupport::saveImage(testsupport::symbolImage("x", 1), file, "jpg"));
    PixelFixture f;
    // A child shown in a window that is not on the screen does not count as visible, so the window
    // comes first.
    QVERIFY(pixeltest::showActive(f.w));
    f.w.图片框4->show();
    drop(f.w, {file});
    QCOMPARE(f.w.编辑框2->gbkText(), GbkText());
    QCOMPARE(f.w.时钟1->interval(), 0);
    QCOMPARE(messages.calls.size(), size_t(0));
}

void TestRoads::dropDuringASearch()
{
    // A drop taken during the search's pauses would change the frame under
    // it: it waits until the search has ended.
    const QString file = prefix_->root() + QStringLiteral("/later.jpg");
    QVERIFY(testsupport::saveImage(testsupport::symbolImage("dropped later", 1, 2, 4, 4), file, "jpg"));
    PixelFixture f;
    QVERIFY(pixeltest::showActive(f.w));
    bool dropped = false;
    // Fires from the event loop, which runs during the pauses of AutoLocate. The window is the
    // context object, so the call is dropped if the window goes first.
    QTimer::singleShot(100, &f.w, [&] {
        drop(f.w, {file});
        dropped = true;
    });
    AutoLocate(f.w);
    // True here only if the timer fired before AutoLocate returned, that is, during the search.
    QVERIFY(dropped);
    // Both symbols have 25 modules, so the count cannot tell them apart; the still empty text
    // shows that the drop has not been taken yet.
    QCOMPARE(f.w.编辑框2->gbkText(), GbkText());
    QCOMPARE(f.w.编辑框1->text(), QStringLiteral("25"));  // the sample, undisturbed
    // Waiting runs the event loop, which lets the held drop through.
    QTRY_COMPARE(f.w.编辑框2->gbkText(), GbkText("dropped later"));
    QCOMPARE(f.w.时钟1->interval(), 200);
    // The drop has made a search of its own due, which is not wanted here.
    f.w.时钟1->setInterval(0);
}

// A picture without a symbol gives one message by either road, and the frame, text, path and timer
// stay as they were.
void TestRoads::pictureWithoutSymbol()
{
    testsupport::MessageRecorder messages;
    testsupport::DialogRecorder dialogs;
    const QString file = prefix_->root() + QStringLiteral("/blank.jpg");
    QImage blank(120, 120, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QVERIFY(blank.save(file, "JPG"));
    PixelFixture f;
    // A text of the test's own, since an untouched field and a cleared one would both be empty.
    f.w.编辑框2->setGbkText("kept");
    const QByteArray sample = f.w.图片框1->picture();
    drop(f.w, {file});
    dialogs.answers.push_back(file);
    OnImportClick(f.w);
    // One message from the drop and one from the dialog.
    QCOMPARE(messages.calls.size(), size_t(2));
    for (const platform::MessageBoxCall& c : messages.calls) {
        QCOMPARE(c.text, PictureError);
        QCOMPARE(c.flags, 0);
        QCOMPARE(c.title, QString());  // no title of its own
    }
    QCOMPARE(f.w.图片框1->picture(), sample);
    QCOMPARE(f.w.编辑框2->gbkText(), GbkText("kept"));
    QCOMPARE(currentPicturePath, defaultPicturePath());
    QCOMPARE(f.w.时钟1->interval(), 0);
}

void TestRoads::twoSymbols()
{
    const QString file = prefix_->root() + QStringLiteral("/two.bmp");
    const QImage a = testsupport::symbolImage("the first", 1, 2, 4, 4);
    const QImage b = testsupport::symbolImage("the second", 1, 2, 4, 4);
    QImage both(a.width() * 2 + 40, a.height(), QImage::Format_RGB32);
    both.fill(Qt::white);
    // The unnamed painter ends with its statement, so the image is free for the next painter and
    // then for saving.
    QPainter(&both).drawImage(0, 0, a);
    QPainter(&both).drawImage(a.width() + 40, 0, b);
    QVERIFY(both.save(file, "BMP"));
    // Which symbol comes first is up to the decoding package. The test asks it and expects the
    // window to show the same one, without assuming the left.
    const testsupport::PackageResult r = testsupport::decodeWithPackage(platform::fromUnicode(file));
    QCOMPARE(r.status, 0);
    PixelFixture f;
    drop(f.w, {file});
    f.w.时钟1->setInterval(0);
    QCOMPARE(f.w.编辑框2->gbkText(), r.texts.at(0));
    QCOMPARE(QImage::fromData(f.w.图片框1->picture()).size(), QSize(100, 100));  // one symbol only
}

void TestRoads::cancelledDialog()
{
    testsupport::DialogRecorder dialogs;
    PixelFixture f;
    const QByteArray sample = f.w.图片框1->picture();
    OnImportClick(f.w);
    QCOMPARE(dialogs.calls.size(), size_t(1));
    QCOMPARE(f.w.图片框1->picture(), sample);
    QCOMPARE(f.w.编辑框1->text(), QStringLiteral("25"));
}

void TestRoads::mismatches()
{
    testsupport::MessageRecorder messages;
    testsupport::DialogRecorder dialogs;
    const QByteArray data = "Mismatch";
    const QString file = prefix_->root() + QStringLiteral("/m.jpg");
    QVERIFY(testsupport::saveImage(testsupport::symbolImage(data, 1, 2, 4, 4), file, "jpg"));
    PixelFixture f;
    QVERIFY(pixeltest::showActive(f.w));
    dialogs.answers.push_back(file);
    OnImportClick(f.w);
    QCOMPARE(f.w.编辑框1->text(), QStringLiteral("25"));

    // Runs one conversion against the present count and text. The panel appears either way; a
    // mismatch adds one message and disables the export button. A failed check leaves just this
    // lambda, so the steps after it still run, and the label tells which one failed.
    auto check = [&](bool expectMatch, const char* what) {
        OnCancelResultClick(f.w);  // the panel over the frame would be sampled
        messages.clear();
        ConvertAndCheck(f.w);
        QVERIFY(f.w.图片框4->isVisible());
        QVERIFY2(f.w.超级按钮11->isEnabled() == expectMatch, what);
        QCOMPARE(messages.calls.size(), size_t(expectMatch ? 0 : 1));
        if (!expectMatch) {
            QCOMPARE(messages.calls[0].text, Mismatch);
            QCOMPARE(messages.calls[0].flags, 0);
            QCOMPARE(messages.calls[0].title, QStringLiteral("提示"));
        }
        QCOMPARE(leftovers(), before_);
    };
    check(true, "located");
    // A second run gives the same result, so the first has not altered the frame, the count or the
    // text it works from.
    check(true, "again, nothing changed");
    // A module count that does not fit the symbol: too few samples to hold it.
    f.w.编辑框1->setText(QStringLiteral("20"));
    // Setting the text does not resample by itself here; the new count is applied by this call.
    ApplyModuleCount(f.w);
    check(false, "too few modules");
    f.w.编辑框1->setText(QStringLiteral("25"));
    ApplyModuleCount(f.w);
    check(true, "the count again");  // a later success enables the export again
    // The reference text differs by letter case, or by a trailing blank.
    f.w.编辑框2->setGbkText("mismatch");
    check(false, "letter case");
    f.w.编辑框2->setGbkText(data + " ");
    check(false, "trailing blank");
    f.w.编辑框2->setGbkText(data);
    check(true, "the text again");
}

// The check writes a picture for the decoder and removes it again, so it can be seen only while
// ConvertAndCheck is running.
void TestRoads::checkFileNamedByItsDigest()
{
    const QString file = prefix_->root() + QStringLiteral("/d.jpg");
    QVERIFY(testsupport::saveImage(testsupport::symbolImage("digest", 1, 2, 4, 4), file, "jpg"));
    testsupport::DialogRecorder dialogs;
    PixelFixture f;
    QVERIFY(pixeltest::showActive(f.w));
    dialogs.answers.push_back(file);
    OnImportClick(f.w);
    // Looked at from the check's own pauses.
    QStringList seen;
    // The timer fires only because the check lets events through. At 5 ms it looks often enough to
    // catch the short-lived file.
    QTimer look;
    look.setInterval(5);
    connect(&look, &QTimer::timeout, this, [&] {
        for (const QString& name : leftovers())
            if (!before_.contains(name) && !seen.contains(name))
                seen << name;
    });
    look.start();
    ConvertAndCheck(f.w);
    look.stop();
    // This check returns from the test if nothing was seen, so seen[0] below exists.
    QCOMPARE(seen.size(), 1);
    // 32 hexadecimal digits in capitals, the length of a 128-bit digest.
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9A-F]{32}\\.bmp$")).match(seen[0]).hasMatch(), qPrintable(seen[0]));
    QCOMPARE(leftovers(), before_);
    QVERIFY(f.w.超级按钮11->isEnabled());
}

void TestRoads::cancelledExport()
{
    testsupport::DialogRecorder dialogs;
    PixelFixture f;
    f.w.图片框4->show();
    // A path with backslashes, set directly: the folder part must be cut off at them, whatever
    // separator the system itself uses.
    currentPicturePath = "C:\\pictures\\code.jpg";
    ExportSvg(f.w);
    QCOMPARE(dialogs.calls.size(), size_t(1));
    QCOMPARE(dialogs.calls[0].fileName, QStringLiteral("code"));
    QCOMPARE(dialogs.calls[0].defaultExtension, QStringLiteral("*.svg"));
    // The window was never shown, so isVisible would be false for any child. isVisibleTo asks
    // whether the panel would show along with its window.
    QVERIFY(f.w.图片框4->isVisibleTo(&f.w));  // nothing written, the panel stays
}

void TestRoads::unwritableExport()
{
    // A folder that does not exist: the write fails, is said so, and the
    // panel stays for another name.
    testsupport::MessageRecorder messages;
    testsupport::DialogRecorder dialogs;
    const QString out = prefix_->root() + QStringLiteral("/no such folder/code.svg");
    dialogs.answers.push_back(out);
    PixelFixture f;
    f.w.图片框4->show();
    ExportSvg(f.w);
    // Exactly one message, made of the fixed text and the full path chosen, with flags 0.
    QCOMPARE(testsupport::shownMessages(messages.calls),
             QStringList{testsupport::shownMessage(QStringLiteral("导出失败：无法写入文件 ") + out, 0)});
    QVERIFY(f.w.图片框4->isVisibleTo(&f.w));
    QVERIFY(!QFile::exists(out));
}

int main(int argc, char** argv)
{
    // Qt reads this variable while QApplication is constructed, so it must be set before. The
    // value is fixed when the test is built, which is what sets its two builds apart.
    qputenv("QT_QPA_PLATFORM", TESSARON_TEST_QPA);
    QApplication app(argc, argv);
    TestRoads t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_roads.moc"
