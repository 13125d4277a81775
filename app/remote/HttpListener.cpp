/*
 * Accepts connections for the remote-control server and passes each descriptor on without reading
 * from it. listen() makes the handler pool on demand and then binds the port; for each accepted
 * descriptor Qt calls incomingConnection(), which queues it to a pool handler or answers 503
 * itself; close() stops accepting and then deletes the pool. The pool pointer is the state these
 * steps share, and null means there is no handler to ask.
 */
#include "remote/HttpListener.h"

#include "foundation/Util.h"
#include "remote/HttpConnectionHandler.h"
#include "remote/HttpConnectionHandlerPool.h"
#include "remote/PeerLogLimiter.h"

#include <QMetaType>
#include <QTcpSocket>

#include <unistd.h>

namespace tideweb {

namespace {

const QByteArray kTooManyConnections =
    "HTTP/1.1 503 too many connections\r\nConnection: close\r\n\r\nToo many connections\r\n";

void logLine(const char *function, const QString &text)
{
    Util::writeLog(QString::fromLatin1(function), text, false, TraceHub::MAJOR_MSG);
}

} // namespace

HttpListener::HttpListener(HttpRequestHandler *requestHandler, QObject *parent)
    : QTcpServer(parent), requestHandler(requestHandler)
{
    qRegisterMetaType<tSocketDescriptor>("tSocketDescriptor");
}

HttpListener::~HttpListener()
{
    // Run here, while the members still exist, because the pool is a plain pointer that no QObject
    // parent deletes.
    close();
}

bool HttpListener::listen(quint16 port)
{
    // A pool left by an earlier listen, even one whose bind failed, is kept, so a changed config
    // reaches it only after close().
    if (!pool)
        pool = new HttpConnectionHandlerPool(requestHandler, config);
    const bool listening = QTcpServer::listen(config.address, port);
    if (listening)
        logLine("listen", QStringLiteral("HttpListener: Listening on port=%1").arg(port));
    else
        logLine("listen", QStringLiteral("HttpListener: Cannot bind on port=%1, error=%2").arg(port).arg(errorString()));
    return isListening();
}

void HttpListener::close()
{
    // Accepting stops first, so that no new connection can reach a pool that is being deleted.
    QTcpServer::close();
    logLine("close", QStringLiteral("HttpListener: closed"));
    delete pool;
    pool = nullptr;
}

void HttpListener::incomingConnection(qintptr socketDescriptor)
{
    // Every connection is logged, within its peer's budget: by the handler
    // that takes it (which learns the peer's address as it adopts the
    // descriptor), or below. This thread (the GUI thread in the program)
    // only picks the handler.
    HttpConnectionHandler *handler = nullptr;
    if (pool) {
        handler = pool->getConnectionHandler();
        if (!handler)
            handler = pool->takeOverLongestWaiting();
    }
    if (handler) {
        const tSocketDescriptor descriptor = socketDescriptor;
        // Queued, so the descriptor is adopted in the handler's own thread, where its socket has
        // to live.
        QMetaObject::invokeMethod(
            handler, [handler, descriptor] { handler->handleConnection(descriptor); }, Qt::QueuedConnection);
        return;
    }
    auto *socket = new QTcpSocket(this);
    const bool adopted = socket->setSocketDescriptor(socketDescriptor);
    const QString peer = adopted ? PeerLogLimiter::addressText(socket->peerAddress()) : QString();
    if (pool)
        pool->logLimiter()->line(peer, QStringLiteral("incomingConnection"), QStringLiteral("HttpListener: New connection"));
    else
        logLine("incomingConnection", QStringLiteral("HttpListener: New connection"));
    // The socket did not take the descriptor, so it has to be closed here or it would leak.
    if (!adopted) {
        ::close(int(socketDescriptor));
        delete socket;
        return;
    }
    // Connected before the write, since the disconnect below may finish at once; otherwise it
    // waits until the reply is written.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->write(kTooManyConnections);
    socket->disconnectFromHost();
}

} // namespace tideweb
