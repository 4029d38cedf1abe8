#include "components.h"
#include "paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#ifdef Q_OS_WIN
#include <QLibrary>
#else
#include <dlfcn.h>
#endif

namespace platform {
namespace {

QString registryFile()
{
    return prefixDir() + QStringLiteral("/registry/classes.ini");
}

QString keyOf(const QString& progId)
{
    return progId + QStringLiteral("/Library");
}

} // namespace

bool registerComponentClass(const QString& progId, const QString& hostLibrary)
{
    if (!QDir().mkpath(QFileInfo(registryFile()).absolutePath()))
        return false;
    QSettings s(registryFile(), QSettings::IniFormat);
    s.setValue(keyOf(progId), QFileInfo(hostLibrary).absoluteFilePath());
    s.sync();
    return s.status() == QSettings::NoError;
}

bool unregisterComponentClass(const QString& progId)
{
    QSettings s(registryFile(), QSettings::IniFormat);
    s.remove(progId);
    s.sync();
    return s.status() == QSettings::NoError;
}

QString registeredLibrary(const QString& progId)
{
    if (!QFileInfo::exists(registryFile()))
        return {};
    QSettings s(registryFile(), QSettings::IniFormat);
    return s.value(keyOf(progId)).toString();
}

void* createComponent(const QString& progId)
{
    const QString lib = registeredLibrary(progId);
    if (lib.isEmpty())
        return nullptr;
    using Factory = int (*)(const char*, void**);
#ifdef Q_OS_WIN
    QLibrary library(lib);
    auto factory = reinterpret_cast<Factory>(library.resolve("DllGetClassObject"));
#else
    // Like an in-process server, the library stays loaded for the process.
    void* handle = dlopen(QFile::encodeName(lib).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    auto factory = reinterpret_cast<Factory>(dlsym(handle, "DllGetClassObject"));
#endif
    void* object = nullptr;
    if (!factory || factory(progId.toUtf8().constData(), &object) != 0)
        return nullptr;
    return object;
}

QString libraryPathOf(const void* address)
{
#ifdef Q_OS_WIN
    Q_UNUSED(address);
    return {};
#else
    Dl_info info{};
    if (dladdr(address, &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).absoluteFilePath();
#endif
}

} // namespace platform
