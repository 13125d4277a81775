/*
 * Fills a PTZDevice by walking the column maps of three tables, so a column added to a map gets a
 * test value here without further changes.
 */
#include "GroupFactory.h"

#include "database/DeviceColumns.h"

namespace GroupFactory {

PTZDevice distinct(const QString &tag, int base)
{
    PTZDevice device;
    // Raised before each use and shared by all three maps: base 10 gives 11, 12 and so on.
    int counter = base;
    const QVector<DeviceColumn> *maps[] = {&DeviceColumns::deviceV2(), &DeviceColumns::additionalData(),
                                           &DeviceColumns::calibrationData()};
    for (const QVector<DeviceColumn> *map : maps) {
        for (const DeviceColumn &column : *map) {
            if (column.kind == DeviceColumn::Text)
                device.*column.text = tag + QStringLiteral("'s ") + column.name + QStringLiteral(", \u00e9\u6f22\u0416");
            else if (column.kind == DeviceColumn::Int32)
                device.*column.int32 = ++counter;
        }
    }
    // Must follow the loop, which would overwrite it.
    device.cameraIP = QStringLiteral("10.%1.0.1").arg(base % 250);
    device.did = 0;
    device.aid = 0;
    device.cid = 0;
    return device;
}

} // namespace GroupFactory
