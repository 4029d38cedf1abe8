// Automatic location: the search over candidate module counts on given hit
// patterns, and on real symbols shown in the frame, wherever the window lies
// and whatever covers it. Built twice: offscreen and on a real X server.
#include "pixel/geometry.h"
#include "pixel/globals.h"
#include "pixel/handlers.h"
#include "pixel/pixelwindow.h"
#include "pixelsupport.h"
#include "platform/heldwait.h"
#include "platform/text.h"
#include "testsupport.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QtTest>

#include <qrcodegen.hpp>

using namespace tessaron::pixel;
using pixeltest::PixelFixture;

namespace {

// The states of 编辑框1 and the frame as the search goes, recorded from its pauses.
struct SearchWatch : QObject {
    explicit SearchWatch(PixelWindow& w) : w_(w)
    {
        w.编辑框1->installEventFilter(this);
        tick_.setInterval(7);
        connect(&tick_, &QTimer::timeout, this, [this] {
            if (platform::inHeldWait())
                seen << Seen{w_.编辑框1->isEnabled(), w_.编辑框1->text(), w_.图片框1->size(), w_.画板1->isVisible(),
                             bool(verticalGridLines[1])};
        });
        tick_.start();
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::EnabledChange)
            enabledChanges << w_.编辑框1->isEnabled();
        return false;
    }
    struct Seen {
        bool enabled;
        QString text;
        QSize frame;
        bool boardShown;
        bool gridShown;
    };
    QList<Seen> seen;
    QList<bool> enabledChanges;  // one search: {false, true}
private:
    PixelWindow& w_;
    QTimer tick_;
};

QImage uniform(QColor c, int side = 200)
{
    QImage img(side, side, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

QList<int> range(int from, int to)
{
    QList<int> l;
    for (int t = from; t <= to; ++t)
        l << t;
    return l;
}

} // namespace

class TestLocate : public QObject {
    Q_OBJECT
private slots:
    void searchPatterns_data();
    void searchPatterns();
    void testPoints();
    void darkness_data();
    void darkness();
    void realSymbols_data();
    void realSymbols();
    void samplePictureByDoubleClick();
    void offScreenAndCovered();
    void whileSearching();
    void failure();
    void uniformFrames_data();
    void uniformFrames();
    void lightRingModule();
    void oneTickOneSearch();
    void tickDuringSearchWaits();
};

void TestLocate::searchPatterns_data()
{
    QTest::addColumn<QList<int>>("passing");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("hits");
    QTest::addColumn<int>("n");
    QTest::newRow("24-27") << range(24, 27) << true << 29 << 4 << 25;
    QTest::newRow("24-26") << range(24, 26) << true << 28 << 3 << 25;
    QTest::newRow("20, 22") << QList<int>{20, 22} << true << 22 << 2 << 19;
    QTest::newRow("13 alone") << QList<int>{13} << true << 15 << 1 << 13;
    // A run that reaches the last candidate ends there: its middle, as for any run.
    QTest::newRow("59-65") << range(59, 65) << true << 67 << 7 << 62;
    QTest::newRow("58-65 (61 modules, large)") << range(58, 65) << true << 67 << 8 << 61;
    QTest::newRow("58-64 (61 modules, small)") << range(58, 64) << true << 66 << 7 << 61;
    QTest::newRow("64, 65 failing") << QList<int>{64} << true << 66 << 1 << 64;
    QTest::newRow("65 alone") << QList<int>{65} << true << 67 << 1 << 65;
    QTest::newRow("all") << range(13, 65) << true << 67 << 53 << 39;
    QTest::newRow("second run ignored") << QList<int>{30, 31, 40, 41, 42} << true << 33 << 2 << 30;
    QTest::newRow("none") << QList<int>{} << false << 67 << 0 << 0;
}

void TestLocate::searchPatterns()
{
    QFETCH(QList<int>, passing);
    QFETCH(bool, found);
    QFETCH(int, end);
    QFETCH(int, hits);
    QFETCH(int, n);
    QList<int> tried;
    const LocateOutcome r = searchModuleCount([&](int t) {
        tried << t;
        return passing.contains(t);
    });
    QCOMPARE(r.found, found);
    QCOMPARE(r.endCandidate, end);
    QCOMPARE(r.hits, hits);
    if (found)
        QCOMPARE(r.moduleCount, n);
    QCOMPARE(tried, range(13, qMin(end, 65)));  // in order, none after the end, none beyond 65
}

void TestLocate::testPoints()
{
    const std::vector<QPoint> p = finderTestPoints(250);
    QCOMPARE(p.size(), size_t(84));
    const std::vector<QPoint> first(p.begin(), p.begin() + 12);
    const std::vector<QPoint> j1{{5, 5},   {5, 65},   {5, 5},   {65, 5},   {245, 5}, {245, 65},
                                 {185, 5}, {245, 5},  {5, 185}, {5, 245},  {5, 245}, {65, 245}};
    QCOMPARE(first, j1);
    QCOMPARE(p[12], QPoint(15, 5));
    QCOMPARE(p[83], QPoint(65, 185));  // j = 7: the bottom-left ring's right column, top end
}

void TestLocate::darkness_data()
{
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::addColumn<bool>("dark");
    QTest::newRow("black") << 0 << 0 << 0 << true;
    QTest::newRow("49 49 49") << 49 << 49 << 49 << true;
    QTest::newRow("red 50") << 50 << 0 << 0 << false;
    QTest::newRow("green 50") << 0 << 50 << 0 << false;
    QTest::newRow("blue 50") << 0 << 0 << 50 << false;
    QTest::newRow("white") << 255 << 255 << 255 << false;
}

void TestLocate::darkness()
{
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    QFETCH(bool, dark);
    // As a drawing board gives the colour back: 0x00BBGGRR, the high byte unread.
    DrawingBoard board;
    board.resize(4, 4);
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(QColor(r, g, b));
    board.setPicture(pixeltest::bmpBytes(img));
    const quint32 v = board.pixel(1, 1);
    QCOMPARE(v, quint32(r | g << 8 | b << 16));
    QCOMPARE(isDark(v, 50), dark);
    QCOMPARE(isDark(v | 0xFF000000u, 50), dark);
}

void TestLocate::realSymbols_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("moduleSize");
    // Enlarged and reduced in the frame.
    for (int v = 1; v <= 11; ++v)
        for (int moduleSize : {3, 13})
            QTest::addRow("version %d, %d pixels per module", v, moduleSize) << v << moduleSize;
}

void TestLocate::realSymbols()
{
    QFETCH(int, version);
    QFETCH(int, moduleSize);
    testsupport::MessageRecorder messages;
    PixelFixture f;
    QVERIFY(f.shownWith(pixeltest::croppedSymbol("located " + QByteArray::number(version), version, moduleSize)));
    AutoLocate(f.w);
    const int n = pixeltest::modulesOf(version);
    QCOMPARE(f.w.编辑框1->text(), QString::number(n));
    QVERIFY(f.w.编辑框1->isEnabled());
    QCOMPARE(f.w.图片框1->geometry(), QRect(20, 65, 10 * n, 10 * n));
    QVERIFY(f.w.画板1->isHidden());
    QVERIFY(verticalGridLines[n + 1] && !verticalGridLines[n + 2]);
    QCOMPARE(messages.calls.size(), size_t(0));
}

void TestLocate::samplePictureByDoubleClick()
{
    PixelFixture f;
    QVERIFY(pixeltest::showActive(f.w));
    f.w.编辑框1->setText(QStringLiteral("40"));
    QTest::mouseDClick(f.w.编辑框1, Qt::LeftButton);
    QCOMPARE(f.w.编辑框1->text(), QStringLiteral("25"));
}

void TestLocate::offScreenAndCovered()
{
    testsupport::MessageRecorder messages;
    PixelFixture f;
    QVERIFY(f.shownWith(pixeltest::croppedSymbol("beyond the edge", 7, 4)));
    // The frame reaches beyond the screen's bottom right corner.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    f.w.move(screen.right() - 400, screen.bottom() - 300);
    QTRY_COMPARE(f.w.pos(), QPoint(screen.right() - 400, screen.bottom() - 300));
    // And another window lies over the part that is on the screen.
    QWidget cover(nullptr, Qt::Window | Qt::FramelessWindowHint);
    cover.setAutoFillBackground(true);
    QPalette p = cover.palette();
    p.setColor(QPalette::Window, Qt::black);
    cover.setPalette(p);
    cover.setGeometry(f.w.x() + 10, f.w.y() + 40, 380, 250);
    cover.show();
    cover.raise();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    AutoLocate(f.w);
    QCOMPARE(f.w.编辑框1->text(), QString::number(pixeltest::modulesOf(7)));
    QCOMPARE(messages.calls.size(), size_t(0));
}

void TestLocate::whileSearching()
{
    PixelFixture f;
    QVERIFY(f.shownWith(pixeltest::croppedSymbol("watched", 2, 5)));
    SearchWatch watch(f.w);
    AutoLocate(f.w);
    QVERIFY(watch.seen.size() > 5);
    for (const SearchWatch::Seen& s : watch.seen) {
        QVERIFY(!s.enabled);
        QVERIFY(!s.gridShown);
        QCOMPARE(s.frame, QSize(10 * s.text.toInt(), 10 * s.text.toInt()));  // the candidate in the box
        QVERIFY(s.text.toInt() >= 13 && s.text.toInt() <= 29);
    }
    QCOMPARE(watch.enabledChanges, (QList<bool>{false, true}));
    QCOMPARE(f.w.编辑框1->text(), QStringLiteral("25"));
}

void TestLocate::failure()
{
    testsupport::MessageRecorder messages;
    PixelFixture f;
    QVERIFY(f.shownWith(pixeltest::bmpBytes(uniform(Qt::white))));
    AutoLocate(f.w);
    QCOMPARE(messages.calls.size(), size_t(1));
    QCOMPARE(messages.calls[0].text, QStringLiteral("自动寻位失败！图片可能不符合转换要求。"));
    QCOMPARE(messages.calls[0].flags, 0);
    QCOMPARE(messages.calls[0].title, QStringLiteral("提示"));
    QVERIFY(f.w.编辑框1->isEnabled());
    QCOMPARE(f.w.编辑框1->text(), QStringLiteral("65"));
    QCOMPARE(f.w.图片框1->geometry(), QRect(20, 65, 650, 650));
    QVERIFY(!verticalGridLines[1] && !horizontalGridLines[1]);
    QVERIFY(f.w.画板1->isVisible());
    QCOMPARE(f.w.画板1->size(), QSize(650, 650));
    QCOMPARE(f.w.画板1->pixel(600, 600), 0xFFFFFFu);  // the capture of candidate 65
    // A module count set by hand then hides the board and draws the grid again.
    QTest::keyClick(f.w.编辑框1, Qt::Key_Return);
    QVERIFY(f.w.画板1->isHidden());
    QVERIFY(verticalGridLines[66]);
}

void TestLocate::uniformFrames_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("result");  // empty: the failure message
    QTest::newRow("black: every candidate passes") << QColor(Qt::black) << "39";
    QTest::newRow("49 49 49 is dark") << QColor(49, 49, 49) << "39";
    QTest::newRow("red 50 is light") << QColor(50, 0, 0) << "";
}

void TestLocate::uniformFrames()
{
    QFETCH(QColor, colour);
    QFETCH(QString, result);
    testsupport::MessageRecorder messages;
    PixelFixture f;
    QVERIFY(f.shownWith(pixeltest::bmpBytes(uniform(colour))));
    AutoLocate(f.w);
    QCOMPARE(messages.calls.size(), size_t(result.isEmpty() ? 1 : 0));
    QCOMPARE(f.w.编辑框1->text(), result.isEmpty() ? QStringLiteral("65") : result);
}

void TestLocate::lightRingModule()
{
    // One light module in the left column of the bottom-left ring fails every
    // candidate whose test point falls on it: all those around the true count.
    testsupport::MessageRecorder messages;
    const qrcodegen::QrCode qr = testsupport::encodeSymbol("a light ring module", 1, 3);
    QImage img = testsupport::drawSymbol(qr, 6, 0);
    const int n = qr.getSize();
    QPainter(&img).fillRect(0, (n - 4) * 6, 6, 6, Qt::white);
    PixelFixture f;
    QVERIFY(f.shownWith(pixeltest::bmpBytes(img)));
    AutoLocate(f.w);
    QCOMPARE(messages.calls.size(), size_t(1));
}

void TestLocate::oneTickOneSearch()
{
    PixelFixture f;
    QVERIFY(f.shownWith(pixeltest::croppedSymbol("by the timer", 4, 4)));
    SearchWatch watch(f.w);
    f.w.时钟1->setInterval(200);
    QTRY_COMPARE_WITH_TIMEOUT(watch.enabledChanges, (QList<bool>{false, true}), 20000);
    QCOMPARE(f.w.时钟1->interval(), 0);  // stopped by its first tick: nothing more can come
    QVERIFY(!f.w.时钟1->isActive());
    QCOMPARE(f.w.编辑框1->text(), QString::number(pixeltest::modulesOf(4)));
}

void TestLocate::tickDuringSearchWaits()
{
    // A drop during the search's pauses changes the picture and starts the
    // timer; it ticks while the search still runs, but the tick reaches
    // OnLocateTimer only after this search, and its search runs on the new
    // picture, not inside this one.
    PixelFixture f;
    QVERIFY(f.shownWith(pixeltest::croppedSymbol("first", 1, 4)));
    SearchWatch watch(f.w);
    QTimer::singleShot(120, &f.w, [&f] {
        f.w.图片框1->setPicture(pixeltest::croppedSymbol("second", 3, 4));
        f.w.时钟1->setInterval(1);
    });
    AutoLocate(f.w);
    QCOMPARE(f.w.时钟1->interval(), 1);  // its tick is held until the search has ended
    QTRY_COMPARE_WITH_TIMEOUT(watch.enabledChanges, (QList<bool>{false, true, false, true}), 20000);
    QCOMPARE(f.w.时钟1->interval(), 0);  // one tick, one search
    QCOMPARE(f.w.编辑框1->text(), QString::number(pixeltest::modulesOf(3)));
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", TESSARON_TEST_QPA);
    QApplication app(argc, argv);
    TestLocate t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_locate.moc"
