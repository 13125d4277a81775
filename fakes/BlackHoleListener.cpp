/*
 * Opens a loopback TCP port and uses up its accept queue with its own client connections, so that
 * later connects hang. The constructor does all the work: it binds, listens, reads back the port
 * and then calls connectOnce() until an attempt fails or the filler limit is reached. The sockets
 * that connected stay open until the destructor, since they are what keeps the queue full.
 */
#include "BlackHoleListener.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kMaxFillers = 8;
constexpr int kProbeWaitMs = 60;

} // namespace

BlackHoleListener::BlackHoleListener(const QHostAddress &address, quint16 port)
    : hostAddress(address)
{
    if (!address.isLoopback() || address.protocol() != QAbstractSocket::IPv4Protocol)
        return;
    listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd < 0)
        return;
    // A port given again soon after an earlier run binds, as a QTcpServer's does.
    const int reuse = 1;
    ::setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
    sockaddr_in local {};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(address.toIPv4Address());
    if (::bind(listenFd, reinterpret_cast<sockaddr *>(&local), sizeof(local)) != 0
        || ::listen(listenFd, 0) != 0)
        return;
    // `port` may be 0, so the port the kernel chose is read back; connectOnce() needs it.
    socklen_t length = sizeof(local);
    if (::getsockname(listenFd, reinterpret_cast<sockaddr *>(&local), &length) != 0)
        return;
    listenPort = ntohs(local.sin_port);

    // Fill the queue: every connect that completes stays queued; the first
    // one that gets no answer shows the queue is full.
    for (int i = 0; i < kMaxFillers; ++i) {
        int fd = -1;
        if (!connectOnce(kProbeWaitMs, &fd)) {
            // A failure on the first try proves nothing about the queue, so at least one filler is
            // required. If all 8 tries connect, ready stays false.
            ready = !fillers.isEmpty();
            return;
        }
        fillers.append(fd);
    }
}

BlackHoleListener::~BlackHoleListener()
{
    for (int fd : fillers)
        ::close(fd);
    if (listenFd >= 0)
        ::close(listenFd);
}

bool BlackHoleListener::connectOnce(int waitMs, int *descriptor)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
    sockaddr_in peer {};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(listenPort);
    peer.sin_addr.s_addr = htonl(hostAddress.toIPv4Address());
    const int rc = ::connect(fd, reinterpret_cast<sockaddr *>(&peer), sizeof(peer));
    bool done = rc == 0;
    if (!done && errno == EINPROGRESS) {
        pollfd p {};
        p.fd = fd;
        p.events = POLLOUT;
        // poll() also wakes for a refused connect, so SO_ERROR has to be 0 before the attempt
        // counts as connected; a time-out leaves done false.
        if (::poll(&p, 1, waitMs) == 1) {
            int error = 0;
            socklen_t length = sizeof(error);
            done = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        }
    }
    if (!done) {
        ::close(fd);
        return false;
    }
    *descriptor = fd;
    return true;
}
