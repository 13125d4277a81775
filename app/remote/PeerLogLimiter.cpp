/*
 * Counts log lines per peer address in consecutive windows and turns the excess into summary
 * lines. admit() first lets endWindowLocked() close a window whose time is over, then books the
 * new line as written or left out; flush() does the closing without booking a line. Both collect
 * the summaries under the mutex and pass them to write() after unlocking. Summaries go straight to
 * the log and use up none of the budget.
 */
#include "remote/PeerLogLimiter.h"

#include "foundation/Util.h"

#include <QMutexLocker>

#include <algorithm>
#include <chrono>
#include <vector>

namespace tideweb {

namespace {

qint64 monotonicMs()
{
    using namespace std::chrono;
    // A steady clock does not jump when the system time is set, which would stretch a window or
    // cut it short.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

PeerLogLimiter::PeerLogLimiter() : PeerLogLimiter(Figures()) {}

PeerLogLimiter::PeerLogLimiter(const Figures &figures, Clock clock)
    : limits(figures), clock(clock ? std::move(clock) : Clock(monotonicMs))
{
}

bool PeerLogLimiter::admit(const QString &peer)
{
    QStringList summaries;
    bool admitted = false;
    // The clock is read before the lock, so that no other thread waits on it.
    const qint64 now = clock();
    {
        QMutexLocker lock(&mutex);
        summaries = endWindowLocked(now);
        auto it = peers.find(peer);
        if (it == peers.end()) {
            if (peers.size() >= limits.maxPeers) {
                // With the table full, a new peer gets no entry and is refused even while the
                // shared budget has room.
                ++leftUntracked;
            } else {
                it = peers.insert(peer, Counts());
            }
        }
        if (it != peers.end()) {
            // Both budgets must have room: with the default figures, five addresses writing 20
            // lines each use up the 100, and a sixth has its first line counted as left out.
            if (it->written < limits.perPeer && writtenInWindow < limits.allPeers) {
                ++it->written;
                ++writtenInWindow;
                admitted = true;
            } else {
                ++it->left;
            }
        }
    }
    write(summaries);
    return admitted;
}

void PeerLogLimiter::line(const QString &peer, const QString &function, const QString &text)
{
    if (admit(peer))
        Util::writeLog(function, text, false, TraceHub::MAJOR_MSG);
}

void PeerLogLimiter::flush()
{
    QStringList summaries;
    {
        QMutexLocker lock(&mutex);
        summaries = endWindowLocked(clock());
    }
    write(summaries);
}

QStringList PeerLogLimiter::endWindowLocked(qint64 now)
{
    // A negative windowStart means no window has begun. A window starts at the call that ended the
    // one before, so one begun at 5000 ms ends with the first call at 6000 ms or later.
    if (windowStart >= 0 && now - windowStart < limits.windowMs)
        return {};
    std::vector<std::pair<int, QString>> left;
    for (auto it = peers.cbegin(); it != peers.cend(); ++it) {
        if (it->left > 0)
            left.emplace_back(it->left, it.key());
    }
    std::sort(left.begin(), left.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QStringList summaries;
    int othersLines = leftUntracked;
    for (size_t i = 0; i < left.size(); ++i) {
        if (int(i) < limits.summarisedPeers)
            summaries << QStringLiteral("%1 more lines from %2").arg(left[i].first).arg(left[i].second);
        else
            othersLines += left[i].first;
    }
    if (othersLines > 0)
        summaries << QStringLiteral("%1 more lines from other addresses").arg(othersLines);
    peers.clear();
    writtenInWindow = 0;
    leftUntracked = 0;
    windowStart = now;
    return summaries;
}

QString PeerLogLimiter::addressText(const QHostAddress &address)
{
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    return mapped ? QHostAddress(v4).toString() : address.toString();
}

void PeerLogLimiter::write(const QStringList &summaries)
{
    for (const QString &summary : summaries)
        Util::writeLog(QStringLiteral("flush"), summary, false, TraceHub::MAJOR_MSG);
}

} // namespace tideweb
