#include "browser.h"
#include "net.h"

#include <QDesktopServices>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

namespace platform {
namespace {

BrowserHook& hookSlot()
{
    static BrowserHook hook;
    return hook;
}

// A scheme ("http:", "file:") at the start; "host:8080" is a host and a port.
bool hasScheme(const QString& address)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?![0-9])"));
    return scheme.match(address).hasMatch();
}

} // namespace

void setBrowserHook(BrowserHook hook)
{
    hookSlot() = std::move(hook);
}

bool openInBrowser(const GbkText& address)
{
    GbkText full = address;
    if (!hasScheme(toUnicode(address)))
        full.prepend("http://");
    if (!isWebAddress(full))
        return false;
    if (hookSlot()) {
        hookSlot()(toUnicode(full));
        return true;
    }
    const QString log = qEnvironmentVariable("TESSARON_BROWSER_LOG");
    if (!log.isEmpty()) {
        QFile f(log);
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write(toUnicode(full).toUtf8() + '\n');
        return true;
    }
    return QDesktopServices::openUrl(QUrl(toUnicode(full), QUrl::StrictMode));
}

} // namespace platform
