#pragma once

#include <QSqlDatabase>
#include <QString>

class DeviceManager;

// The fixed hotkey rows: 1 "Auto Mode - Pause", 2 "Auto Mode - Resume",
// 3 "Profile 1". Seeds a new hotkeyTb and renumbers an old one that has at
// most two rows. Results of the single statements are ignored.
class HotkeySetup
{
public:
    static const QString kAutoModePause;
    static const QString kAutoModeResume;
    // "Profile " followed by the number.
    static QString profileHotkeyName(int profile);

    HotkeySetup(DeviceManager &manager, QSqlDatabase &db);

    // Adds the three rows to a newly created table.
    void seed();
    // Renumbers an existing table with at most two rows; a table with more
    // rows is left alone.
    void renumber();

private:
    DeviceManager &m_manager;
    QSqlDatabase &m_db;
};
