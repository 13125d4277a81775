#pragma once

#include "remote/HttpServerConfig.h"

#include <QTcpServer>

namespace tideweb {

class HttpConnectionHandlerPool;
class HttpRequestHandler;

// The remote-control server's TCP listener: hands each accepted connection
// to a connection handler of its pool, takes over the handler of the peer
// that has waited longest without a complete request when all are taken,
// and answers the 503 text only when every handler is serving or holds an
// accepted raw-command connection.
//
// Thread: lives on the thread that made it (the GUI thread); listen, close
// and incomingConnection run there. The request handler is not owned and
// must outlive the pool. close() returns once every handler thread has
// finished; it shuts every connection down first, so no peer holds it up.
class HttpListener : public QTcpServer
{
    Q_OBJECT
public:
    HttpListener(HttpRequestHandler *requestHandler, QObject *parent);
    ~HttpListener() override;

    // Test seam: address and times; takes effect at the next pool made.
    void setConfig(const HttpServerConfig &config) { this->config = config; }
    const HttpServerConfig &getConfig() const { return config; }

    bool listen(quint16 port);
    void close();

    // The pool, or null before the first listen and after close.
    HttpConnectionHandlerPool *getPool() const { return pool; }

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    HttpRequestHandler *requestHandler = nullptr;
    HttpConnectionHandlerPool *pool = nullptr;
    HttpServerConfig config;
};

} // namespace tideweb
