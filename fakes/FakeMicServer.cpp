/*
 * Plays the device side of a TCP, UDP or WebSocket link and gives each peer a numeric id under
 * which its traffic is recorded. Incoming bytes go through record() to handleReceived(), which a
 * subclass can override and which here answers from a script of triggers and replies. Replies go
 * out through writeRaw(), which picks the transport. A WebSocket peer starts as a TCP connection
 * and is handed over once its handshake is complete. Peers stay in the table after closing, marked
 * as not open, so ids and records remain valid. The behaviour mode and the silent flag are read as
 * events happen, so both can change in the middle of a connection.
 */
#include "FakeMicServer.h"

#include "EventLoopWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

#include <sys/socket.h>

#include <algorithm>

namespace {

// Accepts plain or TLS connections.
class KitTcpServer : public QTcpServer
{
public:
    explicit KitTcpServer(QObject *parent)
        : QTcpServer(parent)
    {
    }

    // Read for each arriving connection, so a change made while listening affects the connections
    // that follow.
    bool useTls = false;
    QSslConfiguration tls;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        if (!useTls) {
            QTcpServer::incomingConnection(descriptor);
            return;
        }
        // Parented to the server, as the plain sockets are, and queued like them, so
        // onTcpConnection() takes both from the same place.
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setSslConfiguration(tls);
        socket->startServerEncryption();
        addPendingConnection(socket);
    }
};

bool isLoopback(const QHostAddress &address)
{
    return address.isLoopback();
}

} // namespace

// No socket is made here; listen() creates what the transport needs.
FakeMicServer::FakeMicServer(Transport transport, QObject *parent)
    : QObject(parent)
    , kind(transport)
{
}

FakeMicServer::~FakeMicServer()
{
    for (auto it = peers.begin(); it != peers.end(); ++it) {
        if (it->webSocket) {
            // abort() can emit disconnected, which would run markClosed() and its signals during
            // destruction, so this object stops listening first.
            it->webSocket->disconnect(this);
            it->webSocket->abort();
        }
        if (it->tcp) {
            it->tcp->disconnect(this);
            it->tcp->abort();
        }
    }
}

// One clock for all servers in the process, started by the first call, so times recorded by
// different servers can be compared.
qint64 FakeMicServer::clockMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

// Binds the transport and remembers where. Sockets and servers are made on the first call and used
// again after a stop, so their signals are connected only once.
bool FakeMicServer::listen(const QHostAddress &address, quint16 port)
{
    clockMs();
    if (!isLoopback(address)) {
        qWarning("FakeMicServer: only loopback addresses are used");
        lastListenError = QStringLiteral("not a loopback address");
        return false;
    }
    // Kept even when nothing is bound below, so that leaving Refuse later can listen here.
    boundAddress = address;
    boundPort = port;
    if (mode == Behaviour::Refuse)
        return true;
    if (kind == Transport::Udp) {
        if (!udpSocket) {
            udpSocket = new QUdpSocket(this);
            connect(udpSocket, &QUdpSocket::readyRead, this, &FakeMicServer::onUdpReadyRead);
        }
        if (!udpSocket->bind(address, port)) {
            lastListenError = udpSocket->errorString();
            return false;
        }
        // A requested port 0 is replaced by the one the system chose, so resume() returns to the
        // same port.
        boundPort = udpSocket->localPort();
        return true;
    }
    // This server does not listen itself: it gets accepted sockets from upgradeToWebSocket(). Any
    // TLS is already handled by the TCP server, hence the non-secure mode.
    if (kind == Transport::WebSocket && !webSocketServer) {
        webSocketServer = new QWebSocketServer(QStringLiteral("FakeMicServer"),
                                               QWebSocketServer::NonSecureMode, this);
        connect(webSocketServer, &QWebSocketServer::newConnection, this,
                &FakeMicServer::onWebSocketConnection);
    }
    if (!tcpServer) {
        auto *server = new KitTcpServer(this);
        // Takes over what setTls() stored before the server existed.
        server->useTls = useTls;
        server->tls = tls;
        tcpServer = server;
        connect(tcpServer, &QTcpServer::newConnection, this, &FakeMicServer::onTcpConnection);
    }
    if (!tcpServer->listen(address, port)) {
        lastListenError = tcpServer->errorString();
        return false;
    }
    boundPort = tcpServer->serverPort();
    return true;
}

// Before a first listen() the stored address is null and this fails. In Refuse mode it returns
// true with nothing bound.
bool FakeMicServer::resume()
{
    if (isListening())
        return true;
    return listen(boundAddress, boundPort);
}

// Accepted TCP and WebSocket connections stay open; only new ones are kept out.
void FakeMicServer::stopListening()
{
    if (tcpServer)
        tcpServer->close();
    if (udpSocket)
        udpSocket->close();
}

bool FakeMicServer::isListening() const
{
    if (kind == Transport::Udp)
        return udpSocket && udpSocket->state() == QAbstractSocket::BoundState;
    return tcpServer && tcpServer->isListening();
}

void FakeMicServer::setBehaviour(Behaviour behaviour)
{
    // Set before resume(), because listen() reads it and would bind nothing while it still said
    // Refuse.
    mode = behaviour;
    if (mode == Behaviour::Refuse)
        stopListening();
    else if (!boundAddress.isNull())
        resume();
}

void FakeMicServer::setTls(const QSslConfiguration &configuration)
{
    tls = configuration;
    useTls = true;
    // The server exists only after listen(), and listen() makes it a KitTcpServer, so the cast
    // holds. Before that the stored values wait for it.
    if (auto *server = static_cast<KitTcpServer *>(tcpServer)) {
        server->useTls = true;
        server->tls = configuration;
    }
}

void FakeMicServer::setGreeting(const QByteArray &text)
{
    greeting = text;
}

// The trigger must hold at least one byte: the loop in handleReceived() ends because each match
// shortens the waiting bytes.
void FakeMicServer::addReply(const QByteArray &trigger, const QByteArray &reply)
{
    script.append(qMakePair(trigger, reply));
}

// Bytes already waiting for a match stay with their connection, so a rule added later can still
// match them.
void FakeMicServer::clearScript()
{
    script.clear();
    greeting.clear();
}

// The cuts apply to the greeting and the scripted replies. A direct send() still goes out whole.
void FakeMicServer::setReplyCuts(const QList<int> &cuts, int gapMs)
{
    replyCuts = cuts;
    replyGapMs = gapMs;
}

// Ids count upward and are not reused, so an old id keeps pointing at its own records. The new
// peer also becomes the default target of send().
int FakeMicServer::addPeer(const QHostAddress &address, quint16 port)
{
    const int id = nextConnectionId++;
    Peer peer;
    peer.address = address;
    peer.port = port;
    peer.open = true;
    peers.insert(id, peer);
    lastConnection = id;
    ConnectionEvent event;
    event.atMs = clockMs();
    event.connection = id;
    event.opened = true;
    event.peer = address;
    event.peerPort = port;
    connectionEvents.append(event);
    return id;
}

void FakeMicServer::markClosed(int connection)
{
    auto it = peers.find(connection);
    // A close can be reported twice, by the socket's signal and by the caller that aborted it;
    // only the first one counts.
    if (it == peers.end() || !it->open)
        return;
    it->open = false;
    ConnectionEvent event;
    event.atMs = clockMs();
    event.connection = connection;
    event.opened = false;
    event.peer = it->address;
    event.peerPort = it->port;
    connectionEvents.append(event);
    emit connectionClosed(connection);
}

void FakeMicServer::record(int connection, const QByteArray &bytes)
{
    Chunk chunk;
    chunk.atMs = clockMs();
    chunk.connection = connection;
    chunk.bytes = bytes;
    chunks.append(chunk);
    // Listeners hear of the bytes before any answer is made, and the chunk is already stored by
    // then.
    emit bytesReceived(connection, bytes);
    // A silent device takes everything in and answers nothing.
    if (!silentMode)
        handleReceived(connection, bytes);
}

void FakeMicServer::onTcpConnection()
{
    while (tcpServer->hasPendingConnections()) {
        QTcpSocket *socket = tcpServer->nextPendingConnection();
        // Turns off the joining of small writes, so the pieces of a split reply leave separately.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        const int id = addPeer(socket->peerAddress(), socket->peerPort());
        peers[id].tcp = socket;
        connect(socket, &QTcpSocket::disconnected, this, [this, id]() { markClosed(id); });
        // No greeting yet: a WebSocket peer gets it in onWebSocketConnection(), after the
        // handshake.
        if (kind == Transport::WebSocket) {
            upgradeToWebSocket(id, socket);
            continue;
        }
        watchTcp(id, socket);
        emit connectionOpened(id);
        if (mode != Behaviour::Stall)
            handleOpened(id);
    }
}

// Each read becomes one chunk, wherever TCP happened to cut the stream.
void FakeMicServer::watchTcp(int id, QTcpSocket *socket)
{
    connect(socket, &QTcpSocket::readyRead, this, [this, id, socket]() {
        const QByteArray bytes = socket->readAll();
        if (!bytes.isEmpty())
            record(id, bytes);
    });
}

void FakeMicServer::upgradeToWebSocket(int id, QTcpSocket *socket)
{
    // The handshake is recorded as it arrives; a stalled server never
    // answers it, otherwise the WebSocket server takes the socket over.
    auto takeOver = [this, id, socket]() {
        if (mode == Behaviour::Stall || silentMode || !socket->property("kitHandshake").toByteArray().isEmpty())
            return;
        // Peeking leaves the request in the socket, where the WebSocket server has to read it for
        // itself.
        const QByteArray seen = socket->peek(socket->bytesAvailable());
        const int end = seen.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray request = seen.left(end + 4);
        // Marks the socket as handed over, so takeOver() does nothing if it runs again.
        socket->setProperty("kitHandshake", request);
        handshakes.insert(id, request);
        // Removes the readyRead handler, so this class no longer reads what belongs to the
        // WebSocket. The disconnected handler goes with it and is connected again next.
        socket->disconnect(this);
        connect(socket, &QTcpSocket::disconnected, this, [this, id]() { markClosed(id); });
        socket->setParent(nullptr);
        peers[id].tcp.clear();
        // Kept for what the WebSocket does not offer: resets, broken frames and freezing. With tcp
        // cleared, writeRaw() cannot put plain bytes into the stream.
        peers[id].raw = socket;
        webSocketServer->handleConnection(socket);
        // The request is already buffered: let the server see it.
        QMetaObject::invokeMethod(socket, "readyRead", Qt::QueuedConnection);
    };
    connect(socket, &QTcpSocket::readyRead, this, [this, id, socket, takeOver]() {
        // Checked on each arrival: a stalled server records the bytes but gives the client no
        // handshake answer.
        if (mode == Behaviour::Stall) {
            const QByteArray bytes = socket->readAll();
            if (!bytes.isEmpty()) {
                handshakes[id] += bytes;
                record(id, bytes);
            }
            return;
        }
        takeOver();
    });
    emit connectionOpened(id);
}

void FakeMicServer::onWebSocketConnection()
{
    while (webSocketServer->hasPendingConnections()) {
        QWebSocket *socket = webSocketServer->nextPendingConnection();
        socket->setParent(this);
        // Find the connection whose handshake this was: the oldest open one
        // without a WebSocket yet.
        int id = -1;
        for (int candidate = 0; candidate < nextConnectionId; ++candidate) {
            const auto it = peers.constFind(candidate);
            if (it != peers.constEnd() && it->open && !it->webSocket && handshakes.contains(candidate)) {
                id = candidate;
                break;
            }
        }
        if (id < 0)
            id = addPeer(socket->peerAddress(), socket->peerPort());
        peers[id].webSocket = socket;
        // Text is stored as UTF-8, so text and binary messages are searched in the same way.
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, id](const QString &text) { record(id, text.toUtf8()); });
        connect(socket, &QWebSocket::binaryMessageReceived, this,
                [this, id](const QByteArray &bytes) { record(id, bytes); });
        connect(socket, &QWebSocket::disconnected, this, [this, id]() { markClosed(id); });
        handleOpened(id);
    }
}

// UDP has no connections, so each sender address and port stands for one. The first datagram from
// it creates the id and later ones find it.
void FakeMicServer::onUdpReadyRead()
{
    while (udpSocket && udpSocket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = udpSocket->receiveDatagram(udpSocket->pendingDatagramSize());
        if (!datagram.isValid())
            break;
        const QString key = datagram.senderAddress().toString() + QLatin1Char(':')
                            + QString::number(datagram.senderPort());
        int id = udpPeerIds.value(key, -1);
        if (id < 0) {
            id = addPeer(datagram.senderAddress(), static_cast<quint16>(datagram.senderPort()));
            udpPeerIds.insert(key, id);
            emit connectionOpened(id);
        }
        // The latest sender becomes the default target, whereas on TCP it is the latest
        // connection.
        lastConnection = id;
        // Recorded here and not through record(), so a subclass's handleReceived() is not called
        // while stalled.
        if (mode == Behaviour::Stall) {
            Chunk chunk;
            chunk.atMs = clockMs();
            chunk.connection = id;
            chunk.bytes = datagram.data();
            chunks.append(chunk);
            emit bytesReceived(id, chunk.bytes);
            continue;
        }
        record(id, datagram.data());
    }
}

// Runs for TCP once accepted and for WebSocket once upgraded. UDP senders do not pass through
// here.
void FakeMicServer::handleOpened(int connection)
{
    if (!greeting.isEmpty())
        sendScripted(connection, greeting);
}

void FakeMicServer::handleReceived(int connection, const QByteArray &bytes)
{
    if (mode == Behaviour::Stall || script.isEmpty())
        return;
    auto it = peers.find(connection);
    if (it == peers.end())
        return;
    // Collected across chunks, so a trigger that arrives in two parts still matches.
    it->pending += bytes;
    bool matched = true;
    while (matched) {
        matched = false;
        int best = -1;
        int bestAt = -1;
        for (int i = 0; i < script.size(); ++i) {
            const int at = it->pending.indexOf(script.at(i).first);
            // The earliest match in the stream wins, not the first rule. At the same position the
            // rule added first wins, because the comparison is strict.
            if (at >= 0 && (bestAt < 0 || at < bestAt)) {
                best = i;
                bestAt = at;
            }
        }
        if (best >= 0) {
            // Drops the match and all before it: with "xxGETyy" and the trigger GET at 2, five
            // bytes go and "yy" stays for the next round.
            it->pending.remove(0, bestAt + script.at(best).first.size());
            sendScripted(connection, script.at(best).second);
            matched = true;
        }
    }
}

void FakeMicServer::sendScripted(int connection, const QByteArray &reply)
{
    if (replyCuts.isEmpty())
        send(reply, connection);
    else
        sendSplit(reply, replyCuts, replyGapMs, connection);
}

// Any negative id means the latest connection; 0 is a real id.
int FakeMicServer::resolve(int connection) const
{
    return connection >= 0 ? connection : lastConnection;
}

void FakeMicServer::writeRaw(int connection, const QByteArray &bytes)
{
    // Tested at the moment of writing, so delayed pieces of a split reply are dropped too once the
    // device falls silent.
    if (silentMode)
        return;
    const auto it = peers.constFind(connection);
    if (it == peers.constEnd())
        return;
    if (kind == Transport::Udp) {
        if (udpSocket)
            udpSocket->writeDatagram(bytes, it->address, it->port);
        return;
    }
    if (it->webSocket) {
        it->webSocket->sendTextMessage(QString::fromUtf8(bytes));
        // Pushes the data out now instead of on the next turn of the event loop, which helps to
        // keep separate sends apart.
        it->webSocket->flush();
        return;
    }
    if (it->tcp) {
        it->tcp->write(bytes);
        it->tcp->flush();
    }
}

void FakeMicServer::send(const QByteArray &bytes, int connection)
{
    writeRaw(resolve(connection), bytes);
}

void FakeMicServer::sendSplit(const QByteArray &bytes, const QList<int> &cuts, int gapMs,
                              int connection)
{
    // Fixed now, so the later pieces go to the same peer even if another connects in between.
    const int id = resolve(connection);
    QList<QByteArray> pieces;
    int start = 0;
    for (int cut : cuts) {
        // Skips cuts that are repeated, out of order or outside the data. Ten bytes with cuts 3,
        // 3, 7 and 12 give pieces of 3, 4 and 3.
        if (cut <= start || cut >= bytes.size())
            continue;
        pieces.append(bytes.mid(start, cut - start));
        start = cut;
    }
    pieces.append(bytes.mid(start));
    for (int i = 0; i < pieces.size(); ++i) {
        if (i == 0) {
            writeRaw(id, pieces.at(i));
            continue;
        }
        const QByteArray piece = pieces.at(i);
        // Delays count from the call: with a gap of 50, the pieces go at 0, 50 and 100 ms.
        QTimer::singleShot(gapMs * i, this, [this, id, piece]() { writeRaw(id, piece); });
    }
}

// One write for all: a single message on WebSocket and a single datagram on UDP.
void FakeMicServer::sendGlued(const QList<QByteArray> &replies, int connection)
{
    QByteArray all;
    for (const QByteArray &reply : replies)
        all += reply;
    send(all, connection);
}

// Reaches an address that has not sent anything. It does not pass through writeRaw(), so the
// silent flag has no effect here.
void FakeMicServer::sendDatagramTo(const QByteArray &bytes, const QHostAddress &peer, quint16 peerPort)
{
    if (udpSocket)
        udpSocket->writeDatagram(bytes, peer, peerPort);
}

// Closes in an orderly way. TCP and WebSocket peers are marked closed when their disconnected
// signal comes; a UDP peer has no such signal and is marked at once.
void FakeMicServer::closeConnections()
{
    for (auto it = peers.begin(); it != peers.end(); ++it) {
        if (!it->open)
            continue;
        if (it->webSocket)
            it->webSocket->close();
        else if (it->tcp)
            it->tcp->disconnectFromHost();
        else
            markClosed(it.key());
    }
}

void FakeMicServer::abortConnections()
{
    for (auto it = peers.begin(); it != peers.end(); ++it) {
        if (!it->open)
            continue;
        if (it->webSocket)
            it->webSocket->abort();
        else if (it->tcp)
            it->tcp->abort();
        // Needed for UDP, where no signal reports the end. For the others markClosed() ignores the
        // repeat.
        markClosed(it.key());
    }
}

void FakeMicServer::resetConnections()
{
    for (auto it = peers.begin(); it != peers.end(); ++it) {
        if (!it->open)
            continue;
        // After the upgrade the TCP socket is found in raw, since tcp was cleared.
        QTcpSocket *socket = it->tcp ? it->tcp.data() : it->raw.data();
        if (socket && socket->socketDescriptor() >= 0) {
            // No lingering: the close sends a reset instead of FIN.
            const linger noLinger{1, 0};
            ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &noLinger, sizeof(noLinger));
        }
        if (it->webSocket)
            it->webSocket->abort();
        else if (socket)
            socket->abort();
        markClosed(it.key());
    }
}

// Writes the frame by hand past the WebSocket, which encodes its text as valid UTF-8. Does nothing
// for a peer that was not upgraded.
void FakeMicServer::sendInvalidText(int connection)
{
    const auto it = peers.constFind(resolve(connection));
    if (it == peers.constEnd() || !it->raw)
        return;
    // FIN, text frame, unmasked (a server's frame), two bytes that are no
    // UTF-8 sequence.
    QByteArray frame;
    frame.append(char(0x81));
    frame.append(char(0x02));
    frame.append(char(0xC3));
    // 0xC3 opens a two-byte sequence and needs a second byte from 0x80 to 0xBF, which 0x28 is not.
    frame.append(char(0x28));
    it->raw->write(frame);
    it->raw->flush();
}

void FakeMicServer::setSilent(bool silent)
{
    silentMode = silent;
    // The flag alone stops replies of this class, but a WebSocket answers pings and closes by
    // itself, so it must not see incoming data either.
    freezeWebSockets(silent);
}

void FakeMicServer::freezeWebSockets(bool frozen)
{
    for (auto it = peers.begin(); it != peers.end(); ++it) {
        QTcpSocket *socket = it->raw.data();
        if (!it->open || !socket)
            continue;
        // Unblocked before the signals below are emitted, or they would be swallowed as well.
        socket->blockSignals(frozen);
        if (frozen)
            continue;
        if (socket->state() != QAbstractSocket::ConnectedState) {
            // The client left while nothing listened to it: the WebSocket
            // over it learns that now.
            emit socket->stateChanged(socket->state());
            emit socket->disconnected();
        } else if (socket->bytesAvailable() > 0) {
            // Bytes that came in while blocked raised no signal the WebSocket could see, so one is
            // made up for them.
            QTimer::singleShot(0, socket, [socket]() { emit socket->readyRead(); });
        }
    }
}

// Silence ends first, so that frozen sockets signal again before they are reset. Listening resumes
// from the event loop on the same port, even with a down time of 0 or less.
void FakeMicServer::restart(int downMs)
{
    setSilent(false);
    resetConnections();
    stopListening();
    forgetState();
    QTimer::singleShot(std::max(0, downMs), this, [this]() { resume(); });
}

// For subclasses with state that a restart wipes. The script, greeting and records here survive
// one.
void FakeMicServer::forgetState()
{
}

// A negative id means all connections joined in order of arrival, not the latest one as in
// resolve().
QByteArray FakeMicServer::receivedBytes(int connection) const
{
    QByteArray all;
    for (const Chunk &chunk : chunks) {
        if (connection < 0 || chunk.connection == connection)
            all += chunk.bytes;
    }
    return all;
}

// A UDP sender counts as open until one of the close, abort or reset calls marks it.
int FakeMicServer::openConnectionCount() const
{
    int open = 0;
    for (const Peer &peer : peers) {
        if (peer.open)
            ++open;
    }
    return open;
}

QList<qint64> FakeMicServer::connectionTimes() const
{
    QList<qint64> times;
    for (const ConnectionEvent &event : connectionEvents) {
        if (event.opened)
            times.append(event.atMs);
    }
    return times;
}

QByteArray FakeMicServer::handshake(int connection) const
{
    return handshakes.value(resolve(connection));
}

// Peers, handshakes and the id counter stay, so open connections go on under their ids.
void FakeMicServer::clearRecords()
{
    chunks.clear();
    connectionEvents.clear();
}

// Compares with the id counter, so closed connections count too and clearRecords() does not set it
// back.
bool FakeMicServer::waitForConnections(int count, int timeoutMs)
{
    return EventLoopWait::until([this, count]() { return nextConnectionId >= count; }, timeoutMs);
}

// Searches the joined bytes, so text spread over several chunks is found, and so is text received
// before the call.
bool FakeMicServer::waitForReceived(const QByteArray &contains, int timeoutMs, int connection)
{
    return EventLoopWait::until([this, &contains, connection]() {
        return receivedBytes(connection).contains(contains);
    }, timeoutMs);
}
