#include "remote/HttpResponse.h"

#include <QTcpSocket>

namespace tideweb {

HttpResponse::HttpResponse(QTcpSocket *socket, bool raw) : rawMode(raw), socket(socket) {}

void HttpResponse::setHeader(const QByteArray &name, const QByteArray &value)
{
    headers.insert(name, value);
}

void HttpResponse::setHeader(const QByteArray &name, int value)
{
    headers.insert(name, QByteArray::number(value));
}

void HttpResponse::setStatus(int code, const QByteArray &description)
{
    statusCode = code;
    statusText = description;
}

void HttpResponse::setCookie(const HttpCookie &cookie)
{
    if (!cookie.name.isEmpty())
        cookies.insert(cookie.name, cookie);
}

void HttpResponse::write(const QByteArray &data, bool last)
{
    if (rawMode) {
        writeToSocket(data);
        if (socket->isOpen())
            socket->flush();
        return;
    }
    if (!headersSent) {
        if (last) {
            headers.insert("Content-Length", QByteArray::number(data.size()));
        } else {
            QByteArray connection = headers.value("Connection");
            if (!headers.contains("Connection"))
                connection = headers.value("connection");
            if (connection.toLower() != "close") {
                headers.insert("Transfer-Encoding", "chunked");
                chunkedMode = true;
                headers.remove("Content-Length");
            }
        }
        writeHeaders();
    }
    if (!data.isEmpty() && !headersOnly) {
        if (chunkedMode) {
            gather(QByteArray::number(data.size(), 16) + "\r\n");
            gather(data);
            gather("\r\n");
        } else {
            gather(data);
        }
    }
    if (last && chunkedMode && !headersOnly)
        gather("0\r\n\r\n");
    // The socket keeps what it is handed until the flush (or the thread's
    // next turn of its event loop): a reply written in one go leaves in one
    // send.
    push();
    if (last) {
        if (socket->isOpen())
            socket->flush();
        lastPartSent = true;
    }
}

void HttpResponse::gather(const QByteArray &bytes)
{
    // A large part goes to the socket as it is, after what waits before it.
    if (bytes.size() >= kGatherBytes) {
        push();
        writeToSocket(bytes);
        return;
    }
    gathered += bytes;
}

void HttpResponse::push()
{
    if (gathered.isEmpty())
        return;
    writeToSocket(gathered);
    gathered.clear();
}

void HttpResponse::writeHeaders()
{
    QByteArray &buffer = gathered;
    buffer.reserve(512);
    buffer += "HTTP/1.1 ";
    buffer += QByteArray::number(statusCode);
    buffer += ' ';
    buffer += statusText;
    buffer += "\r\n";
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        buffer += it.key();
        buffer += ": ";
        buffer += it.value();
        buffer += "\r\n";
    }
    for (auto it = cookies.cbegin(); it != cookies.cend(); ++it) {
        buffer += "Set-Cookie: ";
        buffer += it.value().toByteArray();
        buffer += "\r\n";
    }
    buffer += "\r\n";
    headersSent = true;
}

bool HttpResponse::writeToSocket(const QByteArray &data)
{
    qint64 offset = 0;
    const qint64 total = data.size();
    while (socket->isOpen() && offset < total) {
        if (socket->bytesToWrite() > kMaxPendingBytes) {
            if (!socket->waitForBytesWritten(writeTimeoutMs)) {
                if (!socket->isOpen() || socket->state() != QAbstractSocket::ConnectedState)
                    return true; // the peer went away: nothing more to send
                // The peer took no byte within the bound: give the
                // connection up so that no later part waits again.
                socket->abort();
                return false;
            }
            continue;
        }
        const qint64 written = socket->write(data.constData() + offset, total - offset);
        if (written < 0)
            return false;
        offset += written;
    }
    return true;
}

} // namespace tideweb
