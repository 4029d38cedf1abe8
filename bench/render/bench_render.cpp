// Times GenerateSymbol (render, re-decode, crop) at versions 5, 20 and 40 and a
// 350-dpi JPEG export, beside qrencode writing the same symbol at the same
// module size and page size, and prints the ratios. Run by hand:
//   build/bin/bench_render [repetitions]
#include "testsupport.h"

#include "app/handlers.h"
#include "app/ui/mainwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QProcess>
#include <QRadioButton>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using testsupport::medianMs;

// qrencode in byte mode at level M, exactly that version, modulePixels per module,
// with a margin that makes the picture the size of the engine's page.
void runQrencode(const QByteArray& text, int version, int modulePixels, int pagePixels, const QString& out)
{
    const int n = 17 + 4 * version;
    const int margin = std::max(0, (pagePixels / modulePixels - n) / 2);
    QProcess p;
    p.start(QStringLiteral("qrencode"), {QStringLiteral("-8"), QStringLiteral("-l"), QStringLiteral("M"),
                                         QStringLiteral("-v"), QString::number(version), QStringLiteral("-s"),
                                         QString::number(modulePixels), QStringLiteral("-m"), QString::number(margin),
                                         QStringLiteral("-o"), out, QString::fromLatin1(text)});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qFatal("qrencode failed: %s", p.readAllStandardError().constData());
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 15;

    testsupport::TestPrefix prefix;
    testsupport::MessageRecorder messages;
    testsupport::DialogRecorder dialogs;
    prefix.installDecoderLibrary();
    prefix.installReportEngine();
    tessaron::MainWindow w;
    for (int v = 0; v <= 40; ++v)
        w.组合框版本->addItem(QString::number(v));
    const QByteArray text = "tessaron bench: the quick brown fox jumps 0123";  // byte mode, fits version 5 at M
    w.编辑框数据->setGbkText(text);
    w.组合框纠错等级->setCurrentIndex(1);
    w.组合框掩模->setCurrentIndex(0);
    const QString peerFile = prefix.root() + QStringLiteral("/peer.png");

    std::printf("%-28s %12s %12s %8s\n", "case", "ours ms", "qrencode ms", "ratio");
    auto report = [&](const char* name, double ours, double peer) {
        std::printf("%-28s %12.2f %12.2f %8.2f\n", name, ours, peer, ours / peer);
    };
    for (int version : {5, 20, 40}) {
        w.组合框版本->setCurrentIndex(version);
        const int n = 17 + 4 * version;
        const double ours = medianMs(repetitions, [&] { tessaron::GenerateSymbol(w); });
        if (!w.图片框后->hasPicture())
            qFatal("the render at version %d did not decode", version);
        const double peer = medianMs(repetitions, [&] { runQrencode(text, version, 648 / n, 720, peerFile); });
        const QByteArray name = "GenerateSymbol v" + QByteArray::number(version) + " 72 dpi";
        report(name.constData(), ours, peer);
    }

    const int version = 20, n = 17 + 4 * version;
    w.组合框版本->setCurrentIndex(version);
    w.单选框JPG->setChecked(true);
    const QString out = prefix.root() + QStringLiteral("/export.jpg");
    const int exports = std::max(1, repetitions / 3);
    const double ours = medianMs(exports, [&] {
        dialogs.answers = {out};
        tessaron::OnExportClick(w);
    });
    if (!messages.calls.empty() || !QFile::exists(out))
        qFatal("the export failed");
    const double peer = medianMs(exports, [&] { runQrencode(text, version, 3150 / n, 3500, peerFile); });
    report("export JPG v20 350 dpi", ours, peer);
    return 0;
}
