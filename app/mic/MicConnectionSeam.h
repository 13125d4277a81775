#pragma once

#include "mic/MicBrandInfo.h"

#include <QHostAddress>
#include <QString>

// Where a group's microphone link goes, and the engine's connection times.
//
// The production seam dials the microphone's address on the target's port,
// binds the EW-DX UDP socket to any address on port 43565 and compares UDP
// and multicast senders with the microphone's address. Tests hand an engine
// a seam of their own (SocketTcpConnect::setConnectionSeam) to point each
// target at a fake on loopback and to shorten the times.
class MicConnectionSeam
{
public:
    struct Endpoint
    {
        QString host;
        int port = 0;
    };

    virtual ~MicConnectionSeam();

    // Address and port to dial for a target; called exactly once per
    // connection attempt.
    virtual Endpoint endpointFor(const MicBrandInfo &target, const QString &micIp) const;
    // The address that UDP and multicast datagrams must come from.
    virtual QString senderAddress(const QString &micIp) const;
    // Local address and port of the EW-DX UDP socket.
    virtual QHostAddress udpBindAddress() const;
    virtual quint16 ewdxLocalPort() const;

    // Period of the reconnection timer (3000 ms).
    virtual int reconnectIntervalMs() const;
    // Period of the retries while the device refuses the account, its
    // certificate or its SSH host key (30000 ms: slow enough that retries
    // never lock an account on the device).
    virtual int refusedRetryIntervalMs() const;
    // Longest wait for a TCP or telnet connection (300 ms).
    virtual int connectWaitMs() const;
    // Longest wait for the EW-DX identity answer before the UDP target counts
    // as not found (5000 ms).
    virtual int udpIdentityTimeoutMs() const;
    // Time-out of every call of an SSH session (5000 ms): bounds a slow
    // Biamp connection and the wait for its session thread at shutdown.
    virtual int sshTimeoutMs() const;

    // The least time without any answer after which a polled device's link
    // counts as ended (10000 ms); the time itself is three request periods
    // when that is longer.
    virtual int livenessFloorMs() const;
    // Period of the ping on a live WebSocket link (Nureva, DICENTIS): its
    // request for the liveness watch (5000 ms).
    virtual int webSocketPingMs() const;

    // Tests of the tracking rules: the target counts as connected at once,
    // without dialling or opening a transport (false in production).
    virtual bool connectsWithoutTransport(const MicBrandInfo &target) const;

    static const MicConnectionSeam &production();
};
