/*
 * Supplies the default answers on where a link dials and how long it waits. Dialled host and
 * expected sender are both the microphone's own address, the port comes from the target, and the
 * times are constants in milliseconds. A subclass overrides just the answers it needs to change.
 */
#include "mic/MicConnectionSeam.h"

MicConnectionSeam::~MicConnectionSeam() = default;

MicConnectionSeam::Endpoint MicConnectionSeam::endpointFor(const MicBrandInfo &target,
                                                           const QString &micIp) const
{
    Endpoint endpoint;
    endpoint.host = micIp;
    endpoint.port = target.port;
    return endpoint;
}

QString MicConnectionSeam::senderAddress(const QString &micIp) const
{
    return micIp;
}

QHostAddress MicConnectionSeam::udpBindAddress() const
{
    return QHostAddress(QHostAddress::Any);
}

quint16 MicConnectionSeam::ewdxLocalPort() const
{
    return 43565;
}

int MicConnectionSeam::reconnectIntervalMs() const
{
    return 3000;
}

int MicConnectionSeam::refusedRetryIntervalMs() const
{
    return 30000;
}

int MicConnectionSeam::connectWaitMs() const
{
    return 300;
}

int MicConnectionSeam::udpIdentityTimeoutMs() const
{
    return 5000;
}

int MicConnectionSeam::sshTimeoutMs() const
{
    return 5000;
}

int MicConnectionSeam::livenessFloorMs() const
{
    return 10000;
}

int MicConnectionSeam::webSocketPingMs() const
{
    return 5000;
}

bool MicConnectionSeam::connectsWithoutTransport(const MicBrandInfo &) const
{
    return false;
}

// Built on the first call and shared afterwards; callers receive a const reference and must not
// delete it.
const MicConnectionSeam &MicConnectionSeam::production()
{
    static const MicConnectionSeam seam;
    return seam;
}
