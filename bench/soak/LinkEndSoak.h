#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QJsonObject;
class SoakGroupRig;

// The link-end scenario of the soak: while every group talks, each live
// group's device ends its link once a period (60 s), in turn in each of the
// ways its brand has (close, reset, drop, a WebSocket text that is no UTF-8,
// an SSH shell that exits with the session kept, an SSH session that ends,
// silence with the link up, a restart that forgets the device's sessions;
// SoakMicPeer). Groups start staggered over the period. A silent device
// answers again as soon as the program shows the group offline.
//
// Measured on this process's clock, from the engines' own reports:
//   end to offline     the peers were told to end the link -> the group's
//                      microphone reported offline
//   back to online     the device is back (at once after a close, after
//                      its down time after a restart, when told after a
//                      silence) -> the microphone online again
//   back to tracking   the device is back -> the first preset request of
//                      a talker after that
// Printed per maker and per way (p50 and max), with the ends never noticed,
// the groups that dropped without an end, and the groups left dead: not
// online, or not tracking again, when the run is over and every return
// had its time.
class LinkEndSoak : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        int periodMs = 60000;
        int durationS = 600;
        // After the last end: the longest wait for the ends under way to
        // be noticed and their groups to come back.
        int settleS = 300;
    };
    // Sends one command to the peers and returns the answer (empty on
    // failure, after printing why).
    using Ask = std::function<QJsonObject(const QString &)>;

    LinkEndSoak(SoakGroupRig &rig, Ask ask, const Options &options);

    // Runs the ends for the duration, waits for the groups to settle and
    // prints the figures. Returns the number of groups left dead.
    int run();

private:
    enum class Phase { Idle, Ended, Returning, Tracking };
    struct Event
    {
        QString brand;
        QString way;
        qint64 endAt = -1;
        qint64 offlineAt = -1;
        qint64 backAt = -1;
        qint64 onlineAt = -1;
        qint64 trackedAt = -1;
    };
    struct Group
    {
        int index = -1;
        QString brand;
        QStringList ways;
        int done = 0; // ends started so far
        Phase phase = Phase::Idle;
        qint64 nextAt = 0;
        Event event;
        int unexpectedDrops = 0;
    };

    void watch(int index);
    void tick(bool startEnds);
    void startEnd(Group &group);
    void finish(Group &group);
    void print(int dead) const;
    qint64 now() const { return clock.elapsed(); }

    SoakGroupRig &rig;
    Ask ask;
    Options opts;
    QElapsedTimer clock;
    QList<Group> groups;
    QList<Event> events;
    int notNoticed = 0;
};
