#include "SqlCipherDriverPlugin.h"

#include "SqlCipherDriver.h"

QSqlDriver *SqlCipherDriverPlugin::create(const QString &name)
{
    if (name == QLatin1String("SQLITECIPHER"))
        return new SqlCipherDriver;
    return nullptr;
}
