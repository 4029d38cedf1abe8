#pragma once
// A small HTTP server on 127.0.0.1 at a free port, for code that asks web
// servers. It runs on a thread of its own, so that it answers while the
// test's thread is held by a request. Replies are canned per path (the query
// is ignored; other paths get 404), requests are counted per path, and the
// requests for a held path are taken in but answered only once it is released.
#include <QByteArray>
#include <QString>

#include <memory>

namespace testsupport {

class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // "http://127.0.0.1:<port>", a server part to put paths after.
    QString origin() const;

    void reply(const QString& path, const QByteArray& body, int status = 200);
    void hold(const QString& path);
    void release(const QString& path);  // answers the waiting requests too
    int requests(const QString& path) const;
    int requests() const;  // all paths

    struct State;
private:
    std::unique_ptr<State> state_;
};

} // namespace testsupport
