/*
 * Plays the device side of a text protocol over TCP, with commands and replies ended by a carriage
 * return, and can also send UDP multicast datagrams. handleReceived() cuts the byte stream into
 * commands, logs each one and sends back what answer() returns for it; waitForCommands() watches
 * that log. setMulticast() should come before sendMulticast() and before a g_network query, as
 * both use the stored group and port. The notice builders at the end only return text and send
 * nothing.
 */
#include "FakeAudioTechnica.h"

#include "EventLoopWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkInterface>
#include <QUdpSocket>

namespace {

QNetworkInterface loopbackInterface()
{
    const auto all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : all) {
        if (iface.flags() & QNetworkInterface::IsLoopBack)
            return iface;
    }
    return QNetworkInterface();
}

} // namespace

FakeAudioTechnica::FakeAudioTechnica(QObject *parent)
    : FakeMicServer(Transport::Tcp, parent)
{
}

FakeAudioTechnica::~FakeAudioTechnica() = default;

void FakeAudioTechnica::setMulticast(const QString &newGroup, quint16 port)
{
    group = newGroup;
    groupPort = port;
}

bool FakeAudioTechnica::waitForCommands(int count, int timeoutMs)
{
    return EventLoopWait::until([&] { return commandLog.size() >= count; }, timeoutMs);
}

void FakeAudioTechnica::handleReceived(int connection, const QByteArray &bytes)
{
    QByteArray &buffer = pending[connection];
    buffer += bytes;
    QByteArray reply;
    int end;
    // A read may end inside a command: after "g_mute 0\rg_net" the first is answered and "g_net"
    // waits in this connection's buffer for the rest. Commands that arrive together get their
    // replies in one send.
    while ((end = buffer.indexOf('\r')) >= 0) {
        const QString command = QString::fromLocal8Bit(buffer.left(end));
        buffer.remove(0, end + 1);
        commandLog << command;
        const QString text = answer(command);
        if (!text.isEmpty())
            reply += text.toLocal8Bit() + '\r';
    }
    if (!reply.isEmpty())
        sendScripted(connection, reply);
}

QString FakeAudioTechnica::answer(const QString &command) const
{
    // The trailing space in each prefix keeps a longer command name from matching. A command with
    // no branch here yields an empty string, so it is logged but gets no reply.
    if (command.startsWith(QLatin1String("g_permission ")))
        return QStringLiteral("g_permission A 0000 00 \"%1\",1").arg(modelName);
    if (command.startsWith(QLatin1String("gperm ")))
        return QStringLiteral("gperm NAK 0000 00");
    if (command.startsWith(QLatin1String("g_mute ")))
        return QStringLiteral("g_mute A 0000 00 %1").arg(isMuted ? 1 : 0);
    if (command.startsWith(QLatin1String("g_network ")))
        return networkAnswer();
    if (command.startsWith(QLatin1String("gnetw ")))
        return QStringLiteral("gnetw NAK 0000 00");
    return QString();
}

QString FakeAudioTechnica::networkAnswer() const
{
    return QStringLiteral("g_network A 0000 00 127.0.0.1,255.0.0.0,127.0.0.254,0,0,0,0,0,0,%1,%2")
        .arg(group)
        .arg(groupPort);
}

void FakeAudioTechnica::pushText(const QStringList &records)
{
    QByteArray bytes;
    for (const QString &record : records)
        bytes += record.toLocal8Bit() + '\r';
    send(bytes);
}

bool FakeAudioTechnica::sendMulticast(const QByteArray &bytes, const QString &fromAddress)
{
    const QHostAddress from(fromAddress);
    if (!from.isLoopback())
        return false;
    // A reference into the map, so the socket made below is kept and reused for the next datagram
    // from the same address.
    QUdpSocket *&socket = senders[fromAddress];
    if (!socket) {
        socket = new QUdpSocket(this);
        if (!socket->bind(from, 0))
            return false;
        socket->setMulticastInterface(loopbackInterface());
    }
    return socket->writeDatagram(bytes, QHostAddress(group), groupPort) == bytes.size();
}

QString FakeAudioTechnica::cameraControlNotice(bool talking, int channelNumber)
{
    return QStringLiteral("camera_control_notice S 0000 00 NC %1,0,0,0,%2").arg(talking ? 1 : 0).arg(channelNumber);
}

QString FakeAudioTechnica::talkNotice(bool on, int mic, int channelNumber)
{
    // channelNumber is split by hundreds: 205 becomes the fields 2 and 5.
    return QStringLiteral("MD gtalk S 0000 00 0,%1,0,0,0,%2,%3,%4,0")
        .arg(on ? 1 : 0)
        .arg(mic)
        .arg(channelNumber / 100)
        .arg(channelNumber % 100);
}

QString FakeAudioTechnica::levelMonitor(int mic, int level)
{
    QStringList fields;
    for (int i = 0; i < 20; ++i)
        fields << QStringLiteral("0");
    // mic 1 fills index 9. A mic outside -8 to 11 has no field, and the record then holds only
    // zeros.
    if (mic + 8 >= 0 && mic + 8 < fields.size())
        fields[mic + 8] = QString::number(level);
    return QStringLiteral("MD lvmon S 0000 00 ") + fields.join(QLatin1Char(','));
}

QString FakeAudioTechnica::muteNotice(bool muted)
{
    return QStringLiteral("mute_notice S 0000 00 NC %1").arg(muted ? 1 : 0);
}
