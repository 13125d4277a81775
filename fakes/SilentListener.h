#pragma once

#include <QtGlobal>

// A loopback port that listens but never accepts: the kernel completes the
// TCP handshake and nobody ever sends a byte (no SSH banner, no reply).
class SilentListener
{
public:
    SilentListener();
    ~SilentListener();

    SilentListener(const SilentListener &) = delete;
    SilentListener &operator=(const SilentListener &) = delete;

    // 0 when the port could not be opened.
    quint16 port() const { return listenPort; }

private:
    int fd = -1;
    quint16 listenPort = 0;
};
