// The reader's passes: each finds a clean symbol with corners in the original
// picture's pixels, and the pass chain reaches pictures the first pass misses.
#include "components/quelt/reader.h"
#include "photo.h"
#include "testsupport.h"

#include <QPainter>
#include <qrcodegen.hpp>
#include <QtTest>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <sys/resource.h>
#include <unistd.h>

using namespace testsupport;

Q_DECLARE_METATYPE(quelt::Pass)
Q_DECLARE_METATYPE(bench::Scene)

namespace {

// The symbol turned by 30 degrees on white, with its corners' expected places.
QImage turnedSymbol(const QByteArray& data, std::array<QPointF, 4>& corners)
{
    const int m = 4, q = 4;
    const auto qr = encodeSymbol(data, 1, 3);
    const double a = q * m, b = (q + qr.getSize()) * m;
    QTransform t;
    const QImage out = turnedOnWhite(drawSymbol(qr, m, q), 30, t);
    corners = {t.map(QPointF(a, a)), t.map(QPointF(b, a)), t.map(QPointF(b, b)), t.map(QPointF(a, b))};
    return out;
}

// Grey levels squeezed into dark..light, with a little sensor noise.
QImage levels(const QImage& gray, int dark, int light, int noise)
{
    QImage out = gray.copy();
    quint32 seed = 1;
    for (int y = 0; y < out.height(); ++y) {
        uchar* line = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int n = noise ? int(seed >> 24) % (2 * noise + 1) - noise : 0;
            line[x] = uchar(std::clamp(dark + (light - dark) * line[x] / 255 + n, 0, 255));
        }
    }
    return out;
}

// Picture index of a scene's set, saved as the bench keeps it; data is its symbol's.
bool benchPicture(bench::Scene scene, int index, const QString& file, QByteArray& data)
{
    bench::SceneSet set(scene);
    QImage picture;
    for (int i = 0; i <= index; ++i)
        picture = set.next(data);
    return picture.save(file, "jpg", 95);
}

} // namespace

class TestPasses : public QObject {
    Q_OBJECT
private slots:
    void everyPassFindsCleanSymbol_data();
    void everyPassFindsCleanSymbol();
    void chainReachesWhatPlainMisses_data();
    void chainReachesWhatPlainMisses();
    void chainKeepsEarlierReads_data();
    void chainKeepsEarlierReads();
    void mirroredPhotoReadByMirroredPass_data();
    void mirroredPhotoReadByMirroredPass();
    void nothingFound();
    void thinStripFindsNothing_data();
    void thinStripFindsNothing();
    void passWithoutMemoryThrows_data();
    void passWithoutMemoryThrows();
};

void TestPasses::everyPassFindsCleanSymbol_data()
{
    QTest::addColumn<quelt::Pass>("pass");
    QTest::addColumn<bool>("large");
    for (quelt::Pass p : quelt::AllPasses)
        QTest::newRow(quelt::passName(p)) << p << false;
    // Large pictures take other roads through some passes.
    for (quelt::Pass p : {quelt::Pass::Plain, quelt::Pass::Rotated, quelt::Pass::Sharpened})
        QTest::addRow("%s, 5 MP", quelt::passName(p)) << p << true;
}

void TestPasses::everyPassFindsCleanSymbol()
{
    QFETCH(quelt::Pass, pass);
    QFETCH(bool, large);
    std::array<QPointF, 4> corners;
    QImage gray = quelt::toGray(turnedSymbol("every pass", corners));
    if (large) {
        const QPoint at(1500, 900);
        QImage canvas(2600, 2000, QImage::Format_Grayscale8);
        canvas.fill(255);
        QPainter(&canvas).drawImage(at, gray);
        gray = canvas;
        for (QPointF& c : corners)
            c += at;
    }
    if (pass == quelt::Pass::Inverted)
        gray.invertPixels();
    const std::vector<quelt::Symbol> symbols = quelt::decodePass(gray, pass);
    QCOMPARE(symbols.size(), size_t(1));
    const quelt::Symbol& s = symbols[0];
    QCOMPARE(QByteArray::fromStdString(s.data), QByteArray("every pass"));
    QCOMPARE(s.version, 3);
    QCOMPARE(s.level, 1);
    for (int i = 0; i < 4; ++i)
        QVERIFY2(std::abs(s.corners[2 * i] - corners[i].x()) <= 6 && std::abs(s.corners[2 * i + 1] - corners[i].y()) <= 6,
                 qPrintable(QStringLiteral("point %1 at (%2, %3), expected (%4, %5)")
                                .arg(i).arg(s.corners[2 * i]).arg(s.corners[2 * i + 1])
                                .arg(corners[i].x()).arg(corners[i].y())));
}

void TestPasses::chainReachesWhatPlainMisses_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("light on dark") << "inverted";
    QTest::newRow("under-exposed") << "dim";
    QTest::newRow("tiny modules") << "small";
}

void TestPasses::chainReachesWhatPlainMisses()
{
    QFETCH(QString, kind);
    QImage gray;
    if (kind == "inverted") {
        gray = quelt::toGray(symbolImage("chain", 1, 2, 5));
        gray.invertPixels();
    } else if (kind == "dim") {
        gray = levels(quelt::toGray(symbolImage("chain", 1, 2, 5)), 3, 12, 3);
    } else {
        const QImage big = quelt::toGray(symbolImage("chain", 1, 5, 8));
        gray = big.scaled(big.size() * 0.16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QVERIFY(quelt::decodePass(gray, quelt::Pass::Plain).empty());
    quelt::Pass by = quelt::Pass::Plain;
    const std::vector<quelt::Symbol> symbols = quelt::decodeImage(gray, &by);
    QCOMPARE(symbols.size(), size_t(1));
    QCOMPARE(QByteArray::fromStdString(symbols[0].data), QByteArray("chain"));
    QVERIFY(by != quelt::Pass::Plain);
}

void TestPasses::chainKeepsEarlierReads_data()
{
    // Pictures of the benches' real-world set that the chain read before the
    // mirrored, enlarged and bounded passes, with what it read then.
    QTest::addColumn<bench::Scene>("scene");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("version");
    QTest::addColumn<QList<int>>("corners");
    QTest::newRow("tiny 0") << bench::Scene::Tiny << 0 << 1 << 1 << QList<int>{7, 5, 40, 6, 38, 40, 5, 39};
    QTest::newRow("tiny 3") << bench::Scene::Tiny << 3 << 1 << 1 << QList<int>{6, 4, 35, 6, 32, 34, 4, 33};
    QTest::newRow("phone 0") << bench::Scene::Phone << 0 << 1 << 4 << QList<int>{69, 224, 14, 106, 125, 48, 191, 165};
    QTest::newRow("phone 2") << bench::Scene::Phone << 2 << 1 << 3 << QList<int>{8, 137, 71, 33, 187, 93, 119, 200};
    QTest::newRow("mirrored 0") << bench::Scene::Mirrored << 0 << 1 << 4
                                << QList<int>{910, 711, 736, 716, 723, 532, 910, 530};
    QTest::newRow("glare 1") << bench::Scene::Glare << 1 << 1 << 3 << QList<int>{551, 247, 771, 553, 466, 764, 240, 461};
}

void TestPasses::chainKeepsEarlierReads()
{
    QFETCH(bench::Scene, scene);
    QFETCH(int, index);
    QFETCH(int, level);
    QFETCH(int, version);
    QFETCH(QList<int>, corners);
    QByteArray data;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("picture.jpg"));
    QVERIFY(benchPicture(scene, index, file, data));
    std::vector<quelt::Symbol> symbols;
    QCOMPARE(quelt::decodeFile(file, symbols), 1);
    const quelt::Symbol& s = symbols[0];
    QCOMPARE(QByteArray::fromStdString(s.data), data);
    QCOMPARE(s.level, level);
    QCOMPARE(s.version, version);
    for (int i = 0; i < 8; ++i)
        QVERIFY2(std::abs(s.corners[i] - corners[i]) <= 2,
                 qPrintable(QStringLiteral("corner value %1 is %2, was %3").arg(i).arg(s.corners[i]).arg(corners[i])));
}

void TestPasses::mirroredPhotoReadByMirroredPass_data()
{
    // Photos of mirrored prints that ZXing's own reading of mirrored symbols misses.
    QTest::addColumn<int>("index");
    QTest::newRow("mirrored 2") << 2;
    QTest::newRow("mirrored 5") << 5;
}

void TestPasses::mirroredPhotoReadByMirroredPass()
{
    QFETCH(int, index);
    QByteArray data;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("picture.jpg"));
    QVERIFY(benchPicture(bench::Scene::Mirrored, index, file, data));
    const QImage gray = quelt::toGray(QImage(file));
    QVERIFY(quelt::decodePass(gray, quelt::Pass::Plain).empty());
    quelt::Pass by = quelt::Pass::Plain;
    const std::vector<quelt::Symbol> symbols = quelt::decodeImage(gray, &by);
    QCOMPARE(symbols.size(), size_t(1));
    QCOMPARE(QByteArray::fromStdString(symbols[0].data), data);
    QCOMPARE(by, quelt::Pass::Mirrored);
}

void TestPasses::nothingFound()
{
    QImage noise(400, 300, QImage::Format_Grayscale8);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.scanLine(y)[x] = uchar((x * 7919 + y * 104729) % 251);
    QVERIFY(quelt::decodeImage(noise).empty());
}

void TestPasses::thinStripFindsNothing_data()
{
    QTest::addColumn<QSize>("size");
    // Large, but too thin for the half-size copy that large pictures are turned at.
    QTest::newRow("wide") << QSize(200000, 30);
    QTest::newRow("tall") << QSize(30, 200000);
}

void TestPasses::thinStripFindsNothing()
{
    QFETCH(QSize, size);
    QImage strip(size, QImage::Format_Grayscale8);
    strip.fill(255);
    bool shortage = false;
    try {
        QVERIFY(quelt::decodeImage(strip).empty());
    } catch (const std::bad_alloc&) {
        shortage = true;
    }
    QVERIFY2(!shortage, "a blank strip was reported as a memory shortage");
}

void TestPasses::passWithoutMemoryThrows_data()
{
    QTest::addColumn<quelt::Pass>("pass");
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("roomMiB");
    for (quelt::Pass p : {quelt::Pass::Inverted, quelt::Pass::Stretched, quelt::Pass::Blurred, quelt::Pass::Sharpened,
                          quelt::Pass::Rotated}) {
        // Read whole: no room for one more copy of the picture.
        QTest::addRow("%s, read whole", quelt::passName(p)) << p << 1200 << 1;
        // Large: room for the reduced copy the pass reads, not for the pass's own.
        QTest::addRow("%s, reduced", quelt::passName(p)) << p << 5000 << 2;
    }
    // Only small pictures are enlarged: less room, so that even their copy fails.
    QTest::newRow("double") << quelt::Pass::Double << 700 << 1;
}

void TestPasses::passWithoutMemoryThrows()
{
    // A fresh process (no threads, no freed heap) is given no room for one more
    // copy of the picture: the pass reports the shortage instead of writing
    // through the null lines of a picture that could not be made.
    QFETCH(quelt::Pass, pass);
    QFETCH(int, side);
    QFETCH(int, roomMiB);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--pass-short-of-memory"), QString::number(int(pass)), QString::number(side),
                 QString::number(roomMiB)});
    QVERIFY(child.waitForFinished(120000));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit, "the pass crashed");
    QCOMPARE(child.exitCode(), 0);
}

namespace {

// 0: the pass threw bad_alloc; 1: it found room after all; 3: no limit could be set.
int passShortOfMemory(quelt::Pass pass, int side, int roomMiB)
{
    // A ramp of grey levels, so that even the contrast stretch has work to do.
    QImage gray(side, side, QImage::Format_Grayscale8);
    for (int y = 0; y < side; ++y)
        std::memset(gray.scanLine(y), y % 256, size_t(side));
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t room = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + rlim_t(roomMiB) * 1024 * 1024;
    const rlimit limit{room, room};
    if (pages <= 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)
        return 3;
    try {
        quelt::decodePass(gray, pass);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--pass-short-of-memory") == 0)
        return passShortOfMemory(quelt::Pass(std::atoi(argv[2])), std::atoi(argv[3]), std::atoi(argv[4]));
    QCoreApplication app(argc, argv);
    TestPasses test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_passes.moc"
