#pragma once

// A self-pipe that lets any thread wake one thread waiting in poll().
//
// The waiting thread puts readFd() into its poll() set (POLLIN) and calls
// drain() after poll() returns; any other thread calls wake(). A wake that
// comes before the wait is not lost: the byte stays in the pipe until the
// next drain(), so the next poll() returns at once.
//
// Thread: wake() from any thread, at any time while the object lives;
// readFd(), drain() and waitMs() from the one waiting thread. Both ends are
// non-blocking: a full pipe already holds a wake, so a refused write is
// simply dropped. Bounds: the pipe never holds more than the kernel's pipe
// buffer; drain() reads it in small chunks until empty.
class WakePipe
{
public:
    WakePipe();
    ~WakePipe();
    WakePipe(const WakePipe &) = delete;
    WakePipe &operator=(const WakePipe &) = delete;

    // False when the pipe could not be created; then readFd() is -1,
    // wake() does nothing and waitMs() only sleeps.
    bool isValid() const { return fds[0] >= 0; }
    int readFd() const { return fds[0]; }

    void wake();
    // Empties the pipe; true when it held at least one wake.
    bool drain();
    // Waits until a wake comes or `ms` milliseconds have passed (-1: no
    // limit); takes the wake. True when woken.
    bool waitMs(int ms);

private:
    int fds[2] = {-1, -1};
};
