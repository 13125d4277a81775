#pragma once

#include "remote/HttpCookie.h"

#include <QByteArray>
#include <QMap>

class QTcpSocket;

namespace tideweb {

// The writer through which a request handler answers one request.
//
// Collects status and headers, forms the status line and the headers (in
// byte order of their names, then the cookies) just before the first part
// of the body, and chooses by that first write between an announced length
// (a single last part) and chunked parts. With "Connection: close" among its
// headers the parts go out unframed. In raw mode only the body bytes are
// written and the last-part flag stays false. For a HEAD request
// (setHeadOnly) the status line and headers are the same as for GET and no
// body byte or chunk is sent.
// Writes are gathered: the headers go to the socket with the first part;
// the small parts of a chunked reply with their frames wait for its last
// chunk (or until kGatherBytes are gathered; a large part goes out at once
// after what waits before it), so a small reply leaves in one send. While
// the socket's queue is empty a write goes straight to the system (no
// notifier switched on and off; the parts of a chunked reply before its
// last one marked as followed by more, so they leave in few segments); the
// rest waits in the queue.
//
// Thread: used only on the connection thread that owns the socket; takes no
// lock. The socket is not owned. Bounds: before each socket write it waits
// while more than kMaxPendingBytes are still queued on the socket; a peer
// that takes no byte for writeTimeout() milliseconds (30000 unless set)
// makes the write fail: the socket is aborted and nothing more is written.
class HttpResponse
{
public:
    static constexpr qint64 kMaxPendingBytes = 16384;
    static constexpr int kGatherBytes = 16384;
    static constexpr int kDefaultWriteTimeoutMs = 30000;

    HttpResponse(QTcpSocket *socket, bool raw);
    HttpResponse(const HttpResponse &) = delete;
    HttpResponse &operator=(const HttpResponse &) = delete;

    // Replaces the value of the same name (names compare byte for byte).
    void setHeader(const QByteArray &name, const QByteArray &value);
    void setHeader(const QByteArray &name, int value);
    const QMap<QByteArray, QByteArray> &getHeaders() const { return headers; }
    void setStatus(int statusCode, const QByteArray &description = QByteArray());
    int getStatusCode() const { return statusCode; }
    void setCookie(const HttpCookie &cookie);
    const QMap<QByteArray, HttpCookie> &getCookies() const { return cookies; }

    // Sends one part of the body; `last` marks the last one.
    void write(const QByteArray &data, bool last = false);
    bool hasSentLastPart() const { return lastPartSent; }
    bool isRaw() const { return rawMode; }
    // A HEAD request: headers only.
    void setHeadOnly(bool headOnly) { headersOnly = headOnly; }

    // How long a peer may take no byte while the socket's queue is full.
    void setWriteTimeout(int milliseconds) { writeTimeoutMs = milliseconds; }
    int writeTimeout() const { return writeTimeoutMs; }

    // Asks the connection handler to close the connection after this
    // request without sending anything more (a refused raw command).
    void setDropConnection() { dropConnection = true; }
    bool dropsConnection() const { return dropConnection; }

private:
    void writeHeaders();
    void gather(const QByteArray &bytes);
    // Hands the gathered bytes to the socket.
    void push();
    // Writes `data`, then `then`; false when the connection was given up.
    bool writeToSocket(const QByteArray &data, const QByteArray &then = QByteArray());
    // Sends what the system takes at once of `data` and `then`, bypassing
    // the socket's queue while it is empty; the number of bytes sent (0 when
    // none or on an error).
    qint64 sendDirect(const QByteArray &data, const QByteArray &then);
    // Hands bytes to the socket's queue within its bound.
    bool queue(const char *data, qint64 total);

    bool rawMode = false;
    QMap<QByteArray, QByteArray> headers;
    QTcpSocket *socket = nullptr;
    int statusCode = 200;
    QByteArray statusText = "OK";
    bool headersSent = false;
    bool lastPartSent = false;
    bool chunkedMode = false;
    bool headersOnly = false;
    QByteArray gathered;
    QMap<QByteArray, HttpCookie> cookies;
    int writeTimeoutMs = kDefaultWriteTimeoutMs;
    bool dropConnection = false;
    bool moreFollows = false; // a part of a chunked reply before its last one
};

} // namespace tideweb
