#include "net.h"
#include "heldwait.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace platform {
namespace {

QUrl webUrl(const GbkText& address)
{
    const QUrl url(toUnicode(address), QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url;
}

} // namespace

bool isWebAddress(const GbkText& address)
{
    return !webUrl(address).isEmpty();
}

QByteArray readAddress(const GbkText& address, int timeoutMs)
{
    const QUrl url = webUrl(address);
    if (url.isEmpty() || !QCoreApplication::instance())
        return {};
    QNetworkAccessManager manager;
    const std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(url)));
    HeldWait wait;
    QObject::connect(reply.get(), &QNetworkReply::finished, [&wait] { wait.finish(); });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
    limit.start(timeoutMs);
    if (!reply->isFinished())
        wait.run();
    if (reply->error() != QNetworkReply::NoError)
        return {};
    return reply->readAll();
}

} // namespace platform
