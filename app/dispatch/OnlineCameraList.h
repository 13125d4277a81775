#pragma once

#include <QList>

// One entry of the device list's online camera (kind 1) or microphone
// (kind 2) list: the group and the state last reported.
struct OnlineItem
{
    int kind = 1;
    int deviceId = -1;
    int status = 0;
};

// The online camera list of the device list: one entry per group whose
// camera was last reported in a state that counts as present.
// - states 1, 2, 3, 4, 51, 52 add the group's entry, or move it to the end
//   with the new state when it is there already;
// - states 0 and 50 remove the group's entries;
// - every other state (5 occupied, 6 not enough, unknown) leaves the list.
// A plain value; GUI thread in the program.
class OnlineCameraList
{
public:
    void report(int deviceId, int state);
    void remove(int deviceId);
    void clear() { items.clear(); }

    QList<OnlineItem> entries() const { return items; }
    bool isEmpty() const { return items.isEmpty(); }
    bool contains(int deviceId) const;

private:
    QList<OnlineItem> items;
};
