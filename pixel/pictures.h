#pragma once
// The pictures the pixel converter carries (drawn at build time), by name.
#include <QByteArray>
#include <QIcon>
#include <QString>

namespace tessaron::pixel {

QByteArray carriedPicture(const QString& name);
QIcon pixelIcon();

} // namespace tessaron::pixel
