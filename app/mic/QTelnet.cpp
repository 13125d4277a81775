/*
 * Moves bytes between a TCP socket and TelnetProtocol, which does the parsing and the escaping.
 * Received bytes go from the read buffer through protocol.receive(), which yields replies, events
 * and data; the replies are written back first, then the events are emitted, then the data.
 * Sending runs the other way, through protocol.encode(). The one protocol object holds the
 * negotiation state for both directions, so a new connection has to start by resetting it.
 */
#include "mic/QTelnet.h"

#include <QHostAddress>

namespace {

QByteArray pair(unsigned char a, unsigned char b)
{
    QByteArray bytes;
    bytes.append(static_cast<char>(a));
    bytes.append(static_cast<char>(b));
    return bytes;
}

} // namespace

const QByteArray QTelnet::IACWILL = pair(TelnetProtocol::IAC, TelnetProtocol::WILL);
const QByteArray QTelnet::IACWONT = pair(TelnetProtocol::IAC, TelnetProtocol::WONT);
const QByteArray QTelnet::IACDO = pair(TelnetProtocol::IAC, TelnetProtocol::DO);
const QByteArray QTelnet::IACDONT = pair(TelnetProtocol::IAC, TelnetProtocol::DONT);
const QByteArray QTelnet::IACSB = pair(TelnetProtocol::IAC, TelnetProtocol::SB);
const QByteArray QTelnet::IACSE = pair(TelnetProtocol::IAC, TelnetProtocol::SE);

QTelnet::QTelnet(QObject *parent)
    : QTcpSocket(parent)
{
    connect(this, QOverload<QAbstractSocket::SocketError>::of(&QAbstractSocket::error), this,
            &QTelnet::socketError);
    connect(this, &QIODevice::readyRead, this, &QTelnet::onReadyRead);
}

QTelnet::~QTelnet() = default;

void QTelnet::connectToHost(const QString &host, quint16 port)
{
    if (state() == QAbstractSocket::ConnectedState)
        return;
    // Negotiation belongs to one connection. If binary mode survived from the last server,
    // encode() would send line ends the new one did not ask for.
    protocol.reset();
    abort();
    QTcpSocket::connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

bool QTelnet::isBinaryMode() const
{
    return protocol.isBinaryMode();
}

void QTelnet::sendData(const QByteArray &data)
{
    if (state() != QAbstractSocket::ConnectedState)
        return;
    write(protocol.encode(data));
}

QString QTelnet::peerInfo() const
{
    return QStringLiteral("%1 (%2):%3").arg(peerName(), peerAddress().toString()).arg(peerPort());
}

void QTelnet::socketError(QAbstractSocket::SocketError err)
{
    Q_UNUSED(err)
    disconnectFromHost();
}

void QTelnet::onReadyRead()
{
    // Reads until nothing is left: 3200 waiting bytes come as 1500, 1500 and 200, then a read of 0
    // ends the loop.
    for (;;) {
        // A receiver of newData() may have closed the link.
        if (!isOpen())
            return;
        const qint64 got = read(readBuffer, kChunkSize);
        if (got < 0) {
            disconnectFromHost();
            return;
        }
        if (got == 0)
            return;
        QByteArray replies;
        TelnetProtocol::Events events;
        // The result is the number of data bytes in dataBuffer; a chunk of pure negotiation gives
        // 0 and emits no newData().
        const int count = protocol.receive(reinterpret_cast<const unsigned char *>(readBuffer),
                                           static_cast<int>(got), dataBuffer, &replies, &events);
        if (!replies.isEmpty())
            write(replies);
        for (const TelnetProtocol::Event event : qAsConst(events)) {
            switch (event) {
            case TelnetProtocol::Event::EndOfRecord:
                emit endOfRecord();
                break;
            case TelnetProtocol::Event::EchoLocalOn:
                emit echoLocal(true);
                break;
            case TelnetProtocol::Event::EchoLocalOff:
                emit echoLocal(false);
                break;
            }
        }
        if (count > 0)
            emit newData(dataBuffer, count);
    }
}
