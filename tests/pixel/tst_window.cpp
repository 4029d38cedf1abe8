// The pixel converter's window as laid out and as its creation leaves it: the
// controls, the carried pictures, the outline and the small handlers.
#include "pixel/globals.h"
#include "pixel/handlers.h"
#include "pixel/pictures.h"
#include "pixel/pixelwindow.h"
#include "pixelsupport.h"
#include "platform/image.h"
#include "platform/paths.h"
#include "testsupport.h"

#include <QApplication>
#include <QBitmap>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

using namespace tessaron::pixel;
using pixeltest::PixelFixture;

namespace {

// Goes through the program's own reader, not QImage directly, so the carried bytes are tested as
// the window would read them.
QImage carriedImage(const char* name)
{
    return platform::readImage(carriedPicture(QString::fromLatin1(name)));
}

QColor colourOf(const QWidget* w, QPalette::ColorRole role)
{
    return w->palette().color(role);
}

} // namespace

// Two kinds of window are used. A plain PixelWindow is the window as laid out, before its creation
// event; a PixelFixture has been through creation, which adds the mask, the grid and the larger
// frame. A new check has to start from the right one.
class TestPixelWindow : public QObject {
    Q_OBJECT
private slots:
    void window();
    void controlPlaces_data();
    void controlPlaces();
    void controlContents();
    void controlColours();
    void dialogs();
    void carriedPictures_data();
    void carriedPictures();
    void sampleSymbolDecodes();
    void icon();
    void windowShapeMask();
    void creation();
    void graphicButtonStates();
    void smallHandlers();
};

void TestPixelWindow::window()
{
    PixelWindow w;
    QVERIFY(w.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(w.windowTitle(), QStringLiteral("Tessaron2.0"));
    QCOMPARE(w.size(), QSize(750, 725));
    // Equal limits are what keep the window from being resized.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QCOMPARE(w.pos(), QPoint(50, 50));
    QCOMPARE(colourOf(&w, QPalette::Window), QColor(Qt::white));
    // The skin: the title band at the top, the white working area below it.
    const QImage shot = w.grab().toImage();
    // The skin is a JPEG, so the dark band is held to a limit and not to an exact colour.
    QVERIFY(qGray(shot.pixel(300, 10)) < 120);
    QCOMPARE(shot.pixelColor(400, 600), QColor(Qt::white));
}

// An empty parent stands for the window itself. Places are relative to the parent: 标签2 at (66,
// 106) in the panel at (6, 36) is at (72, 142) in the window.
void TestPixelWindow::controlPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("place");
    auto row = [](const char* name, const char* kind, const char* parent, int l, int t, int w, int h) {
        QTest::newRow(name) << QString::fromUtf8(name) << QString::fromLatin1(kind) << QString::fromUtf8(parent)
                            << QRect(l, t, w, h);
    };
    row("图形按钮2", "platform::GraphicButton", "", 667, 0, 28, 21);
    row("图形按钮1", "platform::GraphicButton", "", 695, 0, 49, 21);
    row("超级按钮1", "platform::SuperButton", "", 17, 37, 40, 24);
    row("编辑框1", "platform::SpinEdit", "", 81, 38, 33, 22);
    row("超级按钮3", "platform::SuperButton", "", 153, 37, 37, 24);
    row("图片框1", "platform::PictureBox", "", 20, 65, 125, 125);
    row("画板1", "platform::DrawingBoard", "", 20, 65, 272, 272);
    // A box one pixel high along the top edge of 图片框1, and in the next row one a pixel wide along
    // its left edge.
    row("外形框2", "platform::ShapeBox", "", 20, 65, 125, 1);
    row("外形框1", "platform::ShapeBox", "", 20, 65, 1, 125);
    row("画板2", "platform::DrawingBoard", "", 685, 486, 25, 25);
    row("图片框4", "platform::PictureBox", "", 6, 36, 737, 682);
    row("标签2", "QLabel", "图片框4", 66, 106, 100, 16);
    row("编辑框2", "platform::DataEdit", "图片框4", 66, 122, 613, 56);
    row("标签1", "QLabel", "图片框4", 141, 200, 464, 19);
    row("单选框直", "QRadioButton", "图片框4", 251, 237, 56, 24);
    row("单选框圆", "QRadioButton", "图片框4", 427, 237, 56, 24);
    row("图片框5", "platform::PictureBox", "图片框4", 219, 269, 120, 120);
    row("图片框6", "platform::PictureBox", "图片框4", 395, 269, 120, 120);
    row("超级按钮12", "platform::SuperButton", "图片框4", 219, 408, 120, 32);
    row("超级按钮11", "platform::SuperButton", "图片框4", 395, 408, 120, 32);
}

// Controls are found by object name, so these names are part of what is tested: renaming one in
// the window breaks its row.
void TestPixelWindow::controlPlaces()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, parent);
    QFETCH(QRect, place);
    PixelWindow w;  // as laid out, before its creation event
    auto* c = w.findChild<QWidget*>(name);
    // Returns from the test when the control is missing, before the pointer is used.
    QVERIFY(c);
    // The class name comes from the meta-object and includes the namespace, as the table spells
    // it.
    QCOMPARE(QString::fromLatin1(c->metaObject()->className()), kind);
    QCOMPARE(c->parentWidget(), parent.isEmpty() ? &w : w.findChild<QWidget*>(parent));
    QCOMPARE(c->geometry(), place);
}

void TestPixelWindow::controlContents()
{
    PixelWindow w;
    QCOMPARE(w.超级按钮1->text(), QStringLiteral("导入"));
    QCOMPARE(w.超级按钮3->text(), QStringLiteral("SVG"));
    QCOMPARE(w.超级按钮12->text(), QStringLiteral("取消"));
    QCOMPARE(w.超级按钮11->text(), QStringLiteral("确定导出"));
    QCOMPARE(w.标签2->text(), QStringLiteral(" 二维码数据信息："));
    QCOMPARE(w.标签1->text(), QStringLiteral("SVG 格式用 CDR 或 AI直接打开即可，是矢量图。"));
    QVERIFY(w.标签1->font().bold());
    QCOMPARE(w.标签1->font().pixelSize(), 16);
    QCOMPARE(w.单选框直->text(), QStringLiteral("直角"));
    QCOMPARE(w.单选框圆->text(), QStringLiteral("圆角"));
    QVERIFY(w.单选框直->isChecked());
    QVERIFY(!w.单选框圆->isChecked());
    // Clicking one radio button must clear the other, which shows that they exclude each other.
    w.单选框圆->click();  // one group
    QVERIFY(!w.单选框直->isChecked());

    QCOMPARE(w.编辑框1->text(), QStringLiteral("25"));
    // Two characters limit the module count to 99.
    QCOMPARE(w.编辑框1->maxLength(), 2);
    QVERIFY(w.编辑框1->isEnabled());
    QVERIFY(w.编辑框2->isReadOnly());
    QCOMPARE(w.编辑框2->frameShape(), QFrame::NoFrame);
    QVERIFY(w.超级按钮11->isEnabled());

    // Visible as laid out, but for the boards, the templates and the result panel.
    for (QWidget* c : {static_cast<QWidget*>(w.画板1), static_cast<QWidget*>(w.外形框2),
                       static_cast<QWidget*>(w.外形框1), static_cast<QWidget*>(w.画板2),
                       static_cast<QWidget*>(w.图片框4)})
        QVERIFY2(c->isHidden(), qPrintable(c->objectName()));
    // The window is not shown in this test, so isVisible would be false for every control.
    // isHidden is true just for a child that was hidden itself.
    for (QWidget* c : {static_cast<QWidget*>(w.图形按钮2), static_cast<QWidget*>(w.超级按钮1),
                       static_cast<QWidget*>(w.编辑框1), static_cast<QWidget*>(w.图片框1),
                       static_cast<QWidget*>(w.编辑框2), static_cast<QWidget*>(w.超级按钮11)})
        QVERIFY2(!c->isHidden(), qPrintable(c->objectName()));

    // The picture is 173 pixels wide and its box 125, so it is the scaling checked next that makes
    // the whole symbol fit.
    QCOMPARE(QImage::fromData(w.图片框1->picture()).size(), QSize(173, 173));
    QVERIFY(w.图片框1->hasScaledContents());
    QVERIFY(!w.图片框4->hasPicture());
    QCOMPARE(QImage::fromData(w.图片框5->picture()).size(), QSize(121, 121));
    QCOMPARE(QImage::fromData(w.图片框6->picture()).size(), QSize(121, 121));
    // No search is due in a window that has only been laid out.
    QCOMPARE(w.时钟1->interval(), 0);
    // The timer and the drop object are children of the panel, not of the window, and are deleted
    // with it.
    QCOMPARE(w.时钟1->parent(), w.图片框4);
    QCOMPARE(w.拖放对象1->parent(), w.图片框4);
}

void TestPixelWindow::controlColours()
{
    PixelWindow w;
    const QColor grey(192, 192, 192), light(236, 236, 236);
    QCOMPARE(colourOf(w.编辑框1, QPalette::Text), QColor(Qt::white));
    QCOMPARE(colourOf(w.编辑框1, QPalette::Base), grey);
    QCOMPARE(w.外形框1->lineColour(), QColor(0, 255, 255));
    QCOMPARE(w.外形框2->lineColour(), QColor(0, 255, 255));
    // Read from the canvas, since a drawing board's contents are pixels and not a palette colour.
    QCOMPARE(w.画板1->canvas().pixelColor(3, 3), QColor(Qt::white));
    QCOMPARE(w.画板2->canvas().pixelColor(3, 3), QColor(Qt::white));
    QCOMPARE(colourOf(w.图片框4, QPalette::Window), grey);
    QVERIFY(w.图片框4->autoFillBackground());
    QCOMPARE(colourOf(w.标签2, QPalette::WindowText), QColor(128, 128, 128));
    QCOMPARE(colourOf(w.标签2, QPalette::Window), light);
    QCOMPARE(colourOf(w.编辑框2, QPalette::Text), QColor(128, 128, 255));
    QCOMPARE(colourOf(w.编辑框2, QPalette::Base), light);
    QCOMPARE(colourOf(w.标签1, QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(colourOf(w.标签1, QPalette::Window), grey);
    // As drawn: the panel's grey around its controls.
    w.图片框4->show();
    // The point (20, 20) is clear of the panel's controls, the nearest of which starts at (66,
    // 106), so the background itself is seen.
    QCOMPARE(w.图片框4->grab().toImage().pixelColor(20, 20), grey);
}

// The three dialogs are set up with the window and used later by the handlers. Their texts are
// kept in GBK and converted here for comparison.
void TestPixelWindow::dialogs()
{
    PixelWindow w;
    using platform::DialogKind;
    auto text = [](const GbkText& t) { return platform::toUnicode(t); };
    QVERIFY(w.通用对话框1.kind == DialogKind::Open);
    QCOMPARE(text(w.通用对话框1.title), QStringLiteral("选择要打开的 JPG 文件"));
    // A filter is a label and a pattern divided by a bar, with semicolons between the suffixes in
    // the pattern. It offers the same two kinds that a drop accepts.
    QCOMPARE(text(w.通用对话框1.filter), QStringLiteral("*.jpg *.bmp|*.jpg;*.bmp"));
    QVERIFY(w.通用对话框3.kind == DialogKind::Save);
    QCOMPARE(text(w.通用对话框3.title), QStringLiteral("保存文件"));
    QCOMPARE(text(w.通用对话框3.fileName), QStringLiteral("Vembrix二维码图片转换"));
    QCOMPARE(text(w.通用对话框3.filter), QStringLiteral("*.svg|*.svg"));
    QCOMPARE(text(w.通用对话框3.defaultExtension), QStringLiteral("*.svg"));
    QVERIFY(w.通用对话框2.kind == DialogKind::Save);
    QCOMPARE(text(w.通用对话框2.title), QStringLiteral("保存文件"));
    QCOMPARE(text(w.通用对话框2.fileName), QStringLiteral("Vembrix二维码图片转换"));
    QCOMPARE(text(w.通用对话框2.filter), QStringLiteral("*.bmp|*.bmp"));
    QCOMPARE(text(w.通用对话框2.defaultExtension), QStringLiteral("*.bmp"));

    // What a run of the dialog hands the platform.
    testsupport::DialogRecorder recorder;
    QVERIFY(!w.通用对话框3.run());
    QCOMPARE(recorder.calls.size(), size_t(1));
    QCOMPARE(recorder.calls[0].title, QStringLiteral("保存文件"));
    QCOMPARE(recorder.calls[0].defaultExtension, QStringLiteral("*.svg"));
}

// The sizes repeat those of the layout: the skin fills the 750 by 725 window, and the button
// pictures match the 28 by 21 and 49 by 21 buttons. A picture of another size would no longer fit
// its place.
void TestPixelWindow::carriedPictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("skin") << "skin.jpg" << QSize(750, 725);
    QTest::newRow("sample") << "sample.jpg" << QSize(173, 173);
    QTest::newRow("square modules") << "square.jpg" << QSize(121, 121);
    QTest::newRow("round dots") << "round.jpg" << QSize(121, 121);
    // Four pictures a button, numbered from 0, one for each state that graphicButtonStates goes
    // through.
    for (int state = 0; state < 4; ++state) {
        QTest::addRow("minimise %d", state) << QStringLiteral("minimise%1.jpg").arg(state) << QSize(28, 21);
        QTest::addRow("close %d", state) << QStringLiteral("close%1.jpg").arg(state) << QSize(49, 21);
    }
}

void TestPixelWindow::carriedPictures()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QByteArray bytes = carriedPicture(name);
    // A JPEG begins with these three bytes. The check is on the bytes because the reader could
    // accept another format under the same name.
    QVERIFY(bytes.startsWith("\xFF\xD8\xFF"));  // JPEG
    QCOMPARE(platform::readImage(bytes).size(), size);
}

// The decoding package reads from a file, so the carried bytes are written out unchanged into the
// test's folder first.
void TestPixelWindow::sampleSymbolDecodes()
{
    testsupport::TestPrefix prefix;
    prefix.installDecoderLibrary();
    const QString file = prefix.root() + QStringLiteral("/sample.jpg");
    QVERIFY(testsupport::writeFileBytes(file, carriedPicture(QStringLiteral("sample.jpg"))));
    const testsupport::PackageResult r = testsupport::decodeWithPackage(platform::fromUnicode(file));
    QCOMPARE(r.status, 0);
    QCOMPARE(r.texts.at(0), GbkText("Tessaron2.0"));
    // The side of a symbol is 17 + 4 * version modules, so version 2 gives 17 + 8 = 25.
    QCOMPARE(r.versions.at(0), 2);  // 25 modules, the count the window starts with
}

void TestPixelWindow::icon()
{
    const QByteArray ico = carriedPicture(QStringLiteral("pixel.ico"));
    // Three 16-bit numbers, low byte first: 0, the type 1 for an icon, and a count of 1. The
    // length is given because the array would otherwise end at the first zero byte.
    QCOMPARE(ico.left(6), QByteArray("\0\0\1\0\1\0", 6));  // an icon of one picture
    // The header takes 6 bytes and the single directory entry 16, so the picture starts at 22.
    QCOMPARE(ico.mid(22, 8), QByteArray("\x89PNG\r\n\x1A\n"));  // stored as PNG
    const QImage png = QImage::fromData(ico.mid(22), "PNG");
    QCOMPARE(png.size(), QSize(256, 256));
    QVERIFY(png.hasAlphaChannel());
    PixelWindow w;
    // Checks that the window really uses the icon, at its full size.
    QVERIFY(w.windowIcon().availableSizes().contains(QSize(256, 256)));
}

// Looks first at the mask picture, pixel by pixel, then at the region the window makes of it, so a
// failure shows whether the picture or its use is wrong.
void TestPixelWindow::windowShapeMask()
{
    const QByteArray bmp = carriedPicture(QStringLiteral("WindowShapeMask.bmp"));
    QVERIFY(bmp.startsWith("BM"));
    // The file header takes 14 bytes and the bit count stands 14 bytes into the header after it,
    // hence 28. It is stored low byte first on any machine.
    QCOMPARE(qFromLittleEndian<quint16>(bmp.constData() + 28), quint16(24));  // bits per pixel
    const QImage mask = carriedImage("WindowShapeMask.bmp");
    QCOMPARE(mask.size(), QSize(750, 725));
    // 12 black pixels in each corner, every other pixel white.
    const int run[5] = {5, 3, 2, 1, 1};
    auto black = [&](int x, int y) {
        // Folds the four corners onto the upper left one. Pixel (745, 0) becomes column 4 of row
        // 0, which is under 5 and so black; (744, 0) becomes column 5 and is white.
        const int row = qMin(y, 724 - y);
        const int col = qMin(x, 749 - x);
        return row < 5 && col < run[row];
    };
    int blacks = 0, wrong = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            // Drops the alpha byte, which is set for an opaque picture and would make black
            // compare unequal to 0.
            const QRgb p = mask.pixel(x, y) & 0xFFFFFF;
            blacks += p == 0;
            wrong += p != (black(x, y) ? 0u : 0xFFFFFFu);
        }
    // 12 pixels in 4 corners.
    QCOMPARE(blacks, 48);
    QCOMPARE(wrong, 0);

    // Given to the window at creation, black transparent.
    PixelFixture f;
    const QRegion shape = f.w.mask();
    QVERIFY(!shape.isEmpty());
    // Points on the cut side of the edge, many of them the last black pixel of a row; the next
    // list has their neighbours just inside. Together they catch a mask that is shifted or
    // mirrored by one pixel.
    for (QPoint p : {QPoint(0, 0), QPoint(4, 0), QPoint(2, 1), QPoint(1, 2), QPoint(0, 3), QPoint(0, 4),
                     QPoint(749, 0), QPoint(745, 0), QPoint(0, 724), QPoint(749, 724), QPoint(749, 720)})
        QVERIFY2(!shape.contains(p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    for (QPoint p : {QPoint(5, 0), QPoint(3, 1), QPoint(2, 2), QPoint(1, 3), QPoint(1, 4), QPoint(0, 5),
                     QPoint(744, 0), QPoint(375, 362), QPoint(749, 719), QPoint(5, 724)})
        QVERIFY2(shape.contains(p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    int area = 0;
    // The rectangles of a region do not overlap, so their areas can be added up.
    for (const QRect& r : shape)
        area += r.width() * r.height();
    // 543750 - 48 = 543702: apart from the corners nothing is cut out of the window.
    QCOMPARE(area, 750 * 725 - 48);
}

void TestPixelWindow::creation()
{
    PixelFixture f;
    QCOMPARE(currentPicturePath, platform::fromUnicode(QStringLiteral("\\Vembrix二维码图片转换.svg")));
    QCOMPARE(darkThreshold, 50);
    QVERIFY(f.w.acceptDrops());
    // Creation doubles the frame laid out at 125 pixels to 250, which is 10 pixels for each of the
    // 25 modules.
    QCOMPARE(f.w.图片框1->geometry(), QRect(20, 65, 250, 250));
    // Places for 100 lines are enough for the largest count the field can hold, as 99 modules are
    // bounded by 100 lines.
    QCOMPARE(horizontalGridLines.size(), 100);
    int lines = 0;
    // The lines are numbered from 1 and the used ones come first, so the count stops at the first
    // empty place. 25 modules need 26 lines, one more than there are modules.
    for (int i = 1; i <= 100 && verticalGridLines[i]; ++i)
        ++lines;
    QCOMPARE(lines, 26);
    QVERIFY(!horizontalGridLines[27]);

    // On screen: the sample symbol under the grid, the corners cut.
    QVERIFY(pixeltest::showActive(f.w));
    const QImage shot = f.w.grab().toImage();
    // At 10 pixels a module, 100 pixels in is the border after the tenth module.
    QCOMPARE(shot.pixelColor(20 + 100, 65), QColor(0, 255, 255));   // a grid line
    // The border after the sixth module. It is read 3 pixels down, clear of the horizontal line
    // that runs along the top of the frame.
    QCOMPARE(shot.pixelColor(20 + 60, 65 + 3), QColor(255, 0, 255)); // a magenta one
    // The middle of the first module, away from the grid lines on its edges.
    QVERIFY(qGray(shot.pixel(20 + 5, 65 + 5)) < 50);                // the finder's corner module
}

void TestPixelWindow::graphicButtonStates()
{
    PixelWindow w;
    auto* b = w.图形按钮1;
    QCOMPARE(b->state(), GraphicButton::Normal);
    // Goes through the states by number, from Normal to Disabled, so a state added between them is
    // checked too.
    for (int s = GraphicButton::Normal; s <= GraphicButton::Disabled; ++s)
        QCOMPARE(b->picture(GraphicButton::State(s)).size(), QSize(49, 21));
    b->setDown(true);
    QCOMPARE(b->state(), GraphicButton::Pressed);
    // Released before it is disabled, so the state read next comes from the disabling alone.
    b->setDown(false);
    b->setEnabled(false);
    QCOMPARE(b->state(), GraphicButton::Disabled);
    // The states look different: the hot close button turns red.
    const QImage normal = b->picture(GraphicButton::Normal).toImage();
    const QImage hot = b->picture(GraphicButton::Hot).toImage();
    // The two pictures must differ by more than 100 in red, far beyond what JPEG losses would
    // explain.
    QVERIFY(qRed(hot.pixel(2, 2)) > qRed(normal.pixel(2, 2)) + 100);
}

// The clicks go through the real buttons, so the connections are tested along with the handlers.
void TestPixelWindow::smallHandlers()
{
    PixelFixture f;
    QVERIFY(pixeltest::showActive(f.w));
    f.w.图片框4->show();
    QTest::mouseClick(f.w.超级按钮12, Qt::LeftButton);
    QVERIFY(f.w.图片框4->isHidden());
    // Comes last because it takes the window off the screen.
    QTest::mouseClick(f.w.图形按钮2, Qt::LeftButton);
    QVERIFY(f.w.windowState().testFlag(Qt::WindowMinimized));
}

// Makes the main function with a QApplication. Unlike tst_roads it does not choose a platform
// itself, so that is left to the surroundings the test is started in.
QTEST_MAIN(TestPixelWindow)
#include "tst_window.moc"
