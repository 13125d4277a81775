/*
 * Turns wake-ups into a readable descriptor that poll() can wait on: wake() writes a byte, and
 * drain() empties the pipe, so wakes that pile up count as one.
 */
#include "mic/WakePipe.h"

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

bool makeNonBlocking(int fd)
{
    // F_SETFL replaces the status flags, so the current ones are read first and kept.
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0
           && ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

} // namespace

WakePipe::WakePipe()
{
    int created[2] = {-1, -1};
    if (::pipe(created) != 0)
        return;
    if (!makeNonBlocking(created[0]) || !makeNonBlocking(created[1])) {
        ::close(created[0]);
        ::close(created[1]);
        return;
    }
    // Stored only once both ends are configured, so the members never hold descriptors closed
    // above.
    fds[0] = created[0];
    fds[1] = created[1];
}

WakePipe::~WakePipe()
{
    if (fds[0] >= 0)
        ::close(fds[0]);
    if (fds[1] >= 0)
        ::close(fds[1]);
}

void WakePipe::wake()
{
    if (fds[1] < 0)
        return;
    const char byte = 1;
    ssize_t written;
    do {
        written = ::write(fds[1], &byte, 1);
    } while (written < 0 && errno == EINTR);
    // EAGAIN: the pipe is full of wakes already.
}

bool WakePipe::drain()
{
    if (fds[0] < 0)
        return false;
    bool woken = false;
    char chunk[64];
    for (;;) {
        // With 100 bytes pending, reads return 64, then 36, then -1 (EAGAIN), which ends the loop
        // without blocking.
        const ssize_t got = ::read(fds[0], chunk, sizeof chunk);
        if (got > 0) {
            woken = true;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        return woken;
    }
}

bool WakePipe::waitMs(int ms)
{
    pollfd entry{};
    entry.fd = fds[0];
    entry.events = POLLIN;
    // With no pipe (fd -1) poll() ignores the entry and only sleeps.
    const int ready = ::poll(&entry, 1, ms);
    // Draining consumes the wake; otherwise the next wait would return at once.
    return ready > 0 && drain();
}
