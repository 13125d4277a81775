#pragma once

#include <QList>
#include <QObject>

class QTimer;

// When each live group of the soak changes its talker.
//
// talk(period) gives every group a change every period; the groups' first
// changes spread evenly over the first period (group j of n at j * period /
// n). A change ends the group's talker and starts the next channel of its
// talk list, cycling in order; a list of two or more channels never repeats
// a channel twice in a row. quiet() stops the changes and ends every talker.
class SoakTalkScheduler : public QObject
{
    Q_OBJECT

public:
    explicit SoakTalkScheduler(QObject *parent = nullptr);
    ~SoakTalkScheduler() override;

    // A group by its index among the peers, with its talk list.
    void addGroup(int group, const QList<int> &talkChannels);

    // Starts (or restarts with a new period) the changes; false for a
    // period below 1 ms.
    bool talk(int periodMs);
    void quiet();
    bool isTalking() const { return running; }
    int periodMs() const { return period; }
    // The group's talker now (-1: none).
    int talker(int group) const;

signals:
    // The group's talker goes from one channel to another (-1: none).
    void talkerChanged(int group, int from, int to);

private:
    struct Entry
    {
        int group = -1;
        QList<int> channels;
        int next = 0;      // position of the next channel in the list
        int current = -1;  // channel talking now
        QTimer *timer = nullptr;
    };

    void step(int entryIndex);
    void stopTimers();

    QList<Entry> entries;
    int period = 0;
    bool running = false;
};
