/*
 * Builds canned replies for the fake camera and writes them out as HTTP/1.1 bytes, with the action
 * deciding whether the body is included.
 */
#include "FakeCameraReply.h"

FakeCameraReply FakeCameraReply::text(const QByteArray &body, int status)
{
    FakeCameraReply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

FakeCameraReply FakeCameraReply::stream(qint64 bytes, bool announceLength)
{
    FakeCameraReply reply;
    reply.action = Stream;
    reply.streamBytes = bytes;
    reply.announceLength = announceLength;
    return reply;
}

QByteArray FakeCameraReply::reasonPhrase(int status)
{
    switch (status) {
    case 200: return QByteArrayLiteral("OK");
    case 401: return QByteArrayLiteral("Unauthorized");
    case 403: return QByteArrayLiteral("Forbidden");
    case 404: return QByteArrayLiteral("Not Found");
    case 500: return QByteArrayLiteral("Internal Server Error");
    case 503: return QByteArrayLiteral("Service Unavailable");
    // A status without a phrase here still gets a word, so the status line keeps its three parts.
    default: return QByteArrayLiteral("Status");
    }
}

QByteArray FakeCameraReply::toBytes(bool keepAlive) const
{
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    bytes += "Content-Type: " + contentType + "\r\n";
    for (const auto &header : headers)
        bytes += header.first + ": " + header.second + "\r\n";
    // A stream gets its head only. With no length announced, the client can tell the end of the
    // body only by the close, so keepAlive is ignored here.
    if (action == Stream) {
        if (announceLength)
            bytes += "Content-Length: " + QByteArray::number(streamBytes) + "\r\n";
        bytes += "Connection: close\r\n\r\n";
        return bytes;
    }
    // An empty body still announces 0, so a client on a kept connection knows that the answer is
    // complete.
    bytes += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    bytes += keepAlive ? QByteArrayLiteral("Connection: keep-alive\r\n") : QByteArrayLiteral("Connection: close\r\n");
    bytes += "\r\n";
    bytes += body;
    return bytes;
}
