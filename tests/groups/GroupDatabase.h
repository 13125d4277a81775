#pragma once

#include "foundation/PTZDevice.h"

#include <QString>

class DBManager;

// A fresh encrypted device database in the test's data root, seeded through
// DBManager the way the program stores groups.
class GroupDatabase
{
public:
    // Removes the shared folder and opens a new database; false when the
    // driver or the open fails.
    static bool openFresh(DBManager &manager);
    // Stores the group (its did is set by the database); 0 on failure.
    static quint32 add(DBManager &manager, PTZDevice group);
    // The stored record of a group (did 0 when none).
    static PTZDevice stored(DBManager &manager, quint32 did);
};
