#pragma once

#include "remote/HttpListener.h"
#include "remote/HttpRequestHandler.h"

#include <QByteArray>
#include <QHostAddress>
#include <QSemaphore>
#include <QTcpSocket>

#include <atomic>
#include <memory>

// What the listener tests share: a request handler whose answers the path
// chooses, and a client socket that collects what it receives while the
// test's event loop runs.
namespace RemoteTestSupport {

// "/hold": waits on `latch` (released by the test) then answers "held";
// "/throw": throws; "/unframed": two parts without length or chunks;
// "/large": 32 MiB in parts of 64 KiB; anything else: "ok:" + path as a
// single last part (Content-Length).
class ScriptedHandler : public tideweb::HttpRequestHandler
{
public:
    void service(tideweb::HttpRequest &request, tideweb::HttpResponse &response) override;

    QSemaphore latch;
    std::atomic<int> holding{0};
    std::atomic<int> served{0};
    std::atomic<bool> largeStarted{false};
};

struct Client
{
    std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
    QByteArray received;

    // Connects and waits for the connection (event loop running); `from`
    // (another address of 127.0.0.0/8) is the client's own address.
    bool open(quint16 port, const QHostAddress &from = QHostAddress());
    void send(const QByteArray &bytes);
    // Runs the event loop until `size` bytes arrived (or 20 s passed).
    bool waitFor(int size);
    // Runs the event loop until the peer closed (or 20 s passed).
    bool waitClosed();
    bool isClosed() const;
    void take();
};

// A listener on 127.0.0.1, port 0, with the given times.
std::unique_ptr<tideweb::HttpListener> listen(tideweb::HttpRequestHandler *handler,
                                              tideweb::HttpServerConfig config = {});

} // namespace RemoteTestSupport
