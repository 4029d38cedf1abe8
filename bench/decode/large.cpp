// One large photo-like picture (JPEG) through the decode library, timed beside
// zbarimg and ZXingReader on the same file.
// Usage: bench_decode_large [width = 4240] [height = 3000] [runs = 5]
#include "photo.h"

#include "components/quelt/exports.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Sorts its own copy, so the caller's order stays. For an even count it returns the upper middle
// value: 10 and 20 give 20. The list must not be empty.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Wall time of one run of a peer program, in ms; ok when its output holds data.
double timePeer(const QString& program, const QStringList& args, const QByteArray& data, bool& ok)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(program, args);
    // Waits two minutes at most. A program that cannot be started prints nothing, so ok becomes
    // false while the time returned is merely that of the failed start.
    p.waitForFinished(120000);
    const double ms = t.nsecsElapsed() / 1e6;
    // Looking for the data within the output allows for whatever else a peer prints around it.
    ok = p.readAllStandardOutput().contains(data);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int width = argc > 1 ? atoi(argv[1]) : 4240;
    const int height = argc > 2 ? atoi(argv[2]) : 3000;
    const int runs = argc > 3 ? std::max(1, atoi(argv[3])) : 5;

    QTemporaryDir temp;
    const QString file = temp.filePath(QStringLiteral("large.jpg"));
    const QByteArray data = "https://tessaron.example/large-photo";
    // The fixed seed makes the picture the same on every call with the same size.
    std::mt19937 rng(12);
    bench::photo(data, bench::Scene::Printed, QSize(width, height), 0.05, rng).save(file, "jpg", 90);
    std::printf("picture %d x %d (%.1f MP), JPEG %lld bytes, symbol about 5%% of the width\n", width, height,
                width * double(height) / 1e6, QFile(file).size());

    const QByteArray path = QFile::encodeName(file);
    std::vector<double> ours, zbar, zx;
    bool oursOk = true, zbarOk = true, zxOk = true;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        // Runs inside this process, so unlike the peers' figures this time includes no program
        // start.
        const int n = DecodePictureFile(path.constData());
        // Recorded before the string is fetched and compared, so the checks below are not timed.
        ours.push_back(t.nsecsElapsed() / 1e6);
        char* s = n > 0 ? GetDecodeDataString(0) : nullptr;
        // One run without the exact data keeps the flag false for the rest, and the summary then
        // says "NOT decoded".
        oursOk = oursOk && s && QByteArray(s) == data;
        FreeDecodeDataString(s);
        // Releases the library's results in every round, so they do not pile up over the runs.
        FreeAllocateMemory();
        bool ok = false;
        zbar.push_back(timePeer(QStringLiteral("zbarimg"),
                                {QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("--nodbus"), file},
                                data, ok));
        zbarOk = zbarOk && ok;
        zx.push_back(timePeer(QStringLiteral("ZXingReader"),
                              {QStringLiteral("-format"), QStringLiteral("QRCode"), QStringLiteral("-bytes"), file},
                              data, ok));
        zxOk = zxOk && ok;
    }
    const double q = median(ours), z = median(zbar), x = median(zx);
    std::printf("median of %d runs (file read, picture load and decode):\n", runs);
    std::printf("  quelt        %8.1f ms  %s\n", q, oursOk ? "decoded" : "NOT decoded");
    std::printf("  zbarimg      %8.1f ms  %s   quelt/zbarimg = %.2f\n", z, zbarOk ? "decoded" : "NOT decoded", q / z);
    std::printf("  ZXingReader  %8.1f ms  %s   quelt/ZXingReader = %.2f\n", x, zxOk ? "decoded" : "NOT decoded",
                q / x);

    // The same size with a symbol too small to read: every pass runs and fails.
    const QString none = temp.filePath(QStringLiteral("unreadable.jpg"));
    // At the default width the symbol is about 34 pixels wide (4240 x 0.008), against 212 in the
    // first picture. The generator carries on from its earlier state.
    bench::photo(data, bench::Scene::Printed, QSize(width, height), 0.008, rng).save(none, "jpg", 90);
    const QByteArray nonePath = QFile::encodeName(none);
    std::vector<double> fail;
    // Three runs at most, however many were asked for.
    for (int i = 0; i < std::min(runs, 3); ++i) {
        QElapsedTimer t;
        t.start();
        const int n = DecodePictureFile(nonePath.constData());
        fail.push_back(t.nsecsElapsed() / 1e6);
        FreeAllocateMemory();
        if (n != 0)
            std::printf("  (unexpected: %d symbols in the unreadable picture)\n", n);
    }
    // Filled by timePeer but not looked at, since no data is expected from this picture. zbarimg
    // is timed once here, while the library's figure is a median.
    bool ok = false;
    const double zbarFail = timePeer(QStringLiteral("zbarimg"),
                                     {QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("--nodbus"), none},
                                     data, ok);
    std::printf("nothing readable, every pass tried:\n  quelt        %8.1f ms\n  zbarimg      %8.1f ms\n",
                median(fail), zbarFail);
    // Only this library's reads decide the exit status; a peer that is not installed or reads
    // nothing does not make the benchmark fail.
    return oursOk ? 0 : 1;
}
