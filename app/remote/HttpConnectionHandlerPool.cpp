/*
 * Hands out connection handlers, each with its own thread, and trims the spare ones on a timer. A
 * new connection first asks getConnectionHandler(); when that gives null, takeOverLongestWaiting()
 * can claim a handler from a peer that is still waiting. Both return a handler already marked
 * busy. `mutex` guards the list only, since handlers change their own busy and waiting state on
 * their own threads.
 */
#include "remote/HttpConnectionHandlerPool.h"

#include "remote/HttpConnectionHandler.h"

#include <QTimer>

namespace tideweb {

HttpConnectionHandlerPool::HttpConnectionHandlerPool(HttpRequestHandler *requestHandler,
                                                     const HttpServerConfig &config)
    : requestHandler(requestHandler), config(config), peerLog(config.logLimits)
{
    cleanupTimer = new QTimer(this);
    connect(cleanupTimer, &QTimer::timeout, this, &HttpConnectionHandlerPool::cleanup);
    cleanupTimer->start(config.cleanupIntervalMs);
}

HttpConnectionHandlerPool::~HttpConnectionHandlerPool()
{
    cleanupTimer->stop();
    for (HttpConnectionHandler *handler : qAsConst(handlers))
        handler->abortConnection();
    // Each delete waits for that handler's thread, one after another, so the connections are all
    // shut down beforehand. The handlers also go before `peerLog`, to which they hold a pointer.
    qDeleteAll(handlers);
    handlers.clear();
}

HttpConnectionHandler *HttpConnectionHandlerPool::getConnectionHandler()
{
    QMutexLocker lock(&mutex);
    for (HttpConnectionHandler *handler : qAsConst(handlers)) {
        if (handler->tryTake())
            return handler;
    }
    if (handlers.size() < config.maxHandlers) {
        auto *handler = new HttpConnectionHandler(requestHandler, config, &peerLog);
        // Marked before the lock is released, or cleanup() could count the new handler as idle and
        // delete it.
        handler->setBusy();
        handlers.append(handler);
        return handler;
    }
    return nullptr;
}

HttpConnectionHandler *HttpConnectionHandlerPool::takeOverLongestWaiting()
{
    QMutexLocker lock(&mutex);
    // Claiming may fail when the chosen one has just finished waiting;
    // then the next longest waiting one is tried.
    QList<HttpConnectionHandler *> candidates = handlers;
    while (!candidates.isEmpty()) {
        HttpConnectionHandler *oldest = nullptr;
        qint64 oldestSince = -1;
        for (HttpConnectionHandler *handler : qAsConst(candidates)) {
            const qint64 since = handler->waitingSince();
            // The smallest start time is the longest wait: with 500, 200 and -1 the handler at 200
            // is chosen, and -1 is passed over. If its claim fails it leaves the candidates, and
            // the next round picks 500.
            if (since >= 0 && (oldest == nullptr || since < oldestSince)) {
                oldest = handler;
                oldestSince = since;
            }
        }
        if (!oldest)
            return nullptr;
        if (oldest->claimForHandover())
            return oldest;
        candidates.removeOne(oldest);
    }
    return nullptr;
}

void HttpConnectionHandlerPool::cleanup()
{
    peerLog.flush();
    QMutexLocker lock(&mutex);
    int idle = 0;
    for (int i = 0; i < handlers.size(); ++i) {
        HttpConnectionHandler *handler = handlers.at(i);
        if (handler->isBusy())
            continue;
        // The first idle handler is kept and the second removed, so three idle ones become two now
        // and one at the next run. The break also ends the loop before the shifted indexes matter.
        if (++idle == 2) {
            handlers.removeAt(i);
            delete handler;
            break;
        }
    }
}

int HttpConnectionHandlerPool::handlerCount() const
{
    QMutexLocker lock(&mutex);
    return handlers.size();
}

int HttpConnectionHandlerPool::busyCount() const
{
    QMutexLocker lock(&mutex);
    int busy = 0;
    for (HttpConnectionHandler *handler : handlers)
        busy += handler->isBusy() ? 1 : 0;
    return busy;
}

} // namespace tideweb

namespace tideweb {

int HttpConnectionHandlerPool::waitingCount() const
{
    QMutexLocker lock(&mutex);
    int waiting = 0;
    for (HttpConnectionHandler *handler : handlers)
        waiting += handler->waitingSince() >= 0 ? 1 : 0;
    return waiting;
}

} // namespace tideweb
