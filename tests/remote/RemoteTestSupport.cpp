/*
 * Gives listener tests both ends of a connection: a handler that picks its behaviour by the
 * request path, and a client that gathers everything it receives in one buffer. The waits run the
 * event loop and read as they go, so a test calls open, send and then a wait. The counters and the
 * latch let a test follow a request while the handler is busy.
 */
#include "RemoteTestSupport.h"

#include "remote/HttpRequest.h"
#include "remote/HttpResponse.h"

#include <QTest>

#include <stdexcept>

namespace RemoteTestSupport {

void ScriptedHandler::service(tideweb::HttpRequest &request, tideweb::HttpResponse &response)
{
    const QByteArray path = request.getPath();
    if (path == "/hold") {
        // Raised before the blocking acquire, so a test can see that a request is waiting. Another
        // thread has to release the latch.
        ++holding;
        latch.acquire();
        --holding;
        response.write("held", true);
    } else if (path == "/throw") {
        throw std::runtime_error("scripted");
    } else if (path == "/unframed") {
        response.setHeader("connection", "close");
        response.write("un", false);
        response.write("framed", false);
    } else if (path == "/large") {
        largeStarted = true;
        const QByteArray piece(65536, 'L');
        for (int i = 0; i < 512; ++i)
            response.write(piece, false);
    } else {
        response.write("ok:" + path, true);
    }
    // A request that throws leaves before this line and isn't counted.
    ++served;
}

bool Client::open(quint16 port, const QHostAddress &from)
{
    // A null address leaves the choice to the system.
    if (!from.isNull() && !socket->bind(from))
        return false;
    socket->connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    return QTest::qWaitFor([this] { return socket->state() == QAbstractSocket::ConnectedState; }, 20000);
}

void Client::send(const QByteArray &bytes)
{
    socket->write(bytes);
    socket->flush();
}

void Client::take()
{
    received += socket->readAll();
}

bool Client::waitFor(int size)
{
    return QTest::qWaitFor([this, size] {
        take();
        return received.size() >= size;
    }, 20000);
}

bool Client::waitClosed()
{
    return QTest::qWaitFor([this] {
        take();
        return socket->state() == QAbstractSocket::UnconnectedState;
    }, 20000);
}

bool Client::isClosed() const
{
    return socket->state() == QAbstractSocket::UnconnectedState;
}

std::unique_ptr<tideweb::HttpListener> listen(tideweb::HttpRequestHandler *handler, tideweb::HttpServerConfig config)
{
    config.address = QHostAddress(QHostAddress::LocalHost);
    auto listener = std::make_unique<tideweb::HttpListener>(handler, nullptr);
    // The configuration must be in place before listening starts. Port 0 lets the system pick a
    // free port.
    listener->setConfig(config);
    if (!listener->listen(0))
        return nullptr;
    return listener;
}

} // namespace RemoteTestSupport
