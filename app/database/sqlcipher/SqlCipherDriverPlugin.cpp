/*
 * Creates a new driver for the exact name "SQLITECIPHER", otherwise returns nullptr.
 */
#include "database/sqlcipher/SqlCipherDriverPlugin.h"

#include "database/sqlcipher/SqlCipherDriver.h"

QSqlDriver *SqlCipherDriverPlugin::create(const QString &name)
{
    if (name == QLatin1String("SQLITECIPHER"))
        return new SqlCipherDriver;
    return nullptr;
}
