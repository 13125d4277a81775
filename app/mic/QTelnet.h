#pragma once

#include "mic/TelnetProtocol.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QString>
#include <QTcpSocket>

// Telnet transport (RFC 854) of the microphone links.
//
// A TCP socket that answers the server's option negotiation, strips the
// protocol bytes from what it receives and hands the remaining data on with
// newData(), and escapes what it sends (the rules are in TelnetProtocol).
// Line ends are normalised on both sides: a received CR LF becomes one "\n";
// a sent "\n" goes out as CR LF unless the server switched binary mode on.
//
// GUI thread only. newData() points into the client's own buffer: receivers
// must be connected directly and copy what they keep.
class QTelnet : public QTcpSocket
{
    Q_OBJECT

public:
    // Protocol bytes and option codes.
    enum : unsigned char {
        IAC = TelnetProtocol::IAC,
        DONT = TelnetProtocol::DONT,
        DO = TelnetProtocol::DO,
        WONT = TelnetProtocol::WONT,
        WILL = TelnetProtocol::WILL,
        SB = TelnetProtocol::SB,
        SE = TelnetProtocol::SE,
        EOR = TelnetProtocol::EOR,
    };

    static const QByteArray IACWILL;
    static const QByteArray IACWONT;
    static const QByteArray IACDO;
    static const QByteArray IACDONT;
    static const QByteArray IACSB;
    static const QByteArray IACSE;

    // Size of one read and of the data buffer.
    static constexpr int kChunkSize = 1500;

    explicit QTelnet(QObject *parent = nullptr);
    ~QTelnet() override;

    // Does nothing while connected. Otherwise forgets every earlier
    // negotiation, aborts any previous connection and connects for reading
    // and writing over any IP protocol.
    virtual void connectToHost(const QString &host, quint16 port);

    // Writes the data with telnet escaping; nothing while not connected.
    void sendData(const QByteArray &data);

    // "<peer name> (<peer address>):<peer port>".
    QString peerInfo() const;

    // The server asked for binary transmission (DO 0 is its last request).
    bool isBinaryMode() const;

public slots:
    void socketError(QAbstractSocket::SocketError err);
    void onReadyRead();

signals:
    void newData(const char *buff, int len);
    void endOfRecord();
    void echoLocal(bool echo);

private:
    TelnetProtocol protocol;
    char readBuffer[kChunkSize];
    char dataBuffer[kChunkSize];
};
