/*
 * Prepares and reads the groups of a test database through DBManager; openFresh() has to succeed
 * before add() and stored() are of use.
 */
#include "GroupDatabase.h"

#include "database/DBManager.h"
#include "database/SqlCipherDriverLoader.h"
#include "platform/PlatformPaths.h"

#include <QDir>
#include <QList>

bool GroupDatabase::openFresh(DBManager &manager)
{
    if (!SqlCipherDriverLoader::ensureAvailable())
        return false;
    QDir(PlatformPaths::sharedFolder()).removeRecursively();
    return manager.initDB(QString()) == 1;
}

quint32 GroupDatabase::add(DBManager &manager, PTZDevice group)
{
    if (!manager.addDevice(group))
        return 0;
    // The additional record is tied to the group by the id that addDevice() has just set, so this
    // order can't change.
    group.aid = group.did;
    if (!manager.addAdditionalData(group))
        return 0;
    return group.did;
}

PTZDevice GroupDatabase::stored(DBManager &manager, quint32 did)
{
    QList<PTZDevice> list;
    manager.getDevice(list);
    for (const PTZDevice &group : qAsConst(list)) {
        if (group.did == did)
            return group;
    }
    return PTZDevice();
}
