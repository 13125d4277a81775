#pragma once

#include <QString>

// The shared data folder at start: databases staged by older versions are
// put in place, settings and database left by a version older than
// 1.3.1038.0 (or without a recorded version) are set aside, a missing folder
// is created, and the files older versions kept in the user's own data
// folder are copied in (never over an existing file).
//
// A database is never deleted here: it is renamed to
// "CamvoxDB.db.bak-yyyyMMdd-hhmmss" beside itself (a level-3 log line names
// it), so the groups of a lost or replaced settings file can be recovered.
//
// Paths come from PlatformPaths. GUI thread (before the event loop); no
// state.
class DataFolderSetup
{
public:
    // The oldest version whose settings and database a start keeps.
    static constexpr const char *kOldestKeptVersion = "1.3.1038.0";
    // The version a settings file without one counts as.
    static constexpr const char *kNoVersion = "0.0.0000.0";

    // The whole relocation of older user data, in order.
    static void confirmUserDataLocation();
    // Deletes the settings file and sets the database aside (backupDatabase).
    static void removeUserData();
    // Renames the database file to its backup name; the backup's path, empty
    // when there was no database or it could not be renamed.
    static QString backupDatabase();
    // The backup name for a database set aside now ("CamvoxDB.db.bak-" and
    // the local time as yyyyMMdd-hhmmss; "-2", "-3" … when taken).
    static QString backupPath();

private:
    static void copyLegacyFiles();
};
