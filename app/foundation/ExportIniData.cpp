/*
 * Starts an entry with row id 0 and empty, non-null texts.
 */
#include "foundation/ExportIniData.h"

ExportIniData::ExportIniData()
    : eid(0)
    , groupName(QLatin1String(""))
    , keyName(QLatin1String(""))
    , keyValue(QLatin1String(""))
{
}
