/*
 * Keeps the times of recent failed log-ins per peer address and turns their number into a wait
 * before the next check. failed() adds a time and moves nextCheck forward, holdTime() reports the
 * remaining wait or lets one request through, and succeeded() forgets the address. The records are
 * guarded by the mutex, which the functions ending in "Locked" expect to be held already.
 */
#include "remote/LoginThrottle.h"

#include <QMutexLocker>

#include <chrono>

namespace {

// A steady clock, so changing the system time neither shortens nor prolongs a wait.
qint64 monotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

LoginThrottle::LoginThrottle() : LoginThrottle(Figures()) {}

LoginThrottle::LoginThrottle(const Figures &figures, Clock clock)
    : limits(figures), clock(clock ? std::move(clock) : Clock(monotonicMs))
{
}

void LoginThrottle::setFigures(const Figures &figures)
{
    QMutexLocker lock(&mutex);
    limits = figures;
}

LoginThrottle::Figures LoginThrottle::figures() const
{
    QMutexLocker lock(&mutex);
    return limits;
}

// With 3 free failures, a first delay of 1000 and a maximum of 8000, 3 failures give 0, 4 give
// 1000, 5 give 2000, 6 give 4000, and 7 or more give 8000. Doubling stops at the maximum, so a
// large count cannot overflow it.
qint64 LoginThrottle::delayFor(int failures) const
{
    if (failures <= limits.freeFailures)
        return 0;
    qint64 delay = limits.firstDelayMs;
    for (int i = limits.freeFailures + 1; i < failures && delay < limits.maxDelayMs; ++i)
        delay *= 2;
    return qMin(delay, limits.maxDelayMs);
}

// Failures are appended in time order, so the expired ones stand at the front. One exactly
// windowMs old has expired.
void LoginThrottle::pruneLocked(Record &record, qint64 now) const
{
    int old = 0;
    while (old < record.failures.size() && now - record.failures.at(old) >= limits.windowMs)
        ++old;
    record.failures.remove(0, old);
}

qint64 LoginThrottle::holdTime(const QString &peer)
{
    // Spares the lock while no address has a record. The count is only a shortcut: a failure being
    // recorded at this moment may be missed by this one request.
    if (recordCount.load(std::memory_order_relaxed) == 0)
        return 0;
    QMutexLocker lock(&mutex);
    const auto it = records.find(peer);
    if (it == records.end())
        return 0;
    const qint64 now = clock();
    Record &record = *it;
    pruneLocked(record, now);
    const qint64 delay = delayFor(record.failures.size());
    if (delay == 0) {
        if (record.failures.isEmpty() && now >= record.nextCheck) {
            records.erase(it);
            recordCount.store(records.size(), std::memory_order_relaxed);
        }
        return 0;
    }
    // A held request gets the remaining time and leaves nextCheck alone, so asking again does not
    // lengthen the wait.
    if (now < record.nextCheck)
        return record.nextCheck - now;
    // This request is checked now; the address's next one waits.
    record.nextCheck = now + delay;
    record.lastSeen = now;
    return 0;
}

int LoginThrottle::failed(const QString &peer)
{
    QMutexLocker lock(&mutex);
    const qint64 now = clock();
    auto it = records.find(peer);
    if (it == records.end()) {
        makeRoomLocked(now);
        it = records.insert(peer, Record());
        recordCount.store(records.size(), std::memory_order_relaxed);
    }
    Record &record = *it;
    pruneLocked(record, now);
    record.failures.append(now);
    // Only the newest ones matter: the wait is at its longest long before.
    const int keep = limits.freeFailures + 64;
    if (record.failures.size() > keep)
        record.failures.remove(0, record.failures.size() - keep);
    record.lastSeen = now;
    const qint64 delay = delayFor(record.failures.size());
    // The maximum keeps a later time already set from being moved forward.
    if (delay > 0)
        record.nextCheck = qMax(record.nextCheck, now + delay);
    return record.failures.size();
}

void LoginThrottle::succeeded(const QString &peer)
{
    if (recordCount.load(std::memory_order_relaxed) == 0)
        return;
    QMutexLocker lock(&mutex);
    records.remove(peer);
    recordCount.store(records.size(), std::memory_order_relaxed);
}

// Called before an insertion, so the map never grows past maxPeers, which must be at least 1 for
// the second loop to end properly.
void LoginThrottle::makeRoomLocked(qint64 now)
{
    if (records.size() < limits.maxPeers)
        return;
    // First the records with nothing left to hold, then the longest idle.
    for (auto it = records.begin(); it != records.end();) {
        pruneLocked(*it, now);
        if (it->failures.isEmpty() && it->nextCheck <= now)
            it = records.erase(it);
        else
            ++it;
    }
    while (records.size() >= limits.maxPeers) {
        auto oldest = records.begin();
        for (auto it = records.begin(); it != records.end(); ++it) {
            if (it->lastSeen < oldest->lastSeen)
                oldest = it;
        }
        records.erase(oldest);
    }
}
