/*
 * Answers where each microphone target is dialled, using tables a test fills beforehand, and keeps
 * a log of the questions. A target is looked up by brand name and variant in the table of its
 * microphone address if that address has one, otherwise in the shared table, with the fallback
 * endpoint behind both. The mutex guards the log alone; the tables and times are plain fields, to
 * be set before another thread starts asking.
 */
#include "TestMicSeam.h"

#include "FakeMicServer.h"

#include <QMutexLocker>
#include <QTcpServer>
#include <QUdpSocket>

namespace {

// The bar keeps brand and number apart: "A1" with 2 gives "A1|2", while "A" with 12 gives "A|12".
QString keyOf(const QString &brandKey, int variant)
{
    return brandKey + QLatin1Char('|') + QString::number(variant);
}

// The socket gives the port back when it goes out of scope, so the number is free but not
// reserved.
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

void TestMicSeam::setEndpointFor(const QString &micIp, const QString &brandKey, int variant, int port)
{
    Endpoint endpoint;
    endpoint.host = QStringLiteral("127.0.0.1");
    endpoint.port = port;
    addressEndpoints[micIp].insert(keyOf(brandKey, variant), endpoint);
}

void TestMicSeam::addMicAddress(const QString &micIp)
{
    // operator[] inserts an empty table; its mere presence is what endpointFor() and
    // senderAddress() test.
    addressEndpoints[micIp];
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

void TestMicSeam::setLivenessTimes(int floorMs, int ping)
{
    livenessFloor = floorMs;
    pingMs = ping;
}

QList<TestMicSeam::Lookup> TestMicSeam::lookups() const
{
    QMutexLocker lock(&mutex);
    return recorded;
}

QList<MicBrandInfo> TestMicSeam::attemptedTargets() const
{
    QList<MicBrandInfo> targets;
    // lookups() hands out a copy made under the lock, so the loop itself runs unlocked.
    for (const Lookup &lookup : lookups())
        targets.append(lookup.target);
    return targets;
}

QList<MicBrandInfo> TestMicSeam::attemptedTargets(const QString &micIp) const
{
    QList<MicBrandInfo> targets;
    for (const Lookup &lookup : lookups()) {
        if (lookup.micIp == micIp)
            targets.append(lookup.target);
    }
    return targets;
}

void TestMicSeam::clearLookups()
{
    QMutexLocker lock(&mutex);
    recorded.clear();
}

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
    {
        // Logged before the tables are read, so an attempt that ends at the fallback is recorded
        // too.
        QMutexLocker lock(&mutex);
        Lookup lookup;
        lookup.atMs = FakeMicServer::clockMs();
        lookup.target = target;
        lookup.micIp = micIp;
        recorded.append(lookup);
    }
    const QString key = keyOf(target.micBrandName, target.variant);
    const auto address = addressEndpoints.constFind(micIp);
    // An address with its own table does not consult the shared one: a key set through
    // setEndpoint() but absent here still gets the fallback.
    if (address != addressEndpoints.constEnd())
        return address->value(key, fallback);
    return endpoints.value(key, fallback);
}

QString TestMicSeam::senderAddress(const QString &micIp) const
{
    if (addressEndpoints.contains(micIp))
        return QStringLiteral("127.0.0.1");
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
