/*
 * Redirects each microphone target to an endpoint chosen by the test and records every request
 * with its time. A target without an entry gets the fallback, which starts out as a loopback port
 * nobody listens on, so an unplanned connection is refused instead of reaching a device. The
 * record is guarded by a mutex and handed out as a copy.
 */
#include "TestMicSeam.h"

#include "FakeMicServer.h"

#include <QMutexLocker>
#include <QTcpServer>
#include <QUdpSocket>

namespace {

// Joins brand and variant into one key: "X" with variant 2 becomes "X|2".
QString keyOf(const QString &brandKey, int variant)
{
    return brandKey + QLatin1Char('|') + QString::number(variant);
}

// Port 0 lets the system choose; the probe gives the port up on return, so that the caller can
// bind it.
quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.localPort();
}

} // namespace

TestMicSeam::TestMicSeam()
{
    fallback.host = QStringLiteral("127.0.0.1");
    fallback.port = closedPort();
    bindPort = freeUdpPort();
}

void TestMicSeam::setEndpoint(const QString &brandKey, int variant, const QString &host, int port)
{
    Endpoint endpoint;
    endpoint.host = host;
    endpoint.port = port;
    endpoints.insert(keyOf(brandKey, variant), endpoint);
}

void TestMicSeam::setDefaultEndpoint(const QString &host, int port)
{
    fallback.host = host;
    fallback.port = port;
}

void TestMicSeam::setUdpBind(const QHostAddress &address, quint16 port)
{
    bindAddress = address;
    bindPort = port;
}

void TestMicSeam::setTimes(int reconnect, int connectWait, int udpIdentity)
{
    reconnectMs = reconnect;
    waitMs = connectWait;
    identityMs = udpIdentity;
}

QList<TestMicSeam::Lookup> TestMicSeam::lookups() const
{
    QMutexLocker lock(&mutex);
    return recorded;
}

QList<MicBrandInfo> TestMicSeam::attemptedTargets() const
{
    QList<MicBrandInfo> targets;
    // lookups() takes the lock and returns a copy, so the mutex is not held here.
    for (const Lookup &lookup : lookups())
        targets.append(lookup.target);
    return targets;
}

void TestMicSeam::clearLookups()
{
    QMutexLocker lock(&mutex);
    recorded.clear();
}

// Listens briefly to learn a free port number, then closes it again.
quint16 TestMicSeam::closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress(QHostAddress::LocalHost), 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

MicConnectionSeam::Endpoint TestMicSeam::endpointFor(const MicBrandInfo &target,
                                                     const QString &micIp) const
{
    Q_UNUSED(micIp)
    {
        // The lock covers the record only; the endpoint table is read after its release, so fill
        // the table before engines use the seam.
        QMutexLocker lock(&mutex);
        Lookup lookup;
        lookup.atMs = FakeMicServer::clockMs();
        lookup.target = target;
        recorded.append(lookup);
    }
    return endpoints.value(keyOf(target.micBrandName, target.variant), fallback);
}

QString TestMicSeam::senderAddress(const QString &micIp) const
{
    Q_UNUSED(micIp)
    return sender;
}

QHostAddress TestMicSeam::udpBindAddress() const
{
    return bindAddress;
}

quint16 TestMicSeam::ewdxLocalPort() const
{
    return bindPort;
}
