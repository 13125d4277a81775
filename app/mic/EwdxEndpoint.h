#pragma once

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QUdpSocket;

// The one local UDP endpoint that talks to EW-DX receivers.
//
// EW-DX receivers answer and notify on the port the request came from, so
// every group that talks to an EW-DX receiver sends from the same local port.
// Two sockets sharing that port would each get an arbitrary share of the
// datagrams; instead one socket per local address and port is bound, shared
// by all groups, and each datagram goes to the groups whose microphone
// address sent it (the address only is compared, IPv4-mapped IPv6 addresses
// tolerantly). Datagrams from any other sender are dropped.
//
// acquire() binds on first use and returns the shared endpoint; it is closed
// when the last holder lets go. GUI thread only.
class EwdxEndpoint : public QObject
{
    Q_OBJECT

public:
    using Receiver = std::function<void(const QByteArray &datagram)>;

    ~EwdxEndpoint() override;

    // The endpoint of this local address and port; null when it cannot be
    // bound (error set).
    static std::shared_ptr<EwdxEndpoint> acquire(const QHostAddress &address, quint16 port, QString *error);

    QUdpSocket *socket() const { return udpSocket; }
    quint16 localPort() const;

    // Datagrams from sender go to receiver until removeRoute(owner).
    void addRoute(const void *owner, const QHostAddress &sender, Receiver receiver);
    void removeRoute(const void *owner);
    int routeCount() const { return routes.size(); }
    // Datagrams dropped because no group listens to their sender.
    int droppedCount() const { return dropped; }

private slots:
    void readPending();

private:
    struct Route
    {
        const void *owner = nullptr;
        QHostAddress sender;
        Receiver receiver;
    };

    EwdxEndpoint();
    void shutDown();

    QUdpSocket *udpSocket = nullptr;
    QString key;
    QList<Route> routes;
    int dropped = 0;
    bool loggedForeign = false;
};
