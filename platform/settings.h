#pragma once
// The settings file: tessaron.ini in the prefix (platform/paths.h), group
// [General]. The platform's, like the prefix itself; the program reads a few
// values from it and never writes it.
#include <QString>

namespace platform {

// Host path of the settings file.
QString settingsFile();

// The value of key in [General]; fallback when the key is absent.
QString setting(const QString& key, const QString& fallback);

} // namespace platform
