#pragma once

#include "foundation/PTZDevice.h"

#include <QList>
#include <QString>

// The rules of bringing stored groups to life at start: which record is a
// group, which group starts, when its microphone connects and what address
// the engine is handed. Pure functions; any thread.
class GroupStartRules
{
public:
    // Group i's microphone connects this long after start: 300 ms per
    // index, skipped groups included.
    static constexpr int kStartStepMs = 300;
    // Ids above this are not groups (and never get objects).
    static constexpr quint32 kLargestGroupId = 100000000;

    static int startDelayMs(int index) { return kStartStepMs * (index + 1); }
    static bool isGroupId(quint32 did) { return did <= kLargestGroupId; }
    // Switched on ("true", exact) and not under remote control ("false" or
    // empty, exact): its poller runs and its microphone connects at start.
    static bool startsAtLoad(const PTZDevice &group);
    // The stored microphone address as the engine takes it: a dotted address
    // without leading zeros ("192.168.001.010" -> "192.168.1.10"), anything
    // else (a host name, an IPv6 literal) unchanged. The stored text stays.
    static QString engineMicAddress(const QString &stored);
    // The index is a group of `list` whose connectType reads as 0 (empty
    // text included).
    static bool isIpCamera(const QList<PTZDevice> &list, int index);
};
