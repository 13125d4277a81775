#include "LoopbackShureSeam.h"

LoopbackShureSeam::LoopbackShureSeam(quint16 port)
    : listenPort(port)
{
}

MicConnectionSeam::Endpoint LoopbackShureSeam::endpointFor(const MicBrandInfo &, const QString &) const
{
    Endpoint endpoint;
    endpoint.host = QStringLiteral("127.0.0.1");
    endpoint.port = listenPort;
    return endpoint;
}

QString LoopbackShureSeam::senderAddress(const QString &) const
{
    return QStringLiteral("127.0.0.1");
}
