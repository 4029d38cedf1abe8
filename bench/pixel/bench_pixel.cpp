// Times AutoLocate on a 57-module symbol (version 10) shown in the frame, and
// on a frame where no candidate passes, against the 50 ms pauses each search
// must contain (one per candidate tried); and ConvertAndCheck (sampling, the
// check picture, its decoding) at 25 and 65 modules against its 300 ms of
// pauses. Run by hand:
//   build/bin/bench_pixel [repetitions]
#include "pixel/handlers.h"
#include "pixel/pixelwindow.h"
#include "pixelsupport.h"
#include "testsupport.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace tessaron::pixel;

namespace {

using testsupport::medianMs;

// Counts the candidates tried: each shows its capture on 画板1.
struct CandidateCount : QObject {
    int n = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        n += e->type() == QEvent::Show;
        return false;
    }
};

void timeSearches(pixeltest::PixelFixture& f, const char* what, int repetitions)
{
    CandidateCount count;
    f.w.画板1->installEventFilter(&count);
    int tried = 0;
    const double median = medianMs(repetitions, [&] {
        count.n = 0;
        AutoLocate(f.w);
        tried = count.n;
    });
    const double pauses = 50.0 * tried;
    std::printf("AutoLocate, %-20s result %s, %d candidates: median %.0f ms, pauses %.0f ms, rest %.0f ms"
                " (%.1f ms a candidate)\n",
                what, qPrintable(f.w.编辑框1->text()), tried, median, pauses, median - pauses,
                tried ? (median - pauses) / tried : 0.0);
}

void timeCheck(int version, int repetitions)
{
    const int n = pixeltest::modulesOf(version);
    const QByteArray data = "checked at version " + QByteArray::number(version);
    pixeltest::PixelFixture f;
    f.shownWith(pixeltest::croppedSymbol(data, version, 4));
    f.w.编辑框2->setGbkText(data);
    f.w.编辑框1->setText(QString::number(n));
    ApplyModuleCount(f.w);
    const double median = medianMs(repetitions, [&f] {
        OnCancelResultClick(f.w);
        ConvertAndCheck(f.w);
    });
    std::printf("ConvertAndCheck, %2d modules: %s, median %.0f ms, pauses 300 ms, rest %.0f ms\n", n,
                f.w.超级按钮11->isEnabled() ? "matched" : "MISMATCH", median, median - 300);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    testsupport::MessageRecorder messages;
    testsupport::TestPrefix prefix;
    prefix.installDecoderLibrary();
    timeCheck(2, repetitions);
    timeCheck(12, repetitions);
    {
        pixeltest::PixelFixture f;
        f.shownWith(pixeltest::croppedSymbol("a symbol of version 10", 10, 4));
        timeSearches(f, "57 modules", repetitions);
    }
    {
        pixeltest::PixelFixture f;
        QImage white(200, 200, QImage::Format_RGB32);
        white.fill(Qt::white);
        f.shownWith(pixeltest::bmpBytes(white));
        timeSearches(f, "no candidate passes", repetitions);
    }
    return 0;
}
