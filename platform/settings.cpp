#include "settings.h"
#include "paths.h"

#include <QSettings>

namespace platform {

QString settingsFile()
{
    return prefixDir() + QStringLiteral("/tessaron.ini");
}

QString setting(const QString& key, const QString& fallback)
{
    // Keys of [General] are the file's top-level keys.
    const QSettings s(settingsFile(), QSettings::IniFormat);
    const QVariant v = s.value(key);
    if (!v.isValid())
        return fallback;
    // An unquoted value with commas reads as a list.
    return v.typeId() == QMetaType::QStringList ? v.toStringList().join(u',') : v.toString();
}

} // namespace platform
