#pragma once

#include <QString>
#include <QStringList>

// The commands the main window composed for the camera setting tool, read
// from the program's log: no link carries them, the window's sink logs each
// one ("SendLocalServerMessage .. not sent .. message=<command>"). Only the
// lines logged after construction or the last clear() count (all lines,
// when the capture itself was cleared since). Reads the
// process's MicLogCapture, so it sees every thread's lines.
class SettingToolLog
{
public:
    SettingToolLog();

    // Every command logged since the mark, oldest first.
    QStringList messages() const;
    // Those that start with `prefix`.
    QStringList starting(const QString &prefix) const;
    // Moves the mark to now.
    void clear();

private:
    int from = 0;
};
