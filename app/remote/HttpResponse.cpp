#include "remote/HttpResponse.h"

#include <QTcpSocket>

#include <sys/socket.h>
#include <sys/uio.h>

#include <cerrno>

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
    // A chunked reply always ends with its last chunk: until then its parts
    // may wait in the system for more, so a reply leaves in few segments.
    moreFollows = chunkedMode && !headersOnly && !last;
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
    // Small parts of a chunked reply wait here for the next one: the
    // connection handler always ends such a reply with its last chunk once
    // the handler returns, so a reply of small parts leaves in one send with
    // its headers and end. Unframed parts (the reply ends at the close) go
    // out as they come.
    if (last || !chunkedMode || gathered.size() >= kGatherBytes)
        push();
    if (last) {
        if (socket->isOpen())
            socket->flush();
        lastPartSent = true;
    }
}

void HttpResponse::gather(const QByteArray &bytes)
{
    // A large part goes to the socket as it is, after what waits before it
    // (both in one call to the system where it takes them).
    if (bytes.size() >= kGatherBytes) {
        writeToSocket(gathered, bytes);
        gathered.clear();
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

qint64 HttpResponse::sendDirect(const QByteArray &data, const QByteArray &then)
{
#if defined(MSG_NOSIGNAL)
    const qintptr descriptor = socket->socketDescriptor();
    if (descriptor < 0 || socket->bytesToWrite() > 0 || socket->state() != QAbstractSocket::ConnectedState)
        return 0;
    iovec parts[2];
    int count = 0;
    for (const QByteArray *bytes : {&data, &then}) {
        if (bytes->isEmpty())
            continue;
        parts[count].iov_base = const_cast<char *>(bytes->constData());
        parts[count].iov_len = size_t(bytes->size());
        ++count;
    }
    if (count == 0)
        return 0;
    msghdr message {};
    message.msg_iov = parts;
    message.msg_iovlen = count;
    int flags = MSG_NOSIGNAL;
#if defined(MSG_MORE)
    if (moreFollows)
        flags |= MSG_MORE;
#endif
    for (;;) {
        const ssize_t sent = ::sendmsg(int(descriptor), &message, flags);
        if (sent >= 0)
            return sent;
        if (errno != EINTR)
            return 0; // full, or an error the socket's own write reports
    }
#else
    Q_UNUSED(data)
    Q_UNUSED(then)
    return 0;
#endif
}

bool HttpResponse::writeToSocket(const QByteArray &data, const QByteArray &then)
{
    // While nothing waits in the socket's queue the bytes go straight to the
    // system: the socket's own queue would switch its write notifier on and
    // off again for every reply, each switch a wake-up of the thread's event
    // loop. What the system does not take goes through the queue, with its
    // bound below.
    const qint64 sent = sendDirect(data, then);
    const qint64 first = data.size();
    if (sent < first && !queue(data.constData() + sent, first - sent))
        return false;
    const qint64 skip = qMax<qint64>(0, sent - first);
    return queue(then.constData() + skip, then.size() - skip);
}

bool HttpResponse::queue(const char *data, qint64 total)
{
    qint64 offset = 0;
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
        const qint64 written = socket->write(data + offset, total - offset);
        if (written < 0)
            return false;
        offset += written;
    }
    return true;
}

} // namespace tideweb
