#pragma once

#include "remote/HttpServerConfig.h"

#include <QHostAddress>
#include <QMutex>
#include <QObject>

#include <atomic>

class QTcpSocket;
class QThread;
class QTimer;

namespace tideweb {

class HttpRequest;
class HttpRequestHandler;
class PeerLogLimiter;

// The native socket descriptor as it crosses to a handler's thread.
using tSocketDescriptor = qint64;

// Serves the connections handed to it, one at a time, on its own thread:
// reads requests (pipelined ones too), hands each finished one to the
// request handler with a fresh response, then keeps the connection for the
// next request or closes it. Answers an aborted request with the 413 text,
// or with the 411 or 400 text when its body's framing was refused, and
// closes the connection. A HEAD request gets the headers only.
// A request the request handler wants held (holdTime(), the login throttle)
// waits on a timer of this thread, which goes on serving its events: no
// thread is blocked, and while it waits the connection counts as waiting,
// so a newcomer may take the handler over when every handler is taken.
//
// Thread: the object, its socket and its read timer live on the handler's
// own thread, which it owns and starts in its constructor; handleConnection
// is called there only (queued). isBusy, tryTake, waitingSince,
// claimForHandover and abortConnection may be called from any thread.
// Destruction (by the pool) waits until the thread has finished.
// Bounds: a connection must bring a complete request within the read
// time-out (a body that keeps arriving restarts it; after a raw command
// there is none, but a raw-command connection idle for longer may be taken
// over); a flush before a disconnect waits at most flushWaitMs per wait
// without progress, then the connection is aborted. Every log line and
// diagnostic a peer causes counts against its budget in `logLimiter`.
class HttpConnectionHandler : public QObject
{
    Q_OBJECT
public:
    HttpConnectionHandler(HttpRequestHandler *requestHandler, const HttpServerConfig &config,
                          PeerLogLimiter *logLimiter = nullptr);
    ~HttpConnectionHandler() override;

    bool isBusy() const { return busy.load(); }
    void setBusy() { busy.store(true); }
    // Marks the handler busy when it is idle; true when it was.
    bool tryTake();
    // Since when (ms of a monotonic clock) the peer has waited without a
    // complete request (or its request has been held); for a raw-command
    // connection idle for longer than the read time-out, since its last
    // reply; -1 while idle, serving a request, holding a raw-command
    // connection active within the read time-out, or already claimed.
    qint64 waitingSince() const;
    // Claims a waiting handler for a new connection: its current peer is
    // closed without a reply when the handover (handleConnection) arrives.
    // False when the handler is no longer waiting.
    bool claimForHandover();
    // Shuts the current connection's socket down at once, from any thread,
    // ending any wait for the peer.
    void abortConnection();

    // Test seam: the next `count` descriptors fail to be adopted.
    static void failNextAdoptions(int count);

public slots:
    void handleConnection(tideweb::tSocketDescriptor socketDescriptor);

private slots:
    void read();
    void disconnected();
    void readTimeout();
    void holdOver();
    void thread_done();

private:
    // Serves the finished request now, or holds it when the request
    // handler asks; false when the connection is gone or a request is held.
    bool serveOrHold();
    void serve();
    void refuse(int status);
    void flushAndDisconnect();
    void setWaiting(bool waiting);
    void setRawIdle();
    qint64 waitingSinceLocked() const;
    void forgetDescriptor();
    // The listener's line for each connection, within the peer's budget.
    void logNewConnection(const QString &address);

    const HttpServerConfig config;
    HttpRequestHandler *requestHandler = nullptr;
    QTcpSocket *socket = nullptr;
    QThread *thread = nullptr;
    QTimer *readTimer = nullptr;
    QTimer *holdTimer = nullptr;
    HttpRequest *currentRequest = nullptr;
    PeerLogLimiter *logLimiter = nullptr;
    QString peer; // the current peer's address, as lines name it
    QHostAddress peerAddress; // the address `peer` was made from
    std::atomic<bool> busy{false};
    bool switching = false;
    bool holding = false;

    mutable QMutex stateLock; // guards the four below
    qint64 waitingSinceMs = -1;
    qint64 rawIdleSinceMs = -1;
    bool handoverPending = false;
    qintptr descriptor = -1;
};

} // namespace tideweb
