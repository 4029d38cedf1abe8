// The module count in 编辑框1 and the grid over the frame: bounds, spin
// buttons, keys, and the lines with their places and colours.
#include "pixel/geometry.h"
#include "pixel/globals.h"
#include "pixel/handlers.h"
#include "pixel/pixelwindow.h"
#include "pixelsupport.h"

#include <QApplication>
#include <QToolButton>
#include <QtTest>

using namespace tessaron::pixel;
using pixeltest::PixelFixture;

namespace {

struct Lines {
    // Pixels from the frame's left or top edge, in array order, so comparing with a list checks
    // the order of the lines as well as their places.
    QList<int> offsets;
    QList<int> magenta;  // offsets of the magenta lines
};

// The run-time lines of one direction as they stand on the window.
Lines linesOf(PixelWindow& w, GridLines& lines, bool vertical)
{
    Lines out;
    const QColor magenta(255, 0, 255);
    // The line arrays count from 1, and the walk ends at the first empty entry or at the array's
    // size, whichever comes first. A gap would show as missing offsets.
    for (int i = 1; i <= lines.size() && lines[i]; ++i) {
        ShapeBox* l = lines[i];
        // The frame's corner stands at (20, 65) in the window, so a vertical line at x = 80 has
        // offset 60.
        const int offset = vertical ? l->x() - 20 : l->y() - 65;
        out.offsets << offset;
        if (l->lineColour() == magenta)
            out.magenta << offset;
        // QVERIFY and QCOMPARE leave the enclosing function with a bare return, which does not
        // compile in a function returning Lines. The lambda gives them a void scope. A failed
        // check is recorded but ends only the lambda, so the loop goes on to the next line.
        [&] {
            // isVisibleTo asks whether the line would show if the window did, so this also holds
            // before the window itself is shown, as in gridGeometry.
            QVERIFY(l->isVisibleTo(&w));
            QCOMPARE(l->parentWidget(), &w);
            QCOMPARE(l->size(), vertical ? QSize(1, w.图片框1->height()) : QSize(w.图片框1->width(), 1));
            QCOMPARE(vertical ? l->y() : l->x(), vertical ? 65 : 20);
            QVERIFY(l->lineColour() == magenta || l->lineColour() == QColor(0, 255, 255));
        }();
    }
    return out;
}

QList<int> every10(int upTo)
{
    QList<int> l;
    // The upper end is included because the closing line counts too: 120 gives 0, 10, ... 120,
    // which is 13 lines for 12 modules.
    for (int o = 0; o <= upTo; o += 10)
        l << o;
    return l;
}

} // namespace

// Qt Test calls each slot once for every row of its _data function. Tests that need a window build
// their own PixelFixture per row, which starts at a count of 25.
class TestPixelGrid : public QObject {
    Q_OBJECT
private slots:
    void normalisation_data();
    void normalisation();
    void correctionBounds_data();
    void correctionBounds();
    void spinButtons_data();
    void spinButtons();
    void keys_data();
    void keys();
    void anyKeyHidesTheBoard_data();
    void anyKeyHidesTheBoard();
    void gridGeometry_data();
    void gridGeometry();
    void gridRebuiltNotAdded();
    void selectAllInDecodedText_data();
    void selectAllInDecodedText();
};

void TestPixelGrid::normalisation_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("frame");
    QTest::newRow("66") << "66" << "65" << 650;
    QTest::newRow("11") << "11" << "12" << 120;
    QTest::newRow("empty") << "" << "12" << 120;
    QTest::newRow("65") << "65" << "65" << 650;
    QTest::newRow("12") << "12" << "12" << 120;
    QTest::newRow("negative") << "-5" << "12" << 120;
    QTest::newRow("inside") << "33" << "33" << 330;
}

void TestPixelGrid::normalisation()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(int, frame);
    PixelFixture f;
    QVERIFY(pixeltest::showActive(f.w));
    // The board has to be showing beforehand, or the isHidden check below would pass without the
    // count being applied.
    f.w.画板1->show();
    f.w.编辑框1->setText(typed);
    // Focus leaving the box applies it.
    f.w.编辑框1->setFocus();
    // The box must really hold the focus first, otherwise moving it to 超级按钮3 would take no focus
    // away from the box.
    QTRY_VERIFY(f.w.编辑框1->hasFocus());
    f.w.超级按钮3->setFocus();
    QCOMPARE(f.w.编辑框1->text(), kept);
    QCOMPARE(f.w.图片框1->geometry(), QRect(20, 65, frame, frame));
    QVERIFY(f.w.画板1->isHidden());
    QCOMPARE(linesOf(f.w, verticalGridLines, true).offsets, every10(frame));
}

void TestPixelGrid::correctionBounds_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<QByteArray>("replacement");  // empty: kept
    // The bounds have a tolerance of 1e-7: 65.0000002 is 2e-7 too high and becomes 65, while
    // 65.00000005 is only 5e-8 over and is kept. The same holds below 12.
    QTest::newRow("just above 65") << 65.0000002 << QByteArray("65");
    QTest::newRow("within 1e-7 of 65") << 65.00000005 << QByteArray();
    QTest::newRow("just below 12") << 11.9999998 << QByteArray("12");
    QTest::newRow("within 1e-7 of 12") << 11.99999995 << QByteArray();
    QTest::newRow("0") << 0.0 << QByteArray("12");
    // A fraction inside the bounds gets no correction; the function limits the range and does not
    // round.
    QTest::newRow("64.5") << 64.5 << QByteArray();
}

void TestPixelGrid::correctionBounds()
{
    QFETCH(double, v);
    QFETCH(QByteArray, replacement);
    const std::optional<GbkText> r = moduleCountCorrection(v);
    QCOMPARE(r.has_value(), !replacement.isEmpty());
    if (r)
        QCOMPARE(*r, replacement);
}

void TestPixelGrid::spinButtons_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("to");
    QTest::newRow("up") << "25" << "up" << "26";
    QTest::newRow("down") << "25" << "down" << "24";
    QTest::newRow("up from 65") << "65" << "up" << "65";
    QTest::newRow("down from 12") << "12" << "down" << "12";
}

void TestPixelGrid::spinButtons()
{
    QFETCH(QString, from);
    QFETCH(QString, button);
    QFETCH(QString, to);
    PixelFixture f;
    QVERIFY(pixeltest::showActive(f.w));
    f.w.编辑框1->setText(from);
    QStringList written;
    // Connected after the starting text is set, so the first entry is what the click wrote.
    connect(f.w.编辑框1, &QLineEdit::textChanged, this, [&](const QString& t) { written << t; });
    auto* b = f.w.编辑框1->findChild<QToolButton*>(button);
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(f.w.编辑框1->text(), to);
    // Ten pixels per module: 26 modules make the frame 260 wide.
    QCOMPARE(f.w.图片框1->width(), to.toInt() * 10);
    // The step is written unclamped first; applying the count corrects it.
    QCOMPARE(written.value(0), QString::number(from.toInt() + (button == "up" ? 1 : -1)));
}

void TestPixelGrid::keys_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("to");
    // Modifiers travel as int because the column is declared so; keys() turns them back into
    // Qt::KeyboardModifiers.
    const int keypad = Qt::KeypadModifier, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    QTest::newRow("keypad plus") << "25" << int(Qt::Key_Plus) << keypad << "26";
    QTest::newRow("Ctrl keypad plus") << "25" << int(Qt::Key_Plus) << (keypad | ctrl) << "30";
    // Ctrl makes the step 5, and the result is then limited: 63 + 5 = 68 becomes 65. Likewise 14 -
    // 5 = 9 becomes 12 below.
    QTest::newRow("Ctrl keypad plus on 63") << "63" << int(Qt::Key_Plus) << (keypad | ctrl) << "65";
    // Shift added to Ctrl loses the large step, so the count moves by 1.
    QTest::newRow("Ctrl Shift keypad plus") << "25" << int(Qt::Key_Plus) << (keypad | ctrl | shift) << "26";
    QTest::newRow("minus") << "25" << int(Qt::Key_Minus) << 0 << "24";
    QTest::newRow("Ctrl minus") << "25" << int(Qt::Key_Minus) << ctrl << "20";
    QTest::newRow("Ctrl minus on 14") << "14" << int(Qt::Key_Minus) << ctrl << "12";
    QTest::newRow("keypad minus: not a step") << "25" << int(Qt::Key_Minus) << keypad << "25";
    QTest::newRow("main plus: not a step") << "25" << int(Qt::Key_Plus) << shift << "25";
    QTest::newRow("Enter applies 70") << "70" << int(Qt::Key_Return) << 0 << "65";
    QTest::newRow("keypad Enter applies 9") << "9" << int(Qt::Key_Enter) << keypad << "12";
}

void TestPixelGrid::keys()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, to);
    PixelFixture f;
    QVERIFY(pixeltest::showActive(f.w));
    f.w.编辑框1->setText(from);
    QTest::keyClick(f.w.编辑框1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.w.编辑框1->text(), to);
    // Rows whose text stays the same make no claim about the frame.
    if (to != from)
        QCOMPARE(f.w.图片框1->width(), to.toInt() * 10);
}

void TestPixelGrid::anyKeyHidesTheBoard_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("arrow") << int(Qt::Key_Left);
    QTest::newRow("digit") << int(Qt::Key_3);
    QTest::newRow("letter") << int(Qt::Key_A);
    QTest::newRow("Ctrl alone") << int(Qt::Key_Control);
}

void TestPixelGrid::anyKeyHidesTheBoard()
{
    QFETCH(int, key);
    PixelFixture f;
    QVERIFY(pixeltest::showActive(f.w));
    f.w.画板1->show();
    QTest::keyClick(f.w.编辑框1, Qt::Key(key));
    QVERIFY(f.w.画板1->isHidden());
    QCOMPARE(f.w.编辑框1->text(), QStringLiteral("25"));  // two characters at most, integers only
}

void TestPixelGrid::gridGeometry_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QList<int>>("magenta");
    // Magenta falls on offsets 60 and 70 and on their mirror images 10n - 70 and 10n - 60. For 25
    // these are 180 and 190. For 13 both pairs coincide, and for 12 the mirror pair is 50 and 60,
    // which leaves three distinct lines.
    QTest::newRow("12") << 12 << QList<int>{50, 60, 70};
    QTest::newRow("13") << 13 << QList<int>{60, 70};
    QTest::newRow("25") << 25 << QList<int>{60, 70, 180, 190};
    QTest::newRow("65") << 65 << QList<int>{60, 70, 580, 590};
}

void TestPixelGrid::gridGeometry()
{
    QFETCH(int, n);
    QFETCH(QList<int>, magenta);
    // The arithmetic alone.
    QList<int> highlighted;
    const std::vector<GridLine> pairs = moduleGridLines(10 * n);
    // n modules need n + 1 lines, the last one closing the far side.
    QCOMPARE(int(pairs.size()), n + 1);
    for (const GridLine& g : pairs) {
        // Indexes count from 1, like the line arrays: for 12 modules index 1 is at offset 0 and
        // index 13 at 120.
        QCOMPARE(g.offset, 10 * (g.index - 1));
        if (g.highlighted)
            highlighted << g.offset;
    }
    QCOMPARE(highlighted, magenta);

    // On the window.
    PixelFixture f;
    f.w.编辑框1->setText(QString::number(n));
    ApplyModuleCount(f.w);
    QCOMPARE(f.w.图片框1->geometry(), QRect(20, 65, 10 * n, 10 * n));
    const Lines v = linesOf(f.w, verticalGridLines, true);
    const Lines h = linesOf(f.w, horizontalGridLines, false);
    QCOMPARE(v.offsets, every10(10 * n));
    QCOMPARE(h.offsets, every10(10 * n));
    QCOMPARE(v.magenta, magenta);
    QCOMPARE(h.magenta, magenta);
    // The lines lie over the frame but under the result panel.
    QVERIFY(pixeltest::showActive(f.w));
    // The point is on the last vertical line, and 5 pixels down lies between the horizontal lines
    // at 0 and 10, so only the vertical line can colour it. That line is cyan because its offset
    // 10n is not a highlighted one.
    QCOMPARE(f.w.grab().toImage().pixelColor(20 + 10 * n, 65 + 5), QColor(0, 255, 255));
    f.w.图片框4->show();
    QCOMPARE(f.w.grab().toImage().pixelColor(20 + 10 * n, 65 + 5), QColor(192, 192, 192));
}

void TestPixelGrid::gridRebuiltNotAdded()
{
    PixelFixture f;
    const int before = int(f.w.findChildren<ShapeBox*>().size());
    // 25 modules give 26 lines in each direction. Counting child objects, not visible ones, also
    // catches old lines that were merely hidden.
    QCOMPARE(before, 2 + 2 * 26);  // the templates and the grid of 25
    f.w.编辑框1->setText(QStringLiteral("13"));
    ApplyModuleCount(f.w);
    QCOMPARE(int(f.w.findChildren<ShapeBox*>().size()), 2 + 2 * 14);
    ClearModuleGrid();
    // No event loop runs between the call and the count, so the lines must be gone as soon as
    // ClearModuleGrid returns; a deferred deletion would fail here.
    QCOMPARE(int(f.w.findChildren<ShapeBox*>().size()), 2);
    QVERIFY(!verticalGridLines[1]);
}

void TestPixelGrid::selectAllInDecodedText_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("selectsAll");
    QTest::newRow("Ctrl+A") << int(Qt::ControlModifier) << true;
    QTest::newRow("A alone") << 0 << false;
    // Only Ctrl by itself selects everything; a further modifier turns the shortcut off.
    QTest::newRow("Ctrl+Shift+A") << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
}

void TestPixelGrid::selectAllInDecodedText()
{
    QFETCH(int, modifiers);
    QFETCH(bool, selectsAll);
    PixelFixture f;
    f.w.图片框4->show();
    QVERIFY(pixeltest::showActive(f.w));
    f.w.编辑框2->setGbkText("first line\r\nsecond line");
    QTest::keyClick(f.w.编辑框2, Qt::Key_A, Qt::KeyboardModifiers(modifiers));
    const QTextCursor c = f.w.编辑框2->textCursor();
    QCOMPARE(c.hasSelection(), selectsAll);
    if (selectsAll) {
        QCOMPARE(c.selectionStart(), 0);
        // Measured against the widget's own text, since cursor positions count document characters
        // and not the GBK bytes that were put in.
        QCOMPARE(c.selectionEnd(), int(f.w.编辑框2->toPlainText().size()));
    }
    QCOMPARE(f.w.编辑框2->gbkText(), GbkText("first line\r\nsecond line"));  // read-only
}

// Supplies main with a QApplication, which the widgets need. The moc output follows because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestPixelGrid)
#include "tst_grid.moc"
