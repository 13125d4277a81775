#pragma once

#include <QString>
#include <QtGlobal>

// The user account at the other end of a connected local (Unix domain)
// socket: SO_PEERCRED on Linux, getpeereid on macOS and the BSDs.
// Pure system calls; any thread.
class PeerCredentials
{
public:
    // The peer's user id of descriptor `fd`; false (with `why`) when the
    // system cannot tell.
    static bool peerUserId(qintptr fd, uint *uid, QString *why);
    // This process's user id.
    static uint ownUserId();
};
