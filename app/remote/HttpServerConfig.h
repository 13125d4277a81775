#pragma once

#include "remote/PeerLogLimiter.h"

#include <QHostAddress>

namespace tideweb {

// The fixed figures of the remote-control server, in one value so that
// tests can shorten the times and listen on loopback. The program uses the
// defaults: every local address, 100 handlers, trimming every 1000 ms, a
// 10000 ms read time-out and 30000 ms waits for a peer that takes no bytes;
// at most 20 log lines a second per peer address and 100 in all.
struct HttpServerConfig
{
    QHostAddress address = QHostAddress(QHostAddress::Any);
    int maxHandlers = 100;
    int cleanupIntervalMs = 1000;
    int readTimeoutMs = 10000;
    // A flush before a disconnect ends after one wait this long without a
    // byte taken by the peer.
    int flushWaitMs = 30000;
    // The back-pressure bound of every response (HttpResponse).
    int writeTimeoutMs = 30000;
    // What peers may make the server log, per second (PeerLogLimiter).
    PeerLogLimiter::Figures logLimits;
};

} // namespace tideweb
