#include "files.h"
#include "paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

bool pathExists(const GbkText& path)
{
    return QFileInfo::exists(hostPath(path));
}

bool createFolder(const GbkText& path)
{
    const QString p = hostPath(path);
    QFileInfo info(p);
    return QDir(info.absolutePath()).mkdir(info.fileName());
}

bool writeFile(const GbkText& path, const QByteArray& bytes)
{
    // Written aside and renamed into place: a reader (or a loaded library)
    // never sees a half-written file.
    QSaveFile f(hostPath(path));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write(bytes) == bytes.size() && f.commit();
}

QByteArray readFile(const GbkText& path)
{
    QFile f(hostPath(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool deleteFile(const GbkText& path)
{
    return QFile::remove(hostPath(path));
}

qint64 fileSize(const GbkText& path)
{
    QFileInfo info(hostPath(path));
    return info.exists() ? info.size() : -1;
}

} // namespace platform
