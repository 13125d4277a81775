// The set-up operations of DeviceManager; the work is done by TableSetup,
// V1Migration and V2Upgrade.

#include "database/DeviceManager.h"

#include "database/TableSetup.h"
#include "database/V1Migration.h"
#include "database/V2Upgrade.h"

int DeviceManager::creatDeviceTable(QSqlDatabase &db)
{
    return TableSetup(*this, db).run();
}

void DeviceManager::upgradeDatabaseV1(QSqlDatabase &db)
{
    V1Migration::addMissingColumns(db);
}

void DeviceManager::upgradeDatabaseV2(QSqlDatabase &db)
{
    V2Upgrade(*this, db).run();
}
