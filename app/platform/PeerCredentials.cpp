/*
 * Asks the system which user is at the other end of a connected local socket and which user runs
 * this process, so that a caller can compare the two ids. The system call is chosen at compile
 * time. The id is written only on success, so its pointer must be valid, whereas the pointer for
 * the reason may be null.
 */
#include "platform/PeerCredentials.h"

#include <cerrno>
#include <cstring>

#if defined(Q_OS_UNIX)
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>
#endif

bool PeerCredentials::peerUserId(qintptr fd, uint *uid, QString *why)
{
#if defined(Q_OS_LINUX)
    struct ucred credentials;
    socklen_t length = sizeof(credentials);
    // The call writes back the size it filled in, so a different length means the structure cannot
    // be relied on. The ids are those from when the connection was made.
    if (::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof(credentials)) {
        if (why)
            *why = QStringLiteral("SO_PEERCRED failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    *uid = uint(credentials.uid);
    return true;
#elif defined(Q_OS_UNIX)
    uid_t peer = 0;
    gid_t group = 0;
    if (::getpeereid(int(fd), &peer, &group) != 0) {
        if (why)
            *why = QStringLiteral("getpeereid failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    *uid = uint(peer);
    return true;
#else
    Q_UNUSED(fd)
    Q_UNUSED(uid)
    if (why)
        *why = QStringLiteral("peer credentials are not available on this system");
    return false;
#endif
}

uint PeerCredentials::ownUserId()
{
#if defined(Q_OS_UNIX)
    return uint(::getuid());
#else
    return 0;
#endif
}
