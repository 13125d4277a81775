/*
 * Shares bound UDP sockets between holders through a map of weak pointers, so a map entry alone
 * keeps no socket open. acquire() locks a live entry or binds and registers a new endpoint;
 * readPending() then drains the socket and hands each datagram to the routes whose sender matches.
 * When the last shared pointer goes, its deleter runs shutDown() at once and leaves deletion of
 * the object to the event loop.
 */
#include "mic/EwdxEndpoint.h"

#include "foundation/Util.h"

#include <QHash>
#include <QNetworkDatagram>
#include <QUdpSocket>

namespace {

QHash<QString, std::weak_ptr<EwdxEndpoint>> &registry()
{
    static QHash<QString, std::weak_ptr<EwdxEndpoint>> endpoints;
    return endpoints;
}

QString keyOf(const QHostAddress &address, quint16 port)
{
    return address.toString() + QLatin1Char('|') + QString::number(port);
}

// Largest datagram read whole; longer ones are truncated by the system.
constexpr qint64 kMaxDatagram = 64 * 1024;

} // namespace

EwdxEndpoint::EwdxEndpoint()
    : udpSocket(new QUdpSocket(this))
{
    connect(udpSocket, &QUdpSocket::readyRead, this, &EwdxEndpoint::readPending);
}

EwdxEndpoint::~EwdxEndpoint()
{
    shutDown();
}

std::shared_ptr<EwdxEndpoint> EwdxEndpoint::acquire(const QHostAddress &address, quint16 port, QString *error)
{
    const QString key = keyOf(address, port);
    // value() yields an empty weak pointer for an unknown key, so lock() returns null both for a
    // missing entry and for an expired one.
    if (std::shared_ptr<EwdxEndpoint> existing = registry().value(key).lock())
        return existing;

    auto *endpoint = new EwdxEndpoint();
    if (!endpoint->udpSocket->bind(address, port,
                                   QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        if (error)
            *error = endpoint->udpSocket->errorString();
        // The key is still empty here, so the destructor's shutDown() leaves the registry alone.
        delete endpoint;
        return nullptr;
    }
    endpoint->key = key;
    // The socket is closed at once when the last holder lets go, so a new
    // bind of the same port never meets a socket that is still open.
    std::shared_ptr<EwdxEndpoint> shared(endpoint, [](EwdxEndpoint *e) {
        e->shutDown();
        // The last holder may let go inside a receiver called by readPending(), so the object has
        // to outlive that call.
        e->deleteLater();
    });
    registry().insert(key, shared);
    return shared;
}

void EwdxEndpoint::shutDown()
{
    if (!key.isEmpty()) {
        auto it = registry().find(key);
        // Only an expired entry is erased; one that belongs to a live endpoint under the same key
        // stays.
        if (it != registry().end() && it->expired())
            registry().erase(it);
        // shutDown() runs again from the destructor; the empty key makes that second pass skip the
        // registry.
        key.clear();
    }
    routes.clear();
    if (udpSocket) {
        disconnect(udpSocket, nullptr, this, nullptr);
        udpSocket->close();
    }
}

quint16 EwdxEndpoint::localPort() const
{
    return udpSocket ? udpSocket->localPort() : 0;
}

void EwdxEndpoint::addRoute(const void *owner, const QHostAddress &sender, Receiver receiver)
{
    // Keeps at most one route per owner: adding again replaces the old sender and receiver.
    removeRoute(owner);
    Route route;
    route.owner = owner;
    route.sender = sender;
    route.receiver = std::move(receiver);
    routes.append(route);
}

void EwdxEndpoint::removeRoute(const void *owner)
{
    // Walks backwards so that a removal does not shift entries still to be checked.
    for (int i = routes.size() - 1; i >= 0; --i) {
        if (routes.at(i).owner == owner)
            routes.removeAt(i);
    }
}

void EwdxEndpoint::readPending()
{
    while (udpSocket->state() == QAbstractSocket::BoundState && udpSocket->hasPendingDatagrams()) {
        // pendingDatagramSize() is -1 when nothing waits; the clamp turns that into 0 and leaves a
        // size of 300 as it is.
        const qint64 size = qMin<qint64>(qMax<qint64>(udpSocket->pendingDatagramSize(), 0), kMaxDatagram);
        const QNetworkDatagram datagram = udpSocket->receiveDatagram(size);
        if (!datagram.isValid())
            break;
        const QHostAddress sender = datagram.senderAddress();
        // A receiver may remove routes (its group closes): walk a copy and
        // deliver only to routes that are still there.
        QList<const void *> owners;
        for (const Route &route : qAsConst(routes)) {
            if (route.sender.isEqual(sender, QHostAddress::TolerantConversion))
                owners.append(route.owner);
        }
        if (owners.isEmpty()) {
            ++dropped;
            if (!loggedForeign) {
                // Logs the first foreign datagram only; later ones just raise the counter.
                loggedForeign = true;
                Util::writeLog(QStringLiteral("readUdpMessage"),
                               QStringLiteral("readUdpMessage .. datagram from another sender dropped .. sender=%1, "
                                              "port=%2")
                                   .arg(sender.toString())
                                   .arg(localPort()),
                               false, TraceHub::MINOR_WARNING);
            }
            continue;
        }
        const QByteArray data = datagram.data();
        for (const void *owner : qAsConst(owners)) {
            for (const Route &route : qAsConst(routes)) {
                if (route.owner == owner) {
                    // The copy keeps the callable alive even if the call removes its own route.
                    const Receiver receiver = route.receiver;
                    receiver(data);
                    // The call may have changed routes, so this iteration must not continue.
                    break;
                }
            }
            // If the receiver released the last holder, shutDown() has closed the socket and the
            // remaining owners are skipped.
            if (!udpSocket || udpSocket->state() != QAbstractSocket::BoundState)
                return;
        }
    }
}
