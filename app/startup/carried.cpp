/*
 * Reads the embedded components out of the Qt resources, giving empty bytes when one cannot be
 * opened.
 */
#include "carried.h"

#include <QFile>

// Stands outside the namespace because Q_INIT_RESOURCE does not work inside one.
static void initCarriedResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(carried);
        return true;
    }();
    Q_UNUSED(done);
}

namespace tessaron {
namespace {

QByteArray carried(const char* name)
{
    initCarriedResources();
    QFile f(QStringLiteral(":/carried/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace

QByteArray carriedReportEngine() { return carried("gregn6.dll"); }
QByteArray carriedDecoderLibrary() { return carried("quelt.dll"); }

} // namespace tessaron
