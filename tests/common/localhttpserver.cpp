/*
 * Serves canned HTTP replies from an engine object on its own thread, while the test's thread sets
 * replies and reads counts through tables under one mutex. A request is counted once its head is
 * complete, then answered at once or parked with its socket if its path is held. Releasing a path
 * lifts the hold first and then has the engine's thread answer the parked sockets, because sockets
 * may be used only on the thread they live on.
 */
#include "localhttpserver.h"

#include <QHostAddress>
#include <QMap>
#include <QMutex>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

namespace testsupport {

struct Canned {
    QByteArray body;
    int status = 200;
};

// Lives on the server's thread; the shared tables are guarded by the mutex.
class Engine : public QObject {
public:
    QTcpServer* server = nullptr;
    mutable QMutex mutex;
    QMap<QString, Canned> replies;
    QSet<QString> held;
    QMap<QString, int> counts;
    // A QPointer turns null when its socket is deleted, so a client that gives up while parked
    // leaves no dangling pointer.
    QMap<QString, QList<QPointer<QTcpSocket>>> waiting;

    // On the server's thread.
    quint16 start()
    {
        // Created here and not with the engine, so that the server and its sockets belong to the
        // engine's thread.
        server = new QTcpServer(this);
        connect(server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server->nextPendingConnection())
                take(s);
        });
        // Port 0 lets the system pick a free port, which serverPort then reports.
        server->listen(QHostAddress::LocalHost, 0);
        return server->serverPort();
    }

    void take(QTcpSocket* s)
    {
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            heads_.remove(s);
            s->deleteLater();
        });
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
            // A head can arrive in several pieces, so they are gathered per socket until the blank
            // line that ends it.
            QByteArray& head = heads_[s];
            head += s->readAll();
            if (!head.contains("\r\n\r\n"))
                return;
            // "GET /a?b=1 HTTP/1.1" splits into three parts; part 1 is "/a?b=1", and path() leaves
            // "/a".
            const QList<QByteArray> line = head.left(head.indexOf("\r\n")).split(' ');
            heads_.remove(s);
            const QString path = QUrl(QString::fromLatin1(line.value(1))).path();
            QMutexLocker lock(&mutex);
            ++counts[path];
            if (held.contains(path))
                waiting[path].append(s);
            else
                answer(s, path);
        });
    }

    // Called with the mutex held.
    void answer(QTcpSocket* s, const QString& path)
    {
        const Canned c = replies.value(path, Canned{"not here", 404});
        s->write("HTTP/1.1 " + QByteArray::number(c.status) + (c.status == 200 ? " OK" : " Error")
                 + "\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                 + QByteArray::number(c.body.size()) + "\r\nConnection: close\r\n\r\n" + c.body);
        // Qt sends what is still buffered before it closes, so the reply is not cut off.
        s->disconnectFromHost();
    }

    void answerWaiting(const QString& path)
    {
        QMutexLocker lock(&mutex);
        // take() empties the list in one step, so a parked request is answered at most once.
        for (const QPointer<QTcpSocket>& s : waiting.take(path))
            if (s && s->state() == QAbstractSocket::ConnectedState)
                answer(s, path);
    }

private:
    QMap<QTcpSocket*, QByteArray> heads_;
};

struct LocalHttpServer::State {
    QThread thread;
    Engine* engine = nullptr;
    quint16 port = 0;
};

LocalHttpServer::LocalHttpServer() : state_(std::make_unique<State>())
{
    // Asked directly, never through a proxy the environment names.
    for (const char* v : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
        qunsetenv(v);
    state_->engine = new Engine;
    state_->engine->moveToThread(&state_->thread);
    state_->thread.start();
    // Blocks until the engine listens, so the port is known when the constructor returns. The
    // thread must already be running, or this would wait forever.
    QMetaObject::invokeMethod(state_->engine, [this] { state_->port = state_->engine->start(); },
                              Qt::BlockingQueuedConnection);
}

LocalHttpServer::~LocalHttpServer()
{
    // Sockets and server go on their own thread.
    QMetaObject::invokeMethod(state_->engine, [this] { delete state_->engine; }, Qt::BlockingQueuedConnection);
    // The loop may stop only after the engine is deleted, since that deletion is itself a call run
    // by the loop.
    state_->thread.quit();
    state_->thread.wait();
}

QString LocalHttpServer::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(state_->port);
}

void LocalHttpServer::reply(const QString& path, const QByteArray& body, int status)
{
    QMutexLocker lock(&state_->engine->mutex);
    state_->engine->replies[path] = Canned{body, status};
}

void LocalHttpServer::hold(const QString& path)
{
    QMutexLocker lock(&state_->engine->mutex);
    state_->engine->held.insert(path);
}

void LocalHttpServer::release(const QString& path)
{
    {
        QMutexLocker lock(&state_->engine->mutex);
        state_->engine->held.remove(path);
    }
    // The lock is dropped before this call because answerWaiting takes the same mutex.
    Engine* e = state_->engine;
    QMetaObject::invokeMethod(e, [e, path] { e->answerWaiting(path); });
}

int LocalHttpServer::requests(const QString& path) const
{
    QMutexLocker lock(&state_->engine->mutex);
    return state_->engine->counts.value(path);
}

int LocalHttpServer::requests() const
{
    QMutexLocker lock(&state_->engine->mutex);
    int n = 0;
    for (int c : state_->engine->counts)
        n += c;
    return n;
}

} // namespace testsupport
