#pragma once

#include "mic/MicConnectionSeam.h"

// Dials every connection target at one loopback port, with short times.
class LoopbackShureSeam : public MicConnectionSeam
{
public:
    explicit LoopbackShureSeam(quint16 port);

    Endpoint endpointFor(const MicBrandInfo &target, const QString &micIp) const override;
    QString senderAddress(const QString &micIp) const override;
    int reconnectIntervalMs() const override { return 100; }
    int connectWaitMs() const override { return 300; }

private:
    quint16 listenPort;
};
