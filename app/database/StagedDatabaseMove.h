#pragma once

#include <QString>

// Puts a staged database copy in place: folder + "dbManagement/CamvoxDB.db"
// replaces folder + "CamvoxDB.db".
//
// The copy goes to a temporary file beside the target first; only when its
// size equals the source's is it renamed over the target, and only then is
// the staging folder removed. A failed copy keeps the target and the staging
// folder as they were.
class StagedDatabaseMove
{
public:
    static constexpr const char *kStagingFolder = "dbManagement/";
    static constexpr const char *kFileName = "CamvoxDB.db";

    // False when folder has no staging folder (nothing changes); true
    // otherwise, whether or not the copy succeeded.
    static bool run(const QString &folder);

private:
    static bool replaceTarget(const QString &source, const QString &target, QString *error);
};
