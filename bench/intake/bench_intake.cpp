// Times OpenPicture end to end (load, working copy, decode, crop, render,
// re-decode) on a 12-megapixel phone JPEG and on a 100 MB BMP, and reports
// the peak memory of the process that ran it (getrusage ru_maxrss); then on
// each of the bad pictures of the intake test, which must end in their message
// within 5 s.
//
// bench_intake                 makes all pictures and runs each in a fresh process
// bench_intake make JPEG BMP   makes the two large pictures
// bench_intake run FILE        runs one picture (the figures of that process alone)
// bench_intake bad FILE        runs one bad picture
#include "app/handlers.h"
#include "appsupport.h"
#include "app/intake/intake.h"
#include "app/startup/globals.h"
#include "app/ui/mainwindow.h"
#include "decode/quelt.h"
#include "phonephoto.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/misc.h"
#include "platform/paths.h"
#include "testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

using namespace tessaron;

namespace {

const QByteArray Data = "https://tessaron.example/bench/intake?size=large";

double peakMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

QImage photoOf(const QSize& size, quint32 seed)
{
    return testphoto::phonePhoto(testsupport::symbolImage(Data, 1, 10, 8), size, seed, 3).image;
}

int runOne(const QString& picture)
{
    reporttest::AppFixture app;
    MainWindow& w = app.window();
    const GbkText path = platform::fromUnicode(picture);
    const double baseline = peakMiB();

    QElapsedTimer t;
    t.start();
    OpenPicture(w, path);
    const qint64 total = t.elapsed();
    const double peak = peakMiB();
    const bool decoded = w.编辑框数据->gbkText() == Data;
    const bool rendered = w.图片框后->hasPicture();
    const size_t shown = app.messages.calls.size();

    // The steps one by one, after the peak has been read.
    t.restart();
    const QByteArray bytes = platform::readFile(path, FileSizeLimit);
    platform::ImageObject image;
    image.loadFromBytes(bytes, pictureFormatCode(path));
    const qint64 load = t.restart();
    const QSize size(image.width(), image.height());
    const GbkText copy = workingFileName(bytes, platform::tickCount());
    image.save(copy, platform::ImageJpg);
    const qint64 save = t.restart();
    FirstSymbol symbol;
    const DecodeStatus status = decodeFirstSymbol(copy, symbol);
    const qint64 decode = t.restart();
    platform::deleteFile(copy);
    const QByteArray crop = status == DecodeSuccess ? cropToSymbol(image, symbol, platform::ImageJpg)
                                                    : image.encode(platform::ImageJpg);
    const qint64 cropping = t.restart();
    GenerateSymbol(w);
    const qint64 render = t.elapsed();

    std::printf("%s: %lld bytes, %dx%d pixels\n", qPrintable(QFileInfo(picture).fileName()),
                QFileInfo(picture).size(), size.width(), size.height());
    std::printf("  OpenPicture end to end: %lld ms; peak memory %.0f MiB (%.0f MiB before it)\n", total, peak,
                baseline);
    std::printf("  decoded: %s, preview rendered: %s, messages: %zu\n", decoded ? "yes" : "NO",
                rendered ? "yes" : "NO", shown);
    std::printf("  steps: read+load %lld ms, working copy %lld ms, decode %lld ms (status %d), crop+encode %lld ms,"
                " render+re-decode %lld ms\n",
                load, save, decode, int(status), cropping, render);
    std::printf("  install folder afterwards: %s\n", qPrintable(app.prefix.installFolderEntries().join(u' ')));
    imageProcessorSlot.reset();
    return decoded ? 0 : 1;
}

// A picture that cannot be taken in: the time to its message.
constexpr qint64 BadPictureBoundMs = 5000;

int runBad(const QString& picture)
{
    reporttest::AppFixture app;
    QElapsedTimer t;
    t.start();
    OpenPicture(app.window(), platform::hostNameText(picture));
    const qint64 total = t.elapsed();
    const QStringList shown = testsupport::shownMessages(app.messages.calls);
    std::printf("%-16s %6lld ms  peak %5.0f MiB  %s%s\n", qPrintable(QFileInfo(picture).fileName()), total,
                peakMiB(), qPrintable(shown.join(QStringLiteral(", "))), total > BadPictureBoundMs ? "  OVER 5 s" : "");
    imageProcessorSlot.reset();
    return total <= BadPictureBoundMs && shown.size() == 1 ? 0 : 1;
}

// A 12-megapixel phone photo, and a 24-bit BMP just under 100 MiB (5900
// pixels make 17,700-byte rows; 5924 rows and the header stay within the limit).
int makePictures(const QString& jpeg, const QString& bmp)
{
    if (!testsupport::saveImage(photoOf(QSize(4000, 3000), 1), jpeg, "jpg", 85)
        || !testsupport::saveImage(photoOf(QSize(5900, 5924), 2), bmp, "bmp")) {
        std::fprintf(stderr, "cannot write the pictures\n");
        return 2;
    }
    if (QFileInfo(bmp).size() > FileSizeLimit) {
        std::fprintf(stderr, "the BMP is over the limit\n");
        return 2;
    }
    return 0;
}

// Runs this program again: a process's peak memory passes on to what it starts,
// so every step that holds large pictures has a process of its own.
int runChild(const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QCoreApplication::applicationFilePath(), args);
    p.waitForFinished(-1);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : 3;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("run"))
        return runOne(args[2]);
    if (args.size() == 4 && args[1] == QLatin1String("make"))
        return makePictures(args[2], args[3]);
    if (args.size() == 3 && args[1] == QLatin1String("bad"))
        return runBad(args[2]);

    QTemporaryDir dir;
    const QString jpeg = dir.filePath(QStringLiteral("IMG_4000x3000.jpg"));
    const QString bmp = dir.filePath(QStringLiteral("scan_5900x5924.bmp"));
    if (const int r = runChild({QStringLiteral("make"), jpeg, bmp}); r != 0)
        return r;
    int failures = 0;
    for (const QString& picture : {jpeg, bmp})
        failures += runChild({QStringLiteral("run"), picture}) != 0;
    std::printf("bad pictures (each within %lld ms):\n", BadPictureBoundMs);
    std::fflush(stdout);
    for (const QString& name : testsupport::badPictureNames())
        failures += runChild({QStringLiteral("bad"), testsupport::makeBadPicture(name, dir.path())}) != 0;
    return failures;
}
