#include "FakeBoschRest.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

FakeBoschRest::FakeBoschRest(QObject *parent)
    : QObject(parent)
    , server(new QTcpServer(this))
{
    connect(server, &QTcpServer::newConnection, this, &FakeBoschRest::onNewConnection);
}

FakeBoschRest::~FakeBoschRest() = default;

bool FakeBoschRest::listen()
{
    return server->listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
}

quint16 FakeBoschRest::port() const
{
    return server->serverPort();
}

void FakeBoschRest::setReply(const QString &path, int status, const QByteArray &body)
{
    Answer a;
    a.status = status;
    a.body = body;
    answers.insert(path, a);
}

void FakeBoschRest::setHung(const QString &path, bool hung)
{
    if (hung)
        hungPaths.insert(path);
    else
        hungPaths.remove(path);
}

int FakeBoschRest::count(const QString &path) const
{
    return requestsTo(path).size();
}

QList<FakeBoschRest::Request> FakeBoschRest::requestsTo(const QString &path) const
{
    QList<Request> found;
    for (const Request &r : requests) {
        if (r.path == path)
            found.append(r);
    }
    return found;
}

int FakeBoschRest::pendingCount(const QString &path) const
{
    int n = 0;
    for (const auto &entry : unanswered) {
        if (entry.first && entry.first->state() == QAbstractSocket::ConnectedState && entry.second == path)
            ++n;
    }
    return n;
}

void FakeBoschRest::onNewConnection()
{
    while (QTcpSocket *socket = server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, &FakeBoschRest::onReadyRead);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this,
                [this, socket]() { buffers.remove(socket); });
    }
}

void FakeBoschRest::onReadyRead()
{
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    if (!socket)
        return;
    QByteArray &buffer = buffers[socket];
    buffer += socket->readAll();
    for (;;) {
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        Request request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = QString::fromLatin1(first.value(0));
        request.path = QString::fromLatin1(first.value(1));
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const int colon = line.indexOf(':');
            if (colon > 0)
                request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        const int length = request.headers.value("content-length").toInt();
        if (buffer.size() < end + 4 + length)
            return;
        request.body = buffer.mid(end + 4, length);
        buffer.remove(0, end + 4 + length);
        requests.append(request);
        if (hungPaths.contains(request.path))
            unanswered.append(qMakePair(QPointer<QTcpSocket>(socket), request.path));
        else
            answer(socket, request);
        emit requestReceived(request.path);
    }
}

void FakeBoschRest::answer(QTcpSocket *socket, const Request &request)
{
    const Answer a = answers.value(request.path);
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(a.status) + " Status\r\n";
    reply += "Content-Type: application/json\r\n";
    reply += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
    reply += "Connection: keep-alive\r\n\r\n";
    reply += a.body;
    socket->write(reply);
}
