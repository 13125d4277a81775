#pragma once

#include <QObject>

namespace tideweb {

class HttpRequest;
class HttpResponse;

// The base of every request handler that the connection handlers call.
//
// Thread: service() runs on the connection threads, several at a time; a
// derived handler must be safe for that and hand anything meant for the GUI
// thread over by queued signals. The default answers 501 "not implemented".
// Before service(), the connection handler asks holdTime(): a handler may
// have a finished request wait (the remote-control API slows password
// guessing so); the connection handler asks again once the time is over.
class HttpRequestHandler : public QObject
{
    Q_OBJECT
public:
    explicit HttpRequestHandler(QObject *parent = nullptr);
    ~HttpRequestHandler() override;

    virtual void service(HttpRequest &request, HttpResponse &response);
    // How long (ms) the request must wait before it is served; 0: now.
    virtual qint64 holdTime(HttpRequest &request);
};

} // namespace tideweb
