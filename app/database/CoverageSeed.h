#pragma once

#include <QSqlDatabase>
#include <QtGlobal>

class DeviceManager;

// The nine blank coverage rows of one (profile, group) pair: coverageIdx -1
// (the microphone icon), then 0 to 7, every edge 0.
class CoverageSeed
{
public:
    static constexpr int kFirstIdx = -1;
    static constexpr int kLastIdx = 7;

    // Adds the nine rows in index order. With `stopAtFailure` the first
    // failing insert ends the run; otherwise every row is tried. True when
    // all nine were added.
    static bool addNine(DeviceManager &manager, QSqlDatabase &db, int profileId, quint32 did,
                        bool stopAtFailure);
};
