#pragma once

#include "mic/MicConnectionSeam.h"

#include <QHash>
#include <QString>

// A connection seam that keeps every microphone link on loopback: each
// target is dialled on 127.0.0.1, on the port listed for its brand key or
// else on the target's own port; UDP and multicast senders count as
// 127.0.0.1 and the EW-DX socket binds 127.0.0.1. The connection times stay
// the production ones. The program uses it when its environment lists
// microphone ports (EntryEnvironment::micPorts()).
//
// Immutable after construction; shared by every engine, read from any
// thread.
class LoopbackMicSeam : public MicConnectionSeam
{
public:
    explicit LoopbackMicSeam(const QHash<QString, quint16> &portsByBrandKey);

    Endpoint endpointFor(const MicBrandInfo &target, const QString &micIp) const override;
    QString senderAddress(const QString &micIp) const override;
    QHostAddress udpBindAddress() const override;

private:
    QHash<QString, quint16> ports;
};
