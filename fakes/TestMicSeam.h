#pragma once

#include "mic/MicConnectionSeam.h"

#include <QHash>
#include <QList>
#include <QMutex>

// A connection seam for tests: every target goes to a loopback endpoint of
// the test's choice, the times are short, and every lookup (one per
// connection attempt) is recorded with its time on the fakes' clock.
//
// Several groups can share one seam with microphones at addresses of their
// own (documentation addresses such as 192.0.2.11, never dialled): the
// targets of such an address go to 127.0.0.1 on the ports set for it, its
// other targets to the default endpoint, and its datagrams count as coming
// from 127.0.0.1.
class TestMicSeam : public MicConnectionSeam
{
public:
    struct Lookup
    {
        qint64 atMs = 0;
        MicBrandInfo target;
        QString micIp; // the group's microphone address
    };

    TestMicSeam();

    // Where a target (brand key, variant) is dialled.
    void setEndpoint(const QString &brandKey, int variant, const QString &host, int port);
    // Where a target (brand key, variant) of the microphone at micIp is
    // dialled: 127.0.0.1 on the given port. Makes micIp one of the seam's
    // microphone addresses (see above); takes precedence over setEndpoint().
    void setEndpointFor(const QString &micIp, const QString &brandKey, int variant, int port);
    // Makes micIp a microphone address of the seam without any endpoint of
    // its own: all its targets go to the default endpoint.
    void addMicAddress(const QString &micIp);
    // Where any other target is dialled (default: 127.0.0.1 on a port where
    // nothing listens).
    void setDefaultEndpoint(const QString &host, int port);
    void setSenderAddress(const QString &address) { sender = address; }
    void setUdpBind(const QHostAddress &address, quint16 port);
    void setTimes(int reconnectMs, int connectWaitMs, int udpIdentityMs);
    // Period of the retries after a refusal (production: 30000 ms); until
    // set, the reconnection period.
    void setRefusedRetryMs(int ms) { refusedMs = ms; }
    // The liveness floor and the WebSocket ping period (production: 10000,
    // 5000).
    void setLivenessTimes(int floorMs, int pingMs);

    QList<Lookup> lookups() const;
    QList<MicBrandInfo> attemptedTargets() const;
    // The targets tried for the microphone at micIp, in order.
    QList<MicBrandInfo> attemptedTargets(const QString &micIp) const;
    void clearLookups();

    // A loopback port on which nothing listens right now.
    static quint16 closedPort();

    Endpoint endpointFor(const MicBrandInfo &target, const QString &micIp) const override;
    QString senderAddress(const QString &micIp) const override;
    QHostAddress udpBindAddress() const override;
    quint16 ewdxLocalPort() const override;
    int reconnectIntervalMs() const override { return reconnectMs; }
    int refusedRetryIntervalMs() const override { return refusedMs > 0 ? refusedMs : reconnectMs; }
    int connectWaitMs() const override { return waitMs; }
    int udpIdentityTimeoutMs() const override { return identityMs; }
    int livenessFloorMs() const override { return livenessFloor; }
    int webSocketPingMs() const override { return pingMs; }

private:
    QHash<QString, Endpoint> endpoints;
    // Per microphone address: target key -> loopback endpoint.
    QHash<QString, QHash<QString, Endpoint>> addressEndpoints;
    Endpoint fallback;
    QString sender = QStringLiteral("127.0.0.1");
    QHostAddress bindAddress = QHostAddress(QHostAddress::LocalHost);
    quint16 bindPort = 0;
    int reconnectMs = 3000;
    int waitMs = 300;
    int identityMs = 5000;
    int refusedMs = 0;
    int livenessFloor = 10000;
    int pingMs = 5000;
    mutable QMutex mutex;
    mutable QList<Lookup> recorded;
};
