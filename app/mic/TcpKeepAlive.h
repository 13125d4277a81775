#pragma once

#include <QtGlobal>

// TCP keep-alive on a connected socket's descriptor: on, first probe after
// idleSeconds without traffic, then every intervalSeconds, and the link
// counts as lost after probeCount unanswered probes. Sets the option names of
// the running system (Linux: TCP_KEEPIDLE; macOS: TCP_KEEPALIVE).
class TcpKeepAlive
{
public:
    struct Values
    {
        int enabled = 0;
        int idleSeconds = 0;
        int intervalSeconds = 0;
        int probeCount = 0;
    };

    // The values of microphone links: on, 3 s, 3 s, 5 probes.
    static Values microphoneLink();

    // False when the descriptor is invalid or an option was refused.
    static bool apply(qintptr descriptor, const Values &values = microphoneLink());
    // Reads the four options back (getsockopt).
    static bool read(qintptr descriptor, Values *values);
};
