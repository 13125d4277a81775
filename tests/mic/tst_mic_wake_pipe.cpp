// The wake pipe of the SSH session thread: a wake is kept until it is taken,
// many wakes are taken as one, and a wake from another thread ends a wait
// that has no time limit of its own.

#include "mic/WakePipe.h"

#include <QtTest>

#include <thread>

#include <poll.h>

class TestWakePipe : public QObject
{
    Q_OBJECT

private slots:
    void wakeBeforeWaitIsKept();
    void manyWakesAreTakenAsOne();
    void wakeFromOtherThreadEndsWait();
    void pollSeesWakeUntilDrained();
};

void TestWakePipe::wakeBeforeWaitIsKept()
{
    WakePipe pipe;
    QVERIFY(pipe.isValid());
    QVERIFY(!pipe.waitMs(0));
    pipe.wake();
    QVERIFY(pipe.waitMs(0));
    QVERIFY(!pipe.waitMs(0));
}

void TestWakePipe::manyWakesAreTakenAsOne()
{
    WakePipe pipe;
    // More than a pipe holds: the surplus is dropped, never blocks.
    for (int i = 0; i < 200000; ++i)
        pipe.wake();
    QVERIFY(pipe.drain());
    QVERIFY(!pipe.drain());
    QVERIFY(!pipe.waitMs(0));
}

void TestWakePipe::wakeFromOtherThreadEndsWait()
{
    WakePipe pipe;
    std::thread waker([&pipe] { pipe.wake(); });
    // Ends with the wake, long before this limit.
    const bool woken = pipe.waitMs(30000);
    waker.join();
    QVERIFY(woken);
}

void TestWakePipe::pollSeesWakeUntilDrained()
{
    WakePipe pipe;
    pollfd entry{};
    entry.fd = pipe.readFd();
    entry.events = POLLIN;
    QCOMPARE(::poll(&entry, 1, 0), 0);
    pipe.wake();
    pipe.wake();
    QCOMPARE(::poll(&entry, 1, 0), 1);
    QVERIFY(entry.revents & POLLIN);
    QVERIFY(pipe.drain());
    QCOMPARE(::poll(&entry, 1, 0), 0);
}

QTEST_GUILESS_MAIN(TestWakePipe)
#include "tst_mic_wake_pipe.moc"
