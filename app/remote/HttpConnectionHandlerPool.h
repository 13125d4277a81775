#pragma once

#include "remote/HttpServerConfig.h"

#include <QList>
#include <QMutex>
#include <QObject>

class QTimer;

namespace tideweb {

class HttpConnectionHandler;
class HttpRequestHandler;

// The connection handlers of one listener: made on demand up to
// config.maxHandlers (100), reused, and trimmed once per cleanup interval
// (1000 ms) by one idle handler down to a single spare.
//
// Owns the limiter of what peers make the server log (shared by the
// listener and every handler; its summaries are written at each cleanup).
//
// Thread: lives on the listener's thread; getConnectionHandler,
// takeOverLongestWaiting and cleanup run there under `mutex`. Owns every
// handler. Destruction first shuts down every handler's connection, so no
// flush or back-pressure wait holds it up, then deletes the handlers, each
// after its thread has finished.
class HttpConnectionHandlerPool : public QObject
{
    Q_OBJECT
public:
    HttpConnectionHandlerPool(HttpRequestHandler *requestHandler, const HttpServerConfig &config);
    ~HttpConnectionHandlerPool() override;

    // An idle handler, already marked busy, or a new one while fewer than
    // maxHandlers exist; null when every handler is busy.
    HttpConnectionHandler *getConnectionHandler();
    // When all are busy: the handler whose peer has waited longest without
    // a complete request (a request held back by the login throttle counts
    // as waiting, and so does a raw-command connection idle for longer than
    // the read time-out), claimed for a new connection (its peer is closed
    // without a reply). Null when every handler is serving a request or
    // holds a raw-command connection that was active within the read
    // time-out.
    HttpConnectionHandler *takeOverLongestWaiting();

    PeerLogLimiter *logLimiter() { return &peerLog; }

    int handlerCount() const;
    int busyCount() const;
    // Handlers whose peer waits for its request (taken over first).
    int waitingCount() const;

public slots:
    void cleanup();

private:
    HttpRequestHandler *requestHandler = nullptr;
    const HttpServerConfig config;
    PeerLogLimiter peerLog;
    QList<HttpConnectionHandler *> handlers;
    QTimer *cleanupTimer = nullptr;
    mutable QMutex mutex;
};

} // namespace tideweb
