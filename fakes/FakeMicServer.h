#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>

class QTcpServer;
class QTcpSocket;
class QUdpSocket;
class QWebSocket;
class QWebSocketServer;

// Base of the fake microphone systems: a peer on loopback that speaks TCP,
// UDP or WebSocket (ws, or wss with setTls), records every byte it receives
// with a time stamp, and answers from a script.
//
// Behaviour: Accept (normal), Refuse (nothing listens: connects are refused),
// Stall (TCP connections are accepted by the kernel and then left alone; a
// WebSocket handshake is never answered; UDP datagrams are recorded but never
// answered).
//
// Scripted replies: setGreeting() is sent to each new connection,
// addReply(trigger, reply) answers whenever the text received on a
// connection since the last match contains the trigger. setReplyCuts() splits
// every scripted reply at the given byte offsets into separate writes (with
// a pause between them, so they arrive in separate reads); sendGlued() sends
// several replies in one write. For WebSocket every send is one text message.
//
// Vendor fakes derive from this class and override handleReceived() and
// handleOpened().
class FakeMicServer : public QObject
{
    Q_OBJECT

public:
    enum class Transport { Tcp, Udp, WebSocket };
    enum class Behaviour { Accept, Refuse, Stall };

    struct Chunk
    {
        qint64 atMs = 0;
        int connection = -1;
        QByteArray bytes;
    };
    struct ConnectionEvent
    {
        qint64 atMs = 0;
        int connection = -1;
        bool opened = false;
        QHostAddress peer;
        quint16 peerPort = 0;
    };

    explicit FakeMicServer(Transport transport, QObject *parent = nullptr);
    ~FakeMicServer() override;

    // Milliseconds of one monotonic clock shared by the whole kit.
    static qint64 clockMs();

    // Listens (or binds, for UDP) on a loopback address; port 0 picks a free
    // port. Non-loopback addresses are refused.
    bool listen(const QHostAddress &address = QHostAddress(QHostAddress::LocalHost), quint16 port = 0);
    // Listens again on the address and port of the last listen().
    bool resume();
    // Stops listening; open connections stay.
    void stopListening();
    bool isListening() const;
    // Why the last listen() or resume() failed.
    QString listenError() const { return lastListenError; }
    QHostAddress address() const { return boundAddress; }
    quint16 port() const { return boundPort; }
    Transport transport() const { return kind; }

    // Refuse stops listening; Accept and Stall listen again when needed.
    void setBehaviour(Behaviour behaviour);
    Behaviour behaviour() const { return mode; }
    // WebSocket only: serve wss with this configuration (certificate and key).
    void setTls(const QSslConfiguration &configuration);

    void setGreeting(const QByteArray &greeting);
    void addReply(const QByteArray &trigger, const QByteArray &reply);
    void clearScript();
    void setReplyCuts(const QList<int> &cuts, int gapMs = 30);

    // Sends to a connection (-1: the latest one). UDP sends to the latest
    // sender, or to a connection's peer.
    void send(const QByteArray &bytes, int connection = -1);
    // The bytes cut at the given offsets, one write per piece, gapMs apart.
    void sendSplit(const QByteArray &bytes, const QList<int> &cuts, int gapMs = 30, int connection = -1);
    // Several replies in one single write.
    void sendGlued(const QList<QByteArray> &replies, int connection = -1);
    // UDP: one datagram to the given peer.
    void sendDatagramTo(const QByteArray &bytes, const QHostAddress &peer, quint16 peerPort);

    // Closes every open connection (TCP: orderly; WebSocket: close frame).
    void closeConnections();
    // Drops every open connection under its protocol: the socket closes
    // (TCP FIN) with no WebSocket close frame and no TLS close.
    void abortConnections();

    // ---- Ways a device ends its link -------------------------------------------
    // TCP: every open connection reset (RST, no orderly close).
    void resetConnections();
    // WebSocket: a text frame whose payload is not UTF-8 (the peer closes
    // with 1007).
    void sendInvalidText(int connection = -1);
    // A device that stops answering with its links up: nothing received is
    // answered, nothing is sent, and a WebSocket peer does not even answer
    // pings (its socket is not read). Off: everything goes on as before.
    void setSilent(bool silent);
    bool isSilent() const { return silentMode; }
    // A restart: every connection reset, nothing listens for downMs, then
    // the fake listens again on its port with its state forgotten
    // (forgetState()).
    void restart(int downMs);

    QList<Chunk> received() const { return chunks; }
    QByteArray receivedBytes(int connection = -1) const;
    QList<ConnectionEvent> events() const { return connectionEvents; }
    // Connections accepted so far (UDP: distinct senders).
    int connectionCount() const { return nextConnectionId; }
    int openConnectionCount() const;
    QList<qint64> connectionTimes() const;
    // For WebSocket: the handshake request as received (request line and
    // headers), per connection.
    QByteArray handshake(int connection = -1) const;
    void clearRecords();

    // Spin the event loop until the condition holds or the time is up.
    bool waitForConnections(int count, int timeoutMs = 5000);
    bool waitForReceived(const QByteArray &contains, int timeoutMs = 5000, int connection = -1);

signals:
    void connectionOpened(int connection);
    void connectionClosed(int connection);
    void bytesReceived(int connection, const QByteArray &bytes);

protected:
    // Called for every piece received; the default answers the script.
    virtual void handleReceived(int connection, const QByteArray &bytes);
    // Called for every new connection; the default sends the greeting.
    virtual void handleOpened(int connection);
    // What a restart makes the device forget; the default forgets nothing.
    virtual void forgetState();

    void sendScripted(int connection, const QByteArray &reply);

private slots:
    void onTcpConnection();
    void onWebSocketConnection();
    void onUdpReadyRead();

private:
    struct Peer
    {
        QPointer<QTcpSocket> tcp;
        QPointer<QWebSocket> webSocket;
        // The TCP (or TLS) socket under a WebSocket.
        QPointer<QTcpSocket> raw;
        QHostAddress address;
        quint16 port = 0;
        bool open = false;
        QByteArray pending; // text since the last scripted match
    };

    int addPeer(const QHostAddress &address, quint16 port);
    void record(int connection, const QByteArray &bytes);
    void markClosed(int connection);
    void writeRaw(int connection, const QByteArray &bytes);
    int resolve(int connection) const;
    void watchTcp(int id, QTcpSocket *socket);
    void upgradeToWebSocket(int id, QTcpSocket *socket);

    void freezeWebSockets(bool frozen);

    Transport kind;
    Behaviour mode = Behaviour::Accept;
    bool silentMode = false;
    QTcpServer *tcpServer = nullptr;
    QWebSocketServer *webSocketServer = nullptr;
    QUdpSocket *udpSocket = nullptr;
    QSslConfiguration tls;
    bool useTls = false;
    QString lastListenError;
    QHostAddress boundAddress;
    quint16 boundPort = 0;

    QByteArray greeting;
    QList<QPair<QByteArray, QByteArray>> script;
    QList<int> replyCuts;
    int replyGapMs = 30;

    QHash<int, Peer> peers;
    QHash<QString, int> udpPeerIds;
    QHash<int, QByteArray> handshakes;
    int nextConnectionId = 0;
    int lastConnection = -1;
    QList<Chunk> chunks;
    QList<ConnectionEvent> connectionEvents;
};
