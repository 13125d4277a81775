#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <QVector>

#include <atomic>
#include <functional>

// Slows password guessing per peer address. A failed log-in is recorded
// for its address; while an address has more than freeFailures failures
// within the window (60 s), each of its requests is held before its
// password is checked: the check after the sixth failure waits firstDelay
// (1000 ms), each further failure doubles the wait, up to maxDelay
// (16000 ms), and an address has one check at a time, however many
// connections it opens. So an address gets at most one check per maxDelay
// once it has failed a dozen times within a minute. A right password clears
// its address's record; other addresses are never held.
//
// The caller holds a request by the time holdTime() gives (the connection
// handler parks it on a timer of its own thread, see HttpConnectionHandler)
// and asks again when it is over.
//
// Thread: any (one mutex; holdTime() takes no lock while no address has a
// record). Bounds: at most maxPeers addresses are kept (those idle longest
// are forgotten first), each with at most its last freeFailures + 64
// failure times.
class LoginThrottle
{
public:
    struct Figures
    {
        int freeFailures = 5;
        qint64 windowMs = 60000;
        qint64 firstDelayMs = 1000;
        qint64 maxDelayMs = 16000;
        int maxPeers = 4096;
    };
    using Clock = std::function<qint64()>;

    LoginThrottle();
    explicit LoginThrottle(const Figures &figures, Clock clock = Clock());

    void setFigures(const Figures &figures);
    Figures figures() const;

    // How long a request of `peer` must wait before its password may be
    // checked (ms; 0: now, and then the address's next check waits its
    // delay from now).
    qint64 holdTime(const QString &peer);
    // The number of failures of `peer` within the window, after this one.
    int failed(const QString &peer);
    void succeeded(const QString &peer);

    // The wait that `failures` failures within the window give.
    qint64 delayFor(int failures) const;

private:
    struct Record
    {
        QVector<qint64> failures; // oldest first
        qint64 nextCheck = 0;
        qint64 lastSeen = 0;
    };

    void pruneLocked(Record &record, qint64 now) const;
    void makeRoomLocked(qint64 now);

    Figures limits;
    Clock clock;
    mutable QMutex mutex;
    QHash<QString, Record> records;
    std::atomic<int> recordCount{0};
};
