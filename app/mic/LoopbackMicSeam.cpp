/*
 * Redirects each microphone target to the local machine, so only the port still depends on the
 * brand.
 */
#include "mic/LoopbackMicSeam.h"

LoopbackMicSeam::LoopbackMicSeam(const QHash<QString, quint16> &portsByBrandKey)
    : ports(portsByBrandKey)
{
}

MicConnectionSeam::Endpoint LoopbackMicSeam::endpointFor(const MicBrandInfo &target, const QString &) const
{
    Endpoint endpoint;
    endpoint.host = QStringLiteral("127.0.0.1");
    // A brand without a listed port keeps its own: Yamaha then dials 49280.
    endpoint.port = ports.value(target.micBrandName, quint16(target.port));
    return endpoint;
}

QString LoopbackMicSeam::senderAddress(const QString &) const
{
    return QStringLiteral("127.0.0.1");
}

QHostAddress LoopbackMicSeam::udpBindAddress() const
{
    return QHostAddress(QHostAddress::LocalHost);
}
