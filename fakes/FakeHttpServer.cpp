/*
 * Takes connections on a loopback address, plain or TLS, and gathers the bytes of each until a
 * whole HTTP request is there. The request is recorded, then either parked without an answer or
 * answered by the gate, by a subclass or from what is stored for its path, in that order of
 * precedence. Answers go out whole, in timed parts or without end. Taking the listener down keeps
 * the address, port and stored answers, so that resume() can bring the same server back.
 */
#include "FakeHttpServer.h"

#include "ToolAddress.h"

#include <QHostAddress>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {

// Counts all that waits in one connection's buffer: headers, body and any further requests
// together.
constexpr int kMaxRequestBytes = 1024 * 1024;

// A TCP server whose connections speak TLS when it has a configuration.
class FixtureListener : public QTcpServer
{
public:
    explicit FixtureListener(QObject *parent)
        : QTcpServer(parent)
    {
    }
    // Both fields are read when a connection arrives, so listenTls() fills them in before it
    // listens.
    bool tls = false;
    QSslConfiguration configuration;

protected:
    // Builds an encrypted socket in place of the plain one. It is a QTcpSocket too, so the rest of
    // the server handles both alike.
    void incomingConnection(qintptr descriptor) override
    {
        if (!tls) {
            QTcpServer::incomingConnection(descriptor);
            return;
        }
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // The handshake uses this certificate and key, so they must be in place before encryption
        // starts.
        socket->setSslConfiguration(configuration);
        addPendingConnection(socket);
        socket->startServerEncryption();
    }
};

} // namespace

FakeHttpServer::FakeHttpServer(QObject *parent)
    : QObject(parent)
    , server(new FixtureListener(this))
{
    connect(server, &QTcpServer::newConnection, this, &FakeHttpServer::onNewConnection);
}

FakeHttpServer::~FakeHttpServer() = default;

bool FakeHttpServer::setListenAddress(const QHostAddress &loopbackAddress, quint16 port)
{
    if (!ToolAddress::isLoopbackIpv4(loopbackAddress))
        return false;
    listenAddress = loopbackAddress;
    listenPort = port;
    return true;
}

// With port 0 the system picks one, say 40001, and that number replaces the 0. A failed attempt
// leaves the stored port as it was.
bool FakeHttpServer::listen()
{
    if (!server->listen(listenAddress, listenPort))
        return false;
    // resume() listens on the same port again.
    listenPort = server->serverPort();
    return true;
}

QString FakeHttpServer::listenError() const
{
    return server->isListening() ? QString() : server->errorString();
}

void FakeHttpServer::refuse()
{
    // Keeps new clients out but leaves accepted sockets open, which is why these are aborted next.
    server->close();
    // Plain and TLS sockets are both direct children of the listener, so one search finds both
    // kinds.
    const QList<QTcpSocket *> open = server->findChildren<QTcpSocket *>(QString(), Qt::FindDirectChildrenOnly);
    for (QTcpSocket *socket : open)
        socket->abort();
    unanswered.clear();
}

bool FakeHttpServer::resume()
{
    return server->isListening() || listen();
}

// The TLS flag stays set, so a later resume() speaks HTTPS again.
bool FakeHttpServer::listenTls(const QSslConfiguration &configuration)
{
    // The constructor put a FixtureListener here, which makes the cast valid.
    auto *listener = static_cast<FixtureListener *>(server);
    listener->tls = true;
    listener->configuration = configuration;
    return listen();
}

// 0 while nothing listens, so ask only after a successful listen.
quint16 FakeHttpServer::port() const
{
    return server->serverPort();
}

QString FakeHttpServer::hostAndPort() const
{
    return QStringLiteral("%1:%2").arg(listenAddress.toString()).arg(port());
}

void FakeHttpServer::setReply(const QString &path, int status, const QByteArray &body, const QByteArray &contentType)
{
    // Starts from what the path already has, so headers, trickle and endless settings made earlier
    // stay.
    Answer a = answers.value(path);
    a.status = status;
    a.body = body;
    a.contentType = contentType;
    answers.insert(path, a);
}

void FakeHttpServer::setReplyHeader(const QString &path, const QByteArray &name, const QByteArray &value)
{
    // A path without a reply yet gets the default 404 entry here. The same name given twice makes
    // two header lines.
    answers[path].headers.append(qMakePair(name, value));
}

void FakeHttpServer::setTrickle(const QString &path, int chunkBytes, int intervalMs)
{
    answers[path].chunkBytes = chunkBytes;
    answers[path].intervalMs = intervalMs;
}

void FakeHttpServer::setEndless(const QString &path, int intervalMs)
{
    answers[path].endless = true;
    answers[path].intervalMs = intervalMs;
}

// Applies to requests that come later: one already parked stays unanswered after the mark is
// removed.
void FakeHttpServer::setHung(const QString &path, bool hung)
{
    if (hung)
        hungPaths.insert(path);
    else
        hungPaths.remove(path);
}

int FakeHttpServer::count(const QString &path) const
{
    return requestsTo(path).size();
}

QList<FakeHttpServer::Request> FakeHttpServer::requestsTo(const QString &path) const
{
    QList<Request> found;
    for (const Request &r : requests) {
        if (r.path == path)
            found.append(r);
    }
    return found;
}

// Entries stay listed when their client leaves, so only those with a socket still connected count.
// Two parked requests on one connection count as two.
int FakeHttpServer::pendingCount(const QString &path) const
{
    int n = 0;
    for (const auto &entry : unanswered) {
        if (entry.first && entry.first->state() == QAbstractSocket::ConnectedState && entry.second == path)
            ++n;
    }
    return n;
}

void FakeHttpServer::onNewConnection()
{
    while (QTcpSocket *socket = server->nextPendingConnection()) {
        ++connections;
        open.removeAll(QPointer<QTcpSocket>());
        open.append(socket);
        connect(socket, &QTcpSocket::readyRead, this, &FakeHttpServer::onReadyRead);
        // Not deleted at once, because abort() can emit disconnected while onReadyRead() is still
        // running for this socket.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The key is a plain pointer: a later socket at the same address must not inherit old
        // bytes.
        connect(socket, &QObject::destroyed, this, [this, socket]() { buffers.remove(socket); });
    }
}

void FakeHttpServer::onReadyRead()
{
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    if (!socket)
        return;
    QByteArray &buffer = buffers[socket];
    buffer += socket->readAll();
    if (buffer.size() > kMaxRequestBytes) {
        socket->abort();
        return;
    }
    // One read can bring several requests or part of one, so this goes on until no complete
    // request is left.
    for (;;) {
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // For "GET /a?x=1 HTTP/1.1" the target is /a?x=1 and the path /a. Trimming takes off the
        // carriage return that the split leaves.
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        Request request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = QString::fromLatin1(first.value(0));
        request.target = QString::fromLatin1(first.value(1));
        request.path = request.target.section(QLatin1Char('?'), 0, 0);
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const int colon = line.indexOf(':');
            if (colon > 0)
                request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        // A missing or unreadable length gives 0, which means no body.
        const int length = request.headers.value("content-length").toInt();
        // With the blank line at 100 and a length of 20, 124 bytes are needed. Until then the
        // buffer is left whole, and the headers are parsed again when more arrives.
        if (buffer.size() < end + 4 + length)
            return;
        request.body = buffer.mid(end + 4, length);
        buffer.remove(0, end + 4 + length);
        requests.append(request);
        if (silentMode || hungPaths.contains(request.path))
            unanswered.append(qMakePair(QPointer<QTcpSocket>(socket), request.path));
        else
            answer(socket, request);
        // Emitted last, so a slot already finds the request recorded and its answer started or
        // parked.
        emit requestReceived(request.path);
    }
}

void FakeHttpServer::dropConnections()
{
    const QList<QPointer<QTcpSocket>> sockets = open;
    open.clear();
    for (const QPointer<QTcpSocket> &socket : sockets) {
        if (socket)
            socket->abort();
    }
}

bool FakeHttpServer::respond(const Request &, int *, QByteArray *)
{
    return false;
}

void FakeHttpServer::answer(QTcpSocket *socket, const Request &request)
{
    Answer a = answers.value(request.path);
    int ownStatus = 0;
    QByteArray ownBody;
    const int gated = requestGate ? requestGate(request) : 0;
    if (gated) {
        // A fresh entry drops the path's body, extra headers and timing: a gate status of 401 goes
        // out with an empty body.
        a = Answer();
        a.status = gated;
    } else if (respond(request, &ownStatus, &ownBody)) {
        a = Answer();
        a.status = ownStatus;
        a.body = ownBody;
    }
    if (a.endless) {
        socket->write("HTTP/1.1 " + QByteArray::number(a.status) + " Status\r\nContent-Type: "
                      + (a.contentType.isEmpty() ? QByteArrayLiteral("application/json") : a.contentType)
                      + "\r\nConnection: close\r\n\r\n");
        auto *timer = new QTimer(socket);
        const QByteArray body = a.body;
        connect(timer, &QTimer::timeout, socket, [this, socket, body]() {
            // Only while the client keeps up: never more than a few copies
            // wait in the socket.
            if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * body.size()) {
                socket->write(body);
                endlessSent += body.size();
            }
        });
        timer->start(a.intervalMs);
        return;
    }
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(a.status) + " Status\r\n";
    reply += "Content-Type: " + (a.contentType.isEmpty() ? QByteArrayLiteral("application/json") : a.contentType) + "\r\n";
    reply += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
    for (const auto &header : a.headers)
        reply += header.first + ": " + header.second + "\r\n";
    reply += "Connection: keep-alive\r\n\r\n";
    if (a.chunkBytes <= 0) {
        reply += a.body;
        socket->write(reply);
        return;
    }
    socket->write(reply);
    // The body in parts, on a timer that dies with the connection.
    auto *timer = new QTimer(socket);
    auto sent = std::make_shared<int>(0);
    const QByteArray body = a.body;
    const int chunk = a.chunkBytes;
    // 10 bytes in chunks of 4 go out as 4, 4 and 2. The offset, shared between timeouts, is then
    // 12 and the timer stops.
    connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body, chunk]() {
        socket->write(body.mid(*sent, chunk));
        *sent += chunk;
        if (*sent >= body.size())
            timer->stop();
    });
    timer->start(a.intervalMs);
}
