#include "paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace platform {

QString prefixDir()
{
    QString prefix = qEnvironmentVariable("TESSARON_PREFIX");
    if (prefix.isEmpty()) {
        QString data = qEnvironmentVariable("XDG_DATA_HOME");
        if (data.isEmpty())
            data = QDir::homePath() + QStringLiteral("/.local/share");
        prefix = data + QStringLiteral("/tessaron");
    }
    return QDir::cleanPath(prefix);
}

static bool isDrivePath(const QString& p)
{
    return p.size() >= 2 && p[1] == u':' && p[0].isLetter() && p[0].unicode() < 128
           && (p.size() == 2 || p[2] == u'\\' || p[2] == u'/');
}

QString hostPath(const GbkText& path)
{
    const QString p = toUnicode(path);
    // Bytes that are not code page 936 stand for a name it could not hold.
    if (p.contains(QChar::ReplacementCharacter))
        return {};
#ifdef Q_OS_WIN
    return p;
#else
    if (!isDrivePath(p))
        return p;
    const QString driveDir = prefixDir() + QStringLiteral("/drive_") + p[0].toLower();
    // The prefix is made on first use; a prefix that cannot be made means no drive.
    QDir().mkpath(driveDir);
    QString rest = p.mid(2);
    rest.replace(u'\\', u'/');
    while (rest.startsWith(u'/'))
        rest.remove(0, 1);
    if (rest.isEmpty() || rest.compare(QStringLiteral("nul"), Qt::CaseInsensitive) == 0) {
        // The drive itself, and "X:\nul", which exists whenever the drive does:
        // there is a drive only where its folder is (not a file of that name).
        return QFileInfo(driveDir).isDir() ? driveDir : QString();
    }
    return driveDir + u'/' + rest;
#endif
}

GbkText hostNameText(const QString& hostFile)
{
    return fromUnicode(hostFile, "\xFF");
}

GbkText programPath(const QString& hostFile)
{
#ifdef Q_OS_WIN
    return hostNameText(hostFile);
#else
    const QString prefix = prefixDir() + QStringLiteral("/drive_");
    const QString abs = QDir::cleanPath(QDir(hostFile).absolutePath());
    if (abs.startsWith(prefix) && abs.size() > prefix.size()
        && (abs.size() == prefix.size() + 1 || abs[prefix.size() + 1] == u'/')) {
        QString rest = abs.mid(prefix.size() + 1);
        rest.replace(u'/', u'\\');
        return hostNameText(abs[prefix.size()].toUpper() + QStringLiteral(":") + (rest.isEmpty() ? QStringLiteral("\\") : rest));
    }
    return hostNameText(hostFile);
#endif
}

QString runFolderFor(const QString& programFolder)
{
    // The program names its files by GBK text, so the folder's name must be one.
    // Writing is tried rather than judged by permission bits, which say nothing
    // for the administrator or a read-only mount.
    QTemporaryFile probe(programFolder + QStringLiteral("/.tessaron-XXXXXX"));
    if (toUnicode(fromUnicode(programFolder)) == programFolder && probe.open())
        return QDir::cleanPath(programFolder);
    const QString own = prefixDir() + QStringLiteral("/run");
    QDir().mkpath(own);
    return own;
}

QString runFolder()
{
    return runFolderFor(QCoreApplication::applicationDirPath());
}

GbkText inRunFolder(const GbkText& name)
{
    return hostNameText(QDir::toNativeSeparators(runFolder() + u'/' + toUnicode(name)));
}

} // namespace platform
