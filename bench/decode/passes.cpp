// Decode rate of every reader pass on the real-world set and the photo-like
// sets, and of the library's pass chain (the whole file road, as the C export
// runs it), beside ZXingReader and zbarimg on the same files.
//
// Usage: bench_decode_passes [options]
//   --per-set N      pictures per set (default 15)
//   --sets a,b       only these sets (default: every set); "real" or "photo" for a group
//   --keep DIR       keep the pictures in DIR
//   --record FILE    write what the chain reads (text, level, version, corners) per picture
//   --check FILE     compare with such a record: every picture read there must read the same
//                    text, level and version, its corners within half a module (at least 2 px)
// reads-before.tsv beside this file is the record of the chain before the
// mirrored, enlarged, local-contrast and bounded passes (--per-set 15, every set).
#include "photo.h"

#include "components/quelt/reader.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace bench;

namespace {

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

// One line per picture: name, then for the symbol with the expected data its
// level, version and corners; "-" when it was not read.
QString readLine(const QString& name, const std::vector<quelt::Symbol>& symbols, const QByteArray& data)
{
    for (const auto& s : symbols) {
        if (QByteArray::fromStdString(s.data) != data)
            continue;
        QString line = QStringLiteral("%1\t%2\t%3\t%4").arg(name, QString::fromLatin1(data.toHex())).arg(s.level).arg(s.version);
        for (int c : s.corners)
            line += u'\t' + QString::number(c);
        return line;
    }
    return name + QStringLiteral("\t-");
}

struct Check {
    int before = 0, kept = 0, lost = 0, changed = 0, maxShift = 0;
    double maxModules = 0;  // the largest shift in modules of its symbol
    QStringList problems;
};

// The mean side of the symbol between recorded corners, in modules of its version.
double moduleSize(const QStringList& line)
{
    const int version = line[3].toInt();
    double side = 0;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        side += std::hypot(line[4 + 2 * j].toDouble() - line[4 + 2 * i].toDouble(),
                           line[5 + 2 * j].toDouble() - line[5 + 2 * i].toDouble());
    }
    return side / 4 / (17 + 4 * version);
}

void compare(const QHash<QString, QString>& record, const QString& now, Check& check)
{
    const QStringList n = now.split(u'\t');
    const auto it = record.find(n[0]);
    if (it == record.end())
        return;
    const QStringList b = it->split(u'\t');
    if (b.size() < 2 || b[1] == u'-')
        return;
    ++check.before;
    if (n.size() != b.size()) {
        ++check.lost;
        check.problems << n[0] + QStringLiteral(": no longer read");
        return;
    }
    if (n[1] != b[1] || n[2] != b[2] || n[3] != b[3]) {
        ++check.changed;
        check.problems << n[0] + QStringLiteral(": text, level or version differ");
        return;
    }
    // Another pass may read the same symbol a little apart: within half a
    // module the corners still bound the same modules (and 2 px, the rounding
    // of corners read at 1 to 4 pixels a module, is always allowed).
    int shift = 0;
    for (int i = 4; i < n.size(); ++i)
        shift = std::max(shift, std::abs(n[i].toInt() - b[i].toInt()));
    const double module = moduleSize(b);
    check.maxShift = std::max(check.maxShift, shift);
    check.maxModules = std::max(check.maxModules, shift / module);
    if (shift > std::max(2.0, module / 2)) {
        ++check.changed;
        check.problems << n[0] + QStringLiteral(": a corner moved by %1 pixels, %2 modules of %3 px")
                                     .arg(shift).arg(shift / module, 0, 'f', 2).arg(module, 0, 'f', 1);
        return;
    }
    ++check.kept;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser cl;
    const QCommandLineOption perSetOpt("per-set", "pictures per set", "N", "15");
    const QCommandLineOption setsOpt("sets", "sets", "names");
    const QCommandLineOption keepOpt("keep", "folder", "DIR");
    const QCommandLineOption recordOpt("record", "record file", "FILE");
    const QCommandLineOption checkOpt("check", "record to compare with", "FILE");
    cl.addOptions({perSetOpt, setsOpt, keepOpt, recordOpt, checkOpt});
    cl.process(app);
    const int perSet = std::max(1, cl.value(perSetOpt).toInt());
    QTemporaryDir temp;
    const QString folder = cl.isSet(keepOpt) ? cl.value(keepOpt) : temp.path();
    const QStringList only = cl.isSet(setsOpt) ? cl.value(setsOpt).split(u',') : QStringList();

    std::vector<Scene> scenes;
    for (Scene s : RealWorldScenes)
        if (only.isEmpty() || only.contains(QLatin1String(sceneName(s))) || only.contains(QLatin1String("real")))
            scenes.push_back(s);
    for (Scene s : AllScenes)
        if (only.isEmpty() || only.contains(QLatin1String(sceneName(s))) || only.contains(QLatin1String("photo")))
            scenes.push_back(s);

    QHash<QString, QString> record;
    if (cl.isSet(checkOpt)) {
        QFile f(cl.value(checkOpt));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(f.fileName()));
            return 2;
        }
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.isEmpty())
                record.insert(QString::fromLatin1(line.left(line.indexOf('\t'))), QString::fromLatin1(line));
    }
    QFile recordOut;
    QTextStream recordStream;
    if (cl.isSet(recordOpt)) {
        recordOut.setFileName(cl.value(recordOpt));
        if (!recordOut.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(recordOut.fileName()));
            return 2;
        }
        recordStream.setDevice(&recordOut);
    }

    constexpr int passCount = int(std::size(quelt::AllPasses));
    std::printf("%-11s %3s", "set", "n");
    for (quelt::Pass p : quelt::AllPasses)
        std::printf(" %6.6s", quelt::passName(p));
    std::printf(" | %5s %8s | %5s %5s\n", "chain", "ms/pic", "ZXRdr", "zbar");

    struct Total {
        int pictures = 0, chain = 0, zx = 0, zbar = 0;
        double chainMs = 0;
        std::vector<int> first = std::vector<int>(passCount, 0), only = std::vector<int>(passCount, 0),
                         hits = std::vector<int>(passCount, 0);
        std::vector<double> ms = std::vector<double>(passCount, 0);
        std::vector<std::vector<bool>> readBy;  // per picture, per pass
    };
    Total real, photoLike;
    Check check;
    for (Scene scene : scenes) {
        const bool isReal = std::find(std::begin(RealWorldScenes), std::end(RealWorldScenes), scene)
                            != std::end(RealWorldScenes);
        Total& total = isReal ? real : photoLike;
        SceneSet set(scene);
        std::vector<int> hits(passCount, 0);
        int chain = 0, zx = 0, zbar = 0;
        double chainMs = 0;
        for (int i = 0; i < perSet; ++i) {
            QByteArray data;
            const QImage picture = set.next(data);
            const QString name = QStringLiteral("%1-%2.jpg").arg(QLatin1String(sceneName(scene))).arg(i);
            const QString file = folder + u'/' + name;
            picture.save(file, "jpg", 95);
            QImage gray;
            quelt::readGray(file, gray);
            int firstPass = -1, passesFinding = 0, lastFinding = -1;
            quelt::PassInput input(gray);
            total.readBy.emplace_back(passCount, false);
            for (int k = 0; k < passCount; ++k) {
                QElapsedTimer t;
                t.start();
                const bool ok = found(input.decode(quelt::AllPasses[k]), data);
                total.readBy.back()[size_t(k)] = ok;
                total.ms[size_t(k)] += t.nsecsElapsed() / 1e6;
                hits[size_t(k)] += ok;
                total.hits[size_t(k)] += ok;
                if (ok && firstPass < 0)
                    firstPass = k;
                if (ok) {
                    ++passesFinding;
                    lastFinding = k;
                }
            }
            if (firstPass >= 0)
                ++total.first[size_t(firstPass)];
            if (passesFinding == 1)
                ++total.only[size_t(lastFinding)];
            QElapsedTimer t;
            t.start();
            std::vector<quelt::Symbol> symbols;
            quelt::decodeFile(file, symbols);
            chainMs += t.nsecsElapsed() / 1e6;
            chain += found(symbols, data);
            const QString line = readLine(name, symbols, data);
            if (recordStream.device())
                recordStream << line << '\n';
            compare(record, line, check);
            zx += peer(QStringLiteral("ZXingReader"), {QStringLiteral("-format"), QStringLiteral("QRCode"),
                                                       QStringLiteral("-1"), QStringLiteral("-escape"), file},
                       file.toUtf8() + " QRCode \"" + data + "\"");
            zbar += peer(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"),
                                                     QStringLiteral("--nodbus"), file},
                         data);
        }
        std::printf("%-11s %3d", sceneName(scene), perSet);
        for (int h : hits)
            std::printf(" %6d", h);
        std::printf(" | %5d %8.1f | %5d %5d\n", chain, chainMs / perSet, zx, zbar);
        std::fflush(stdout);
        total.pictures += perSet;
        total.chain += chain;
        total.zx += zx;
        total.zbar += zbar;
        total.chainMs += chainMs;
    }
    for (const auto& [label, t] : {std::pair<const char*, const Total&>("real-world set", real),
                                   std::pair<const char*, const Total&>("photo-like sets", photoLike)}) {
        if (t.pictures == 0)
            continue;
        std::printf("\n%s, %d pictures: chain %d, ZXingReader %d, zbarimg %d; chain %.1f ms per picture\n", label,
                    t.pictures, t.chain, t.zx, t.zbar, t.chainMs / t.pictures);
        std::printf("%-17s %6s %14s %13s %10s %12s\n", "pass", "reads", "first found by", "only found by", "mean cost",
                    "first/100ms");
        for (int k = 0; k < passCount; ++k)
            std::printf("%-17s %6d %14d %13d %7.1f ms %12.2f\n", quelt::passName(quelt::AllPasses[k]),
                        t.hits[size_t(k)], t.first[size_t(k)], t.only[size_t(k)], t.ms[size_t(k)] / t.pictures,
                        t.ms[size_t(k)] > 0 ? 100.0 * t.first[size_t(k)] / t.ms[size_t(k)] * 1 : 0.0);
    }
    // The order that adds most reads per millisecond: after the plain pass, the
    // pass with the most reads among the pictures still unread per ms of its mean
    // cost, then the next among those still unread, and so on.
    for (const auto& [label, t] : {std::pair<const char*, const Total&>("real-world set", real),
                                   std::pair<const char*, const Total&>("photo-like sets", photoLike)}) {
        if (t.pictures == 0)
            continue;
        std::vector<bool> unread(t.readBy.size()), used(passCount, false);
        for (size_t i = 0; i < t.readBy.size(); ++i)
            unread[i] = !t.readBy[i][0];
        used[0] = true;
        std::printf("\n%s, greedy order by reads added per ms (after plain):", label);
        for (;;) {
            int best = -1, bestReads = 0;
            double bestRate = 0;
            for (int k = 1; k < passCount; ++k) {
                if (used[size_t(k)])
                    continue;
                int reads = 0;
                for (size_t i = 0; i < unread.size(); ++i)
                    reads += unread[i] && t.readBy[i][size_t(k)];
                const double rate = reads / std::max(0.01, t.ms[size_t(k)] / t.pictures);
                if (reads > 0 && rate > bestRate) {
                    best = k;
                    bestRate = rate;
                    bestReads = reads;
                }
            }
            if (best < 0)
                break;
            used[size_t(best)] = true;
            for (size_t i = 0; i < unread.size(); ++i)
                unread[i] = unread[i] && !t.readBy[i][size_t(best)];
            std::printf(" %s +%d (%.1f ms);", quelt::passName(quelt::AllPasses[best]), bestReads,
                        t.ms[size_t(best)] / t.pictures);
        }
        std::printf("\n");
    }
    if (cl.isSet(checkOpt)) {
        std::printf("\nagainst %s: %d read before, %d read the same (corners within %d px, %.2f modules), "
                    "%d lost, %d changed\n",
                    qPrintable(cl.value(checkOpt)), check.before, check.kept, check.maxShift, check.maxModules,
                    check.lost, check.changed);
        for (const QString& p : check.problems)
            std::printf("  %s\n", qPrintable(p));
        return check.lost + check.changed == 0 ? 0 : 1;
    }
    return 0;
}
