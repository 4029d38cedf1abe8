#include "process.h"
#include "heldwait.h"
#include "paths.h"

#include <QCoreApplication>
#include <QProcess>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform {
namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

std::vector<void (*)()>& cleanupRoutines()
{
    // Never destroyed: the routines are still needed while static objects go.
    static auto* routines = new std::vector<void (*)()>;
    return *routines;
}

void runCleanupRoutines()
{
    static std::atomic<bool> ran{false};
    if (ran.exchange(true))
        return;
    const std::vector<void (*)()>& routines = cleanupRoutines();
    for (auto it = routines.rbegin(); it != routines.rend(); ++it)
        (*it)();
}

} // namespace

QStringList splitCommandLine(const QString& s)
{
    QStringList args;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n && isBlank(s[i]))
        ++i;
    if (i == n)
        return args;

    QString program;
    if (s[i] == u'"') {
        for (++i; i < n && s[i] != u'"'; ++i)
            program += s[i];
        if (i < n)
            ++i;
    }
    for (; i < n && !isBlank(s[i]); ++i)
        program += s[i];
    args << program;

    for (;;) {
        while (i < n && isBlank(s[i]))
            ++i;
        if (i == n)
            break;
        QString arg;
        bool quoted = false;
        while (i < n) {
            const QChar c = s[i];
            if (c == u'\\') {
                qsizetype count = 0;
                for (; i < n && s[i] == u'\\'; ++i)
                    ++count;
                if (i < n && s[i] == u'"') {
                    arg += QString(count / 2, u'\\');
                    if (count % 2) {
                        arg += u'"';
                        ++i;
                    }
                } else {
                    arg += QString(count, u'\\');
                }
            } else if (c == u'"') {
                if (quoted && i + 1 < n && s[i + 1] == u'"') {
                    arg += u'"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else if (!quoted && isBlank(c)) {
                break;
            } else {
                arg += c;
                ++i;
            }
        }
        args << arg;
    }
    return args;
}

QString hostProgram(const QString& programName)
{
    const qsizetype slash = qMax(programName.lastIndexOf(u'\\'), programName.lastIndexOf(u'/'));
    const QString base = programName.mid(slash + 1);
    if (base.compare(QStringLiteral("regsvr32.exe"), Qt::CaseInsensitive) == 0
        || base.compare(QStringLiteral("regsvr32"), Qt::CaseInsensitive) == 0) {
#ifdef Q_OS_WIN
        return QCoreApplication::applicationDirPath() + QStringLiteral("/regsvr32.exe");
#else
        return QCoreApplication::applicationDirPath() + QStringLiteral("/regsvr32");
#endif
    }
    return hostPath(fromUnicode(programName));
}

int runCommandLineAndWait(const GbkText& commandLine)
{
    QStringList args = splitCommandLine(toUnicode(commandLine));
    if (args.isEmpty())
        return -1;
    const QString program = hostProgram(args.takeFirst());

    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, args);
    if (!process.waitForStarted(-1))
        return -1;

    if (onUiThread()) {
        // The windows repaint, but nothing the user does reaches them until
        // the program has ended.
        HeldWait wait;
        QObject::connect(&process, &QProcess::finished, [&wait] { wait.finish(); });
        if (process.state() != QProcess::NotRunning)
            wait.run();
    } else {
        process.waitForFinished(-1);
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void registerCleanup(void (*routine)())
{
    static const bool hooked = [] {
        cleanupRoutines();
        return std::atexit(runCleanupRoutines) == 0;
    }();
    Q_UNUSED(hooked);
    cleanupRoutines().push_back(routine);
}

void endProcess(int exitCode)
{
    runCleanupRoutines();
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

} // namespace platform
