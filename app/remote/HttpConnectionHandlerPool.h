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
    // a complete request, claimed for a new connection (its peer is closed
    // without a reply). Null when every handler is serving a request or
    // holds an accepted raw-command connection.
    HttpConnectionHandler *takeOverLongestWaiting();

    int handlerCount() const;
    int busyCount() const;
    // Handlers whose peer waits for its request (taken over first).
    int waitingCount() const;

public slots:
    void cleanup();

private:
    HttpRequestHandler *requestHandler = nullptr;
    const HttpServerConfig config;
    QList<HttpConnectionHandler *> handlers;
    QTimer *cleanupTimer = nullptr;
    mutable QMutex mutex;
};

} // namespace tideweb
