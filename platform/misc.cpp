#include "misc.h"
#include "heldwait.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <chrono>

namespace platform {

quint32 tickCount()
{
    using namespace std::chrono;
    return quint32(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void wait(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, int(qMax<qint64>(1, deadline.remainingTime())));
        const qint64 left = deadline.remainingTime();
        if (left > 0)
            QThread::msleep(quint64(qMin<qint64>(left, 5)));
    }
}

void waitWithoutInput(int ms)
{
    HeldWait pause;
    QTimer::singleShot(ms, [&pause] { pause.finish(); });
    pause.run();
}

void handleEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

GbkText dateTimeText(const QDateTime& t)
{
    const QDate d = t.date();
    const QTime c = t.time();
    const QString s = QStringLiteral("%1年%2月%3日%4时%5分%6秒")
                          .arg(d.year()).arg(d.month()).arg(d.day())
                          .arg(c.hour()).arg(c.minute()).arg(c.second());
    return fromUnicode(s);
}

GbkText digestText(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper();
}

} // namespace platform
