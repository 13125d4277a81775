#pragma once

#include <QHostAddress>
#include <QList>
#include <QNetworkInterface>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QUdpSocket;

// Receives the UDP multicast datagrams with which an Audio-Technica system
// publishes its level data and hands each one on as text.
//
// start() binds to the IPv4 any-address on the port (shared), joins the
// group on the interfaces of the interface source and passes on only the
// datagrams whose sender is the microphone's address, each cut at its first
// NUL byte. The production source gives every valid, running,
// multicast-capable interface other than loopback; tests inject their own
// (the loopback interface) with setInterfaceSource().
class MulticastReceiver : public QObject
{
    Q_OBJECT

public:
    using InterfaceSource = std::function<QList<QNetworkInterface>()>;

    explicit MulticastReceiver(QObject *parent = nullptr);
    ~MulticastReceiver() override;

    // Starts reception; an earlier reception is stopped first. A group that
    // is not an IPv4 address, or a port outside 1..65535, is logged and
    // ignored (nothing is started; false). micPort plays no part.
    bool start(QString groupAddress, int port, QString micAddress, unsigned short micPort);
    // Ends reception; nothing without a socket.
    void stop();

    void setInterfaceSource(InterfaceSource source);
    // The interfaces the production rule joins on.
    static QList<QNetworkInterface> productionInterfaces();

    // Read-only views for diagnostics and tests.
    bool isReceiving() const { return socket != nullptr; }
    QHostAddress groupAddress() const { return group; }
    QString microphoneAddress() const { return micAddress; }
    // Number of successful joins of the current reception.
    int joinedCount() const { return joined.size(); }

signals:
    void emitDatagramReceived(QString text);

private slots:
    void processPendingDatagrams();

private:
    QUdpSocket *socket = nullptr;
    QHostAddress group;
    QString micAddress;
    QList<QNetworkInterface> joined;
    InterfaceSource interfaceSource;
};
