#pragma once

#include "database/TablePresence.h"

#include <QSqlDatabase>
#include <QString>

class DeviceManager;

// Brings the program's own database file to the current layout each time it
// is opened: drops what must not stay, creates every missing table with its
// seed rows, then creates the group table of a new file, upgrades a V2 file
// in place or migrates a V1 file.
//
// Result: 1 a new file got its group table or a V1 file was migrated whole;
// 0 a V2 file was upgraded; negative: the step that failed (-1 dropping the
// V1 table after the copy, -3 additionalData, -4 DeviceV2, -5/-6/-14 copying
// a V1 group / its remarks / its coverage rows, -7 dropping exportIni,
// -8 calibrationData, -9 dropping the V1 table beside a V2 one, -10 deviceTb
// or manualSourceTb, -11 profileTb, -13 coverageData, -15 hotkeyTb,
// -16 liveModeSourceTb). Every negative code is logged at level 2.
class TableSetup
{
public:
    TableSetup(DeviceManager &manager, QSqlDatabase &db);
    int run();

private:
    // Creates `table` through `create` unless present; 0 on success (or
    // when present), else `failureCode`.
    int createIfMissing(bool present, const char *table,
                        bool (DeviceManager::*create)(QSqlDatabase &), int failureCode);
    int createFailed(const char *table, int code);
    void logPresence() const;
    int dropV1BesideV2();
    int dropExportIni();
    int setUpProfiles();
    void addProfileSeed(int isCurrent);
    int setUpCoverage();
    int setUpHotkeys();

    DeviceManager &m_manager;
    QSqlDatabase &m_db;
    TablePresence m_presence;
    bool m_v1 = false;
};
