// Times AutoLocate on a 57-module symbol (version 10) shown in the frame, and
// on a frame where no candidate passes, against the 50 ms pauses each search
// must contain (one per candidate tried). Run by hand:
//   build/bin/bench_pixel [repetitions]
#include "pixel/handlers.h"
#include "pixel/pixelwindow.h"
#include "pixelsupport.h"
#include "testsupport.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tessaron::pixel;

namespace {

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
    std::vector<double> ms;
    int tried = 0;
    for (int i = 0; i < repetitions; ++i) {
        count.n = 0;
        QElapsedTimer t;
        t.start();
        AutoLocate(f.w);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        tried = count.n;
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    const double pauses = 50.0 * tried;
    std::printf("%-28s result %s, %d candidates: median %.0f ms, pauses %.0f ms, rest %.0f ms (%.1f ms a candidate)\n",
                what, qPrintable(f.w.编辑框1->text()), tried, median, pauses, median - pauses,
                tried ? (median - pauses) / tried : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    testsupport::MessageRecorder messages;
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
