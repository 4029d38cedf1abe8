// The platform's controls beyond Qt's own (key codes of the keypad, drawing
// board, shape box, timer, edit box with spin buttons, super button) and the
// window services: an outline picture, and what a window shows in a screen
// rectangle whatever covers it.
#include "platform/screen.h"
#include "platform/widgets.h"
#include "platform/window.h"
#include "testsupport.h"

#include <QApplication>
#include <QScreen>
#include <QToolButton>
#include <QtTest>

namespace {

QByteArray bmp(const QImage& image) { return testsupport::encodedImage(image, "bmp"); }

} // namespace

class TestControls : public QObject {
    Q_OBJECT
private slots:
    void keypadAndSignKeys_data();
    void keypadAndSignKeys();
    void drawingBoard();
    void shapeBoxCopy();
    void timerIntervalZeroStops();
    void spinEdit();
    void superButtonRightRelease();
    void windowOutline();
    void windowAreaWhateverCoversIt();
};

void TestControls::keypadAndSignKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("code");
    const int keypad = Qt::KeypadModifier;
    QTest::newRow("keypad +") << int(Qt::Key_Plus) << keypad << 0x6B;
    QTest::newRow("keypad -") << int(Qt::Key_Minus) << keypad << 0x6D;
    QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << keypad << 0x6A;
    QTest::newRow("keypad /") << int(Qt::Key_Slash) << keypad << 0x6F;
    QTest::newRow("keypad 7") << int(Qt::Key_7) << keypad << 0x67;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << keypad << 0x0D;
    QTest::newRow("main + (shifted =)") << int(Qt::Key_Plus) << int(Qt::ShiftModifier) << 0xBB;
    QTest::newRow("main =") << int(Qt::Key_Equal) << 0 << 0xBB;
    QTest::newRow("main -") << int(Qt::Key_Minus) << 0 << 0xBD;
    QTest::newRow("main 7") << int(Qt::Key_7) << 0 << 0x37;
}

void TestControls::keypadAndSignKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, code);
    QCOMPARE(platform::virtualKeyCode(key, Qt::KeyboardModifiers(modifiers)), code);
}

void TestControls::drawingBoard()
{
    platform::DrawingBoard board;
    board.resize(20, 10);  // not shown: the picture follows the size all the same
    QCOMPARE(board.pixel(3, 3), 0xFFFFFFu);
    QCOMPARE(board.pixel(20, 3), 0xFFFFFFFFu);  // outside
    board.drawPoint(2, 1, 0x00332211);
    QCOMPARE(board.pixel(2, 1), 0x00332211u);
    QCOMPARE(board.canvas().pixelColor(2, 1), QColor(0x11, 0x22, 0x33));  // red in the lowest byte
    // Taken as bytes without loss.
    QCOMPARE(QImage::fromData(board.pictureBytes()).pixelColor(2, 1), QColor(0x11, 0x22, 0x33));
    // A larger board keeps its picture; the new part is background.
    board.resize(30, 30);
    QCOMPARE(board.pixel(2, 1), 0x00332211u);
    QCOMPARE(board.pixel(25, 25), 0xFFFFFFu);
    board.clear(0, 0, 5, 5);
    QCOMPARE(board.pixel(2, 1), 0xFFFFFFu);
    // A picture is drawn from the top-left corner over background.
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    board.drawPoint(20, 20, 0);
    board.setPicture(bmp(red));
    QCOMPARE(board.pixel(3, 3), 0x0000FFu);
    QCOMPARE(board.pixel(20, 20), 0xFFFFFFu);
    // A picture larger than the board is kept whole; the board's bytes are its own size.
    QImage large(60, 50, QImage::Format_RGB32);
    large.fill(Qt::blue);
    board.setPicture(bmp(large));
    QCOMPARE(board.pixel(55, 45), 0xFF0000u);
    QCOMPARE(QImage::fromData(board.pictureBytes()).size(), QSize(30, 30));
    board.resize(60, 50);
    QCOMPARE(QImage::fromData(board.pictureBytes()).pixelColor(55, 45), QColor(Qt::blue));
}

void TestControls::shapeBoxCopy()
{
    QWidget parent;
    auto* a = new platform::ShapeBox(&parent);
    auto* over = new QWidget(&parent);  // laid after the template
    a->setGeometry(5, 6, 1, 40);
    a->setLineColour(Qt::cyan);
    a->hide();
    platform::ShapeBox* c = a->copy();
    QCOMPARE(c->parentWidget(), &parent);
    QCOMPARE(c->geometry(), QRect(5, 6, 1, 40));
    QCOMPARE(c->lineColour(), QColor(Qt::cyan));
    QVERIFY(c->isHidden());
    // Just above its original, under what lay above that.
    const QObjectList order = parent.children();
    QCOMPARE(order.indexOf(c), order.indexOf(a) + 1);
    QVERIFY(order.indexOf(over) > order.indexOf(c));
}

void TestControls::timerIntervalZeroStops()
{
    platform::Timer t;
    QSignalSpy ticks(&t, &platform::Timer::tick);
    t.setInterval(5);
    QVERIFY(ticks.wait(5000));
    QVERIFY(t.isActive());
    t.setInterval(0);
    QCOMPARE(t.interval(), 0);
    QVERIFY(!t.isActive());  // no tick is pending any more
}

void TestControls::spinEdit()
{
    platform::SpinEdit e;
    e.setIntegerInput(2);
    e.resize(33, 22);
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    QSignalSpy spun(&e, &platform::SpinEdit::spun);
    QTest::mouseClick(e.findChild<QToolButton*>(QStringLiteral("up")), Qt::LeftButton);
    QTest::mouseClick(e.findChild<QToolButton*>(QStringLiteral("down")), Qt::LeftButton);
    QCOMPARE(spun.size(), 2);
    QCOMPARE(spun[0][0].toInt(), 1);
    QCOMPARE(spun[1][0].toInt(), -1);
    QCOMPARE(e.text(), QString());  // the program handles the buttons
    QList<QPair<int, int>> keys;
    e.onKeyDown = [&](int key, int mods) { keys.append({key, mods}); };
    QTest::keyClicks(&e, QStringLiteral("-7a3"));
    QCOMPARE(e.text(), QStringLiteral("-7"));  // integers, two characters at most
    QCOMPARE(keys.size(), 4);                  // every key is seen, none is swallowed
    QCOMPARE(keys[0], (QPair<int, int>{0xBD, 0}));
    QSignalSpy clicks(&e, &platform::SpinEdit::doubleClicked);
    QTest::mouseDClick(&e, Qt::LeftButton, Qt::NoModifier, QPoint(4, 5));
    QCOMPARE(clicks.size(), 1);
}

void TestControls::superButtonRightRelease()
{
    platform::SuperButton b(QStringLiteral("x"));
    b.resize(40, 24);
    QSignalSpy right(&b, &platform::SuperButton::rightButtonReleased);
    QSignalSpy left(&b, &QPushButton::clicked);
    QTest::mouseClick(&b, Qt::RightButton, Qt::ControlModifier, QPoint(7, 8));
    QCOMPARE(right.size(), 1);
    QCOMPARE(right[0], (QList<QVariant>{7, 8, 1}));
    QCOMPARE(left.size(), 0);
}

void TestControls::windowOutline()
{
    QWidget w;
    w.resize(10, 8);
    QImage outline(10, 8, QImage::Format_RGB888);
    outline.fill(Qt::white);
    outline.setPixel(0, 0, 0);
    outline.setPixel(9, 7, 0);
    QVERIFY(platform::setWindowOutline(&w, outline, qRgb(0, 0, 0)));
    QVERIFY(!w.mask().contains(QPoint(0, 0)));
    QVERIFY(!w.mask().contains(QPoint(9, 7)));
    QVERIFY(w.mask().contains(QPoint(1, 0)));
    QVERIFY(!platform::setWindowOutline(&w, QImage(), 0));
}

void TestControls::windowAreaWhateverCoversIt()
{
    // A window partly beyond the screen's edge, covered by another one.
    QWidget w(nullptr, Qt::Window | Qt::FramelessWindowHint);
    w.setAutoFillBackground(true);
    QPalette p = w.palette();
    p.setColor(QPalette::Window, Qt::white);
    w.setPalette(p);
    auto* patch = new QWidget(&w);
    patch->setAutoFillBackground(true);
    p.setColor(QPalette::Window, QColor(10, 200, 30));
    patch->setPalette(p);
    patch->setGeometry(20, 30, 300, 200);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    w.setGeometry(screen.right() - 100, screen.bottom() - 100, 400, 300);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QWidget cover(nullptr, Qt::Window | Qt::FramelessWindowHint);
    cover.setGeometry(w.geometry());
    cover.show();
    cover.raise();

    const QPoint at = w.mapToGlobal(QPoint(20, 30));
    const QByteArray bytes = platform::captureWindowArea(&w, at.x(), at.y(), at.x() + 300, at.y() + 200);
    QVERIFY(bytes.startsWith("BM"));
    const QImage shot = QImage::fromData(bytes);
    QCOMPARE(shot.size(), QSize(300, 200));
    QCOMPARE(shot.pixelColor(0, 0), QColor(10, 200, 30));
    QCOMPARE(shot.pixelColor(299, 199), QColor(10, 200, 30));
    // One pixel more on every side shows the window's white around it.
    const QImage wider = QImage::fromData(
        platform::captureWindowArea(&w, at.x() - 1, at.y() - 1, at.x() + 301, at.y() + 201));
    QCOMPARE(wider.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(wider.pixelColor(1, 1), QColor(10, 200, 30));
    QVERIFY(platform::captureWindowArea(&w, at.x(), at.y(), at.x(), at.y() + 5).isEmpty());
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
