// Decode rate of every reader pass on photo-like picture sets, and of the
// library's pass chain, beside ZXingReader and zbarimg on the same files.
// Usage: bench_decode_passes [pictures per set = 30] [folder to keep the pictures] [sets, e.g. dim,small]
#include "photo.h"

#include "components/quelt/reader.h"
#include "platform/image.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace bench;

namespace {

QByteArray randomData(std::mt19937& rng)
{
    static const char chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const int n = std::uniform_int_distribution<int>(10, 60)(rng);
    QByteArray d = "https://v.example/";
    for (int i = 0; i < n; ++i)
        d += chars[std::uniform_int_distribution<int>(0, 61)(rng)];
    return d;
}

bool found(const std::vector<quelt::Symbol>& symbols, const QByteArray& data)
{
    for (const auto& s : symbols)
        if (QByteArray::fromStdString(s.data) == data)
            return true;
    return false;
}

bool peer(const QString& program, const QStringList& args, const QByteArray& expect)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return false;
    return p.readAllStandardOutput().split('\n').contains(expect);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int perSet = argc > 1 ? std::max(1, atoi(argv[1])) : 30;
    QTemporaryDir temp;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temp.path();

    constexpr int passCount = int(std::size(quelt::AllPasses));
    std::printf("%-9s %4s", "set", "n");
    for (quelt::Pass p : quelt::AllPasses)
        std::printf(" %6.6s", quelt::passName(p));
    std::printf(" | %6s %6s %8s | %6s %6s\n", "chain", "first", "ms/pic", "ZXRdr", "zbar");

    std::vector<int> totalOnly(passCount, 0), totalFirst(passCount, 0);
    std::vector<double> passMs(passCount, 0);
    int total = 0, totalChain = 0, totalPlain = 0, totalZx = 0, totalZbar = 0;
    double totalChainMs = 0;
    const QStringList only = argc > 3 ? QString::fromLocal8Bit(argv[3]).split(u',') : QStringList();
    for (Scene scene : AllScenes) {
        if (!only.isEmpty() && !only.contains(QLatin1String(sceneName(scene))))
            continue;
        std::mt19937 rng(20261231u + unsigned(scene));  // the same set whatever else runs
        std::vector<int> hits(passCount, 0);
        int chain = 0, first = 0, zx = 0, zbar = 0;
        double chainMs = 0;
        for (int i = 0; i < perSet; ++i) {
            const QByteArray data = randomData(rng);
            const double fraction = std::uniform_real_distribution<double>(0.15, 0.45)(rng);
            const QImage picture = photo(data, scene, QSize(1280, 960), fraction, rng);
            const QString file = QStringLiteral("%1/%2-%3.jpg").arg(folder, sceneName(scene)).arg(i);
            picture.save(file, "jpg", 95);
            const QImage gray = quelt::toGray(platform::readImage(file));
            int firstPass = -1, passesFinding = 0, lastFinding = -1;
            for (int k = 0; k < passCount; ++k) {
                QElapsedTimer t;
                t.start();
                const bool ok = found(quelt::decodePass(gray, quelt::AllPasses[k]), data);
                passMs[size_t(k)] += t.nsecsElapsed() / 1e6;
                hits[size_t(k)] += ok;
                if (ok && firstPass < 0)
                    firstPass = k;
                if (ok) {
                    ++passesFinding;
                    lastFinding = k;
                }
            }
            if (firstPass >= 0)
                ++totalFirst[size_t(firstPass)];
            if (passesFinding == 1)
                ++totalOnly[size_t(lastFinding)];
            QElapsedTimer t;
            t.start();
            const bool ok = found(quelt::decodeImage(gray), data);
            chainMs += t.nsecsElapsed() / 1e6;
            chain += ok;
            zx += peer(QStringLiteral("ZXingReader"), {QStringLiteral("-format"), QStringLiteral("QRCode"),
                                                       QStringLiteral("-1"), QStringLiteral("-escape"), file},
                       file.toUtf8() + " QRCode \"" + data + "\"");
            zbar += peer(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"),
                                                     QStringLiteral("--nodbus"), file},
                         data);
        }
        first = hits[0];
        std::printf("%-9s %4d", sceneName(scene), perSet);
        for (int h : hits)
            std::printf(" %5.0f%%", 100.0 * h / perSet);
        std::printf(" | %5.0f%% %5.0f%% %8.1f | %5.0f%% %5.0f%%\n", 100.0 * chain / perSet, 100.0 * first / perSet,
                    chainMs / perSet, 100.0 * zx / perSet, 100.0 * zbar / perSet);
        std::fflush(stdout);
        total += perSet;
        totalChain += chain;
        totalPlain += first;
        totalZx += zx;
        totalZbar += zbar;
        totalChainMs += chainMs;
    }
    std::printf("\nall %d pictures: chain %.1f%%, plain pass %.1f%%, ZXingReader %.1f%%, zbarimg %.1f%%, "
                "chain %.1f ms per picture\n",
                total, 100.0 * totalChain / total, 100.0 * totalPlain / total, 100.0 * totalZx / total,
                100.0 * totalZbar / total, totalChainMs / total);
    std::printf("%-17s %14s %13s %9s\n", "pass", "first found by", "only found by", "mean cost");
    for (int k = 0; k < passCount; ++k)
        std::printf("%-17s %14d %13d %6.1f ms\n", quelt::passName(quelt::AllPasses[k]), totalFirst[size_t(k)],
                    totalOnly[size_t(k)], passMs[size_t(k)] / total);
    return 0;
}
