/*
 * Opens one shared UDP socket for a multicast group and turns the datagrams of a single sender
 * into text signals. start() checks the group and port, binds, joins the group per interface and
 * connects readyRead last; from then on processPendingDatagrams() empties the socket each time Qt
 * reports data. The list of joined interfaces lets stop() undo just the joins that succeeded. A
 * non-null socket is the sole mark of a reception in progress.
 */
#include "mic/MulticastReceiver.h"

#include "foundation/Util.h"
#include "mic/ReceivedText.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <sys/socket.h>
#endif

MulticastReceiver::MulticastReceiver(QObject *parent)
    : QObject(parent)
    , interfaceSource(&MulticastReceiver::productionInterfaces)
{
}

MulticastReceiver::~MulticastReceiver()
{
    stop();
}

void MulticastReceiver::setInterfaceSource(InterfaceSource source)
{
    // An empty function falls back to the production rule, so start() can call interfaceSource
    // without testing it.
    interfaceSource = source ? std::move(source) : InterfaceSource(&MulticastReceiver::productionInterfaces);
}

QList<QNetworkInterface> MulticastReceiver::productionInterfaces()
{
    QList<QNetworkInterface> result;
    const auto all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : all) {
        const auto flags = iface.flags();
        if (!iface.isValid() || !(flags & QNetworkInterface::IsRunning)
            || !(flags & QNetworkInterface::CanMulticast) || (flags & QNetworkInterface::IsLoopBack))
            continue;
        result.append(iface);
    }
    return result;
}

bool MulticastReceiver::start(QString groupAddress, int port, QString newMicAddress,
                              unsigned short micPort)
{
    Q_UNUSED(micPort)
    if (socket)
        stop();

    QHostAddress address;
    const bool isIpv4 = address.setAddress(groupAddress.trimmed())
                        && address.protocol() == QAbstractSocket::IPv4Protocol;
    if (!isIpv4 || port < 1 || port > 65535) {
        Util::writeLog(QStringLiteral("MulticastReceiver::start"),
                       QStringLiteral("MulticastReceiver::start .. announced group ignored .. multicastIp=%1, multicastPort=%2")
                           .arg(groupAddress.left(64))
                           .arg(port),
                       false, TraceHub::MINOR_WARNING);
        return false;
    }

    // Kept as text and parsed at reception, so an address that does not parse still lets start()
    // succeed, but nothing is then passed on.
    micAddress = newMicAddress;
    socket = new QUdpSocket(this);
    group = address;
    socket->bind(QHostAddress(QHostAddress::AnyIPv4), static_cast<quint16>(port),
                 QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
#if defined(Q_OS_LINUX) && defined(IP_MULTICAST_ALL)
    // Linux hands a socket bound to the any-address the datagrams of every
    // group any socket of the machine joined; only our own joins count.
    if (socket->socketDescriptor() >= 0) {
        const int off = 0;
        ::setsockopt(int(socket->socketDescriptor()), IPPROTO_IP, IP_MULTICAST_ALL, &off, sizeof(off));
    }
#endif

    const QList<QNetworkInterface> interfaces = interfaceSource();
    for (const QNetworkInterface &iface : interfaces) {
        const auto entries = iface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            if (socket->joinMulticastGroup(group, iface))
                joined.append(iface);
        }
    }
    connect(socket, &QUdpSocket::readyRead, this, &MulticastReceiver::processPendingDatagrams);
    return true;
}

void MulticastReceiver::stop()
{
    if (!socket)
        return;
    // Disconnected first, so that no readyRead of the socket being closed reaches this object
    // during the steps below.
    disconnect(socket, &QUdpSocket::readyRead, this, &MulticastReceiver::processPendingDatagrams);
    for (const QNetworkInterface &iface : qAsConst(joined))
        socket->leaveMulticastGroup(group, iface);
    joined.clear();
    socket->disconnectFromHost();
    socket->close();
    // Deletion is deferred because a receiver of emitDatagramReceived() may call stop() while
    // processPendingDatagrams() is still working on this socket.
    socket->deleteLater();
    socket = nullptr;
}

void MulticastReceiver::processPendingDatagrams()
{
    const QHostAddress expected(micAddress);
    // The socket is tested on each pass, since the signal below may have led to stop(), which sets
    // it to null.
    while (socket && socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket->receiveDatagram(socket->pendingDatagramSize());
        if (!datagram.isValid())
            break;
        if (expected.isNull()
            || !datagram.senderAddress().isEqual(expected, QHostAddress::TolerantConversion))
            continue;
        emit emitDatagramReceived(ReceivedText::decodeUpToNul(datagram.data()));
    }
}
