/*
 * Drives the talker changes with one repeating timer per group. talk starts the timers staggered,
 * each timeout runs step, and step and quiet report through talkerChanged. Groups belong before
 * talk, which divides the period by their number; one added later stays still until the next talk.
 */
#include "SoakTalkScheduler.h"

#include <QTimer>

SoakTalkScheduler::SoakTalkScheduler(QObject *parent)
    : QObject(parent)
{
}

SoakTalkScheduler::~SoakTalkScheduler()
{
    stopTimers();
}

void SoakTalkScheduler::addGroup(int group, const QList<int> &talkChannels)
{
    Entry e;
    e.group = group;
    e.channels = talkChannels;
    e.timer = new QTimer(this);
    e.timer->setTimerType(Qt::PreciseTimer);
    const int index = entries.size();
    // The index is captured because append can move the entries; it stays right as none is ever
    // removed.
    connect(e.timer, &QTimer::timeout, this, [this, index]() { step(index); });
    entries.append(e);
}

bool SoakTalkScheduler::talk(int periodMs)
{
    if (periodMs < 1)
        return false;
    stopTimers();
    period = periodMs;
    running = true;
    const int n = entries.size();
    for (int j = 0; j < n; ++j) {
        Entry &e = entries[j];
        if (e.channels.isEmpty())
            continue;
        // The first change at the group's offset, the later ones a period
        // apart (the interval is set at the first change).
        e.timer->setSingleShot(false);
        // Four groups at 1000 ms start at 0, 250, 500 and 750 ms. The product needs 64 bits: 25
        // times a day in milliseconds exceeds an int.
        e.timer->start(int(qint64(j) * periodMs / n));
    }
    return true;
}

void SoakTalkScheduler::step(int entryIndex)
{
    if (!running || entryIndex < 0 || entryIndex >= entries.size())
        return;
    Entry &e = entries[entryIndex];
    if (e.timer->interval() != period)
        e.timer->setInterval(period);
    if (e.channels.isEmpty())
        return;
    int to = e.channels.at(e.next % e.channels.size());
    e.next = (e.next + 1) % e.channels.size();
    // After a quiet spell the cycle goes on where it stopped; never the
    // same channel twice in a row.
    if (to == e.current && e.channels.size() > 1) {
        // Matters for lists with neighbouring duplicates: with 3, 3, 5 the second 3 is skipped and
        // 5 follows.
        to = e.channels.at(e.next);
        e.next = (e.next + 1) % e.channels.size();
    }
    const int from = e.current;
    e.current = to;
    emit talkerChanged(e.group, from, to);
}

void SoakTalkScheduler::quiet()
{
    running = false;
    stopTimers();
    for (Entry &e : entries) {
        if (e.current < 0)
            continue;
        const int from = e.current;
        // Cleared before the signal, so a slot that asks talker() already gets -1.
        e.current = -1;
        emit talkerChanged(e.group, from, -1);
    }
}

int SoakTalkScheduler::talker(int group) const
{
    for (const Entry &e : entries) {
        if (e.group == group)
            return e.current;
    }
    return -1;
}

void SoakTalkScheduler::stopTimers()
{
    for (Entry &e : entries) {
        if (e.timer)
            e.timer->stop();
    }
}
