#pragma once

#include <QHash>
#include <QHostAddress>
#include <QMutex>
#include <QString>

#include <functional>

namespace tideweb {

// Keeps what peers make the server write (log lines and diagnostics, most
// of them written before the peer has shown a password) within a budget
// per peer address and in all, per window of one second. Lines past the
// budget are counted instead of written; once the window has ended, each
// peer with lines left out gets one line "N more lines from ADDRESS" (the
// peers with the most; the rest share one line "N more lines from other
// addresses").
//
// So a flood from one address writes at most perPeer + 1 lines a second,
// and one from any number of addresses at most allPeers + summarisedPeers
// + 1.
//
// Thread: admit, line and flush may be called from any thread (one mutex;
// summaries are written outside it).
class PeerLogLimiter
{
public:
    struct Figures
    {
        int perPeer = 20;
        int allPeers = 100;
        qint64 windowMs = 1000;
        int summarisedPeers = 20;
        int maxPeers = 1024; // peers tracked in one window
    };
    using Clock = std::function<qint64()>;

    PeerLogLimiter();
    explicit PeerLogLimiter(const Figures &figures, Clock clock = Clock());

    // True when a line for `peer` may be written now; otherwise it is
    // counted for the summary of its window.
    bool admit(const QString &peer);
    // Writes `text` through the program's log (level "MAJOR MSG") when
    // admitted.
    void line(const QString &peer, const QString &function, const QString &text);
    // Writes the summaries of a window that has ended. Every admit does it;
    // the listener's pool calls it once a second, so the last window of a
    // flood is summarised too.
    void flush();

    const Figures &figures() const { return limits; }

    // A peer's address as lines name it (an IPv4 address that reached a
    // dual-stack socket in its mapped IPv6 form is written as IPv4).
    static QString addressText(const QHostAddress &address);

private:
    struct Counts
    {
        int written = 0;
        int left = 0;
    };

    // Under the lock: ends the window when its time is over and hands back
    // the summary lines to write.
    QStringList endWindowLocked(qint64 now);
    static void write(const QStringList &summaries);

    const Figures limits;
    Clock clock;
    QMutex mutex;
    qint64 windowStart = -1;
    int writtenInWindow = 0;
    int leftUntracked = 0; // lines of peers beyond maxPeers
    QHash<QString, Counts> peers;
};

} // namespace tideweb
