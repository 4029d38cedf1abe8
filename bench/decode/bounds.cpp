// What the library costs on pictures with nothing readable and on the odd
// pictures that fuzzing found: wall time and peak memory of a process that
// decodes the file once, beside ZXingReader (default options) on the same file.
// Usage: bench_decode_bounds [runs = 3]
//        bench_decode_bounds --decode FILE   (the child: one DecodePictureFile)
#include "photo.h"

#include "components/quelt/exports.h"
#include "testsupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace {

// The outcome of one child process, or the summary that median() makes of several.
struct Run {
    double ms = 0;
    long peakMiB = 0;
    // 0 for success, otherwise the exit status negated. The child exits with -n for a negative
    // decode result n, so a result of -3 becomes exit status 3 and shows here as -3 again. -1000
    // means the spawn failed, 1000 that /usr/bin/time itself did not exit normally.
    int status = 0;
};

// Runs a program to its end through /usr/bin/time: wall time, and the peak
// resident memory of the program alone (a child spawned from this large
// process would inherit its high-water mark).
Run run(const std::vector<QByteArray>& args, const QString& report)
{
    // The measurement goes to a file with -o because the child's standard error is discarded
    // below.
    std::vector<QByteArray> full{"/usr/bin/time", "-f", "%M", "-o", QFile::encodeName(report)};
    full.insert(full.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the byte arrays of full, which must stay unchanged until the spawn
    // has returned.
    for (const QByteArray& a : full)
        argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    // Discards both output streams, so that what the programs print does not get into the result
    // table.
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    QElapsedTimer t;
    t.start();
    pid_t pid = -1;
    Run r;
    // posix_spawn does not search PATH, hence the full path in argv[0]. It returns the error
    // number instead of setting errno.
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
        r.status = -1000;
        return r;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The time includes the start of /usr/bin/time and of the program, for both readers alike.
    r.ms = t.nsecsElapsed() / 1e6;
    // time passes the program's exit status on, or 128 + its signal.
    r.status = WIFEXITED(status) ? -WEXITSTATUS(status) : 1000;
    // After a failing exit status, time writes a message line ahead of the figure, so only the
    // last line counts. Trimming removes the final newline, which would otherwise leave an empty
    // last line. The figure is in KiB: 20480 gives 20 MiB.
    const QList<QByteArray> lines = testsupport::fileBytes(report).trimmed().split('\n');
    r.peakMiB = lines.last().toLong() / 1024;
    return r;
}

// Takes time and status from the middle run but the peak from the worst one. With an even count
// the slower of the two middle runs is taken: of 4 runs, index 2. The list must not be empty.
Run median(std::vector<Run> runs)
{
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.ms < b.ms; });
    Run m = runs[runs.size() / 2];
    for (const Run& r : runs)
        m.peakMiB = std::max(m.peakMiB, r.peakMiB);
    return m;
}

// 24-bit BMP of noise, about the given number of bytes.
QByteArray noiseBmp(qint64 bytes)
{
    // For 100,000,000 bytes the side is 5773 pixels. A row of 17319 bytes is padded to 17320, a
    // multiple of 4 as BMP requires, and the file comes to 99,988,414 bytes.
    const int w = int(std::sqrt(bytes / 3.0)), h = w;
    const int row = (w * 3 + 3) / 4 * 4;
    QByteArray b(54 + qint64(row) * h, '\0');
    // Writes a 32-bit value lowest byte first, the order BMP uses, whatever the byte order of the
    // machine.
    auto le = [&](int at, quint32 v) { for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i)); };
    b[0] = 'B';
    b[1] = 'M';
    le(2, quint32(b.size()));
    // The pixels start after the 14-byte file header and the 40-byte info header.
    le(10, 54);
    le(14, 40);
    le(18, quint32(w));
    le(22, quint32(h));
    b[26] = 1;
    b[28] = 24;
    QRandomGenerator rng(7);
    // Starts at 56, not 54, to keep the 32-bit writes aligned; the first two pixel bytes stay
    // zero. The fixed seed gives the same picture in every run.
    rng.fillRange(reinterpret_cast<quint32*>(b.data() + 56), (b.size() - 56) / 4);
    return b;
}

// An 8-bit run-length BMP of the given size whose data ends at once.
QByteArray emptyRleBmp(int w, int h)
{
    // Headers, two palette entries of 4 bytes and two data bytes: 64 bytes in all, whatever size
    // the header claims.
    QByteArray b(54 + 8 + 2, '\0');
    auto le = [&](int at, quint32 v) { for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i)); };
    b[0] = 'B';
    b[1] = 'M';
    le(2, quint32(b.size()));
    le(10, 54 + 8);
    le(14, 40);
    le(18, quint32(w));
    le(22, quint32(h));
    b[26] = 1;
    b[28] = 8;
    le(30, 1);  // BI_RLE8
    // Two colours in use; without this count, a reader would expect a full palette of 256 entries.
    le(46, 2);
    b[58] = b[59] = b[60] = char(0xFF);  // palette: black, white
    b[63] = 1;  // end of bitmap
    return b;
}

} // namespace

int main(int argc, char** argv)
{
    // Child mode comes first, so the measured process builds no pictures and starts no GUI
    // application.
    if (argc == 3 && std::strcmp(argv[1], "--decode") == 0) {
        QCoreApplication app(argc, argv);  // as in the programs: Qt's image plugins found
        const int n = DecodePictureFile(argv[2]);
        FreeAllocateMemory();
        // A count of symbols is reported as 0 too; only errors reach the parent.
        return n < 0 ? -n : 0;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // atoi gives 0 for text that is no number, which becomes one run.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QTemporaryDir temp;
    auto put = [&](const QString& name, const QByteArray& bytes) {
        const QString f = temp.filePath(name);
        testsupport::writeFileBytes(f, bytes);
        return f;
    };
    struct Case {
        const char* what;
        QString file;
    };
    std::vector<Case> cases;
    {
        std::mt19937 rng(12);
        const QString f = temp.filePath(QStringLiteral("unreadable-12mp.jpg"));
        bench::photo("https://tessaron.example/too-small", bench::Scene::Printed, QSize(4240, 3000), 0.008, rng)
            .save(f, "jpg", 90);
        cases.push_back({"12.7 MP photo, symbol too small", f});
        QImage noise(4000, 3000, QImage::Format_Grayscale8);
        QRandomGenerator gen(3);
        // A row of 4000 one-byte pixels is exactly 1000 random words, so no pixel is left unset.
        for (int y = 0; y < noise.height(); ++y)
            gen.fillRange(reinterpret_cast<quint32*>(noise.scanLine(y)), noise.width() / 4);
        const QString n = temp.filePath(QStringLiteral("noise-12mp.jpg"));
        noise.save(n, "jpg", 90);
        cases.push_back({"12 MP noise JPEG", n});
        // A scanned page: flat paper, where contrast-raising passes see mostly noise.
        QImage page(4000, 3000, QImage::Format_RGB32);
        page.fill(QColor(235, 232, 225));
        {
            QPainter p(&page);
            QFont font;
            font.setPixelSize(38);
            p.setFont(font);
            p.setPen(QColor(30, 30, 30));
            const QString words = QStringLiteral("the quiet zone of a symbol holds no module and the finder patterns ");
            // Each line starts one character further into the sentence, so neighbouring lines
            // differ. The 67 characters repeated three times make 201, enough for 150 from the
            // furthest start, 19.
            for (int y = 120; y < 2900; y += 56)
                p.drawText(150, y, words.repeated(3).mid((y / 56) % 20, 150));
        }
        const QString d = temp.filePath(QStringLiteral("page-12mp.jpg"));
        page.save(d, "jpg", 90);
        cases.push_back({"12 MP page of text", d});
    }
    cases.push_back({"100 MB noise BMP", put(QStringLiteral("noise.bmp"), noiseBmp(100'000'000))});
    cases.push_back({"GIF 65535 x 40", put(QStringLiteral("strip.gif"), testsupport::sparseGif(65535, 40))});
    {
        QImage strip(65500, 60, QImage::Format_RGB32);
        strip.fill(Qt::white);
        cases.push_back({"JPEG 65500 x 60", put(QStringLiteral("strip.jpg"), testsupport::encodedImage(strip, "jpg"))});
    }
    cases.push_back({"GIF 119 x 32819", put(QStringLiteral("tall.gif"), testsupport::sparseGif(119, 32819))});
    cases.push_back({"GIF 65513 x 2025", put(QStringLiteral("wide.gif"), testsupport::sparseGif(65513, 2025))});
    cases.push_back({"JPEG claiming 65330 x 53", put(QStringLiteral("claim-strip.jpg"), testsupport::jpegClaiming(65330, 53))});
    cases.push_back({"JPEG claiming 10000 x 10000", put(QStringLiteral("claim.jpg"), testsupport::jpegClaiming(10000, 10000))});
    {
        QImage white(10000, 10000, QImage::Format_Grayscale8);
        white.fill(255);
        cases.push_back({"JPEG 10000 x 10000, blank", put(QStringLiteral("blank.jpg"), testsupport::encodedImage(white, "jpg"))});
    }
    // A 64-byte file that claims 121 million pixels; the next one claims 1.6 billion.
    cases.push_back({"BMP RLE 11000 x 11000", put(QStringLiteral("rle.bmp"), emptyRleBmp(11000, 11000))});
    cases.push_back({"BMP header 40000 x 40000", put(QStringLiteral("huge.bmp"), emptyRleBmp(40000, 40000))});
    // A device that gives zero bytes without end, so reading until end of file would not finish.
    cases.push_back({"/dev/zero", QStringLiteral("/dev/zero")});

    // The benchmark starts its own executable again with --decode for each measured run.
    const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
    std::printf("median of %d runs, each a fresh process (start, read, decode); peak = largest resident memory;\n"
                "ratio = median of quelt's time over ZXingReader's in runs paired back to back\n"
                "(bounds: 1.5 for the 12 MP pictures, 3 s for every one)\n", runs);
    std::printf("%-32s %10s %6s %9s %9s | %12s %9s | %6s\n", "picture", "file bytes", "result", "quelt ms", "peak MiB",
                "ZXingRdr ms", "peak MiB", "ratio");
    for (const Case& c : cases) {
        const QByteArray file = QFile::encodeName(c.file);
        const bool peer = c.file != QLatin1String("/dev/zero");
        // Every run overwrites this one file; run() reads it before the next run begins.
        const QString report = temp.filePath(QStringLiteral("time.txt"));
        std::vector<Run> ours, zx;
        std::vector<double> ratios;
        // Paired runs, each pair under the same load of the machine; which of
        // the two goes first alternates.
        for (int i = 0; i < runs; ++i) {
            // Odd rounds start with ZXingReader, even rounds with this library, so neither gains
            // each time from a file the other has just read.
            if (peer && i % 2)
                zx.push_back(run({"/usr/bin/ZXingReader", file}, report));
            ours.push_back(run({self, "--decode", file}, report));
            if (peer && i % 2 == 0)
                zx.push_back(run({"/usr/bin/ZXingReader", file}, report));
            if (peer)
                ratios.push_back(ours.back().ms / zx.back().ms);
        }
        const Run q = median(ours);
        std::printf("%-32s %10lld %6d %9.0f %9ld |", c.what, peer ? QFile(c.file).size() : -1LL, q.status, q.ms,
                    q.peakMiB);
        if (peer) {
            const Run z = median(zx);
            // The median of the paired ratios, which can differ from the ratio of the two medians
            // printed beside it.
            std::sort(ratios.begin(), ratios.end());
            std::printf(" %12.0f %9ld | %6.2f\n", z.ms, z.peakMiB, ratios[ratios.size() / 2]);
        } else {
            std::printf(" %12s %9s | %6s\n", "-", "-", "-");
        }
        // Shows each row as soon as its picture is done, even when the output goes to a pipe.
        std::fflush(stdout);
    }
    return 0;
}
