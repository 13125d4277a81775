/*
 * Merges a camera's tracking capabilities into a copy of its group record and writes that copy
 * through the database manager; the list itself stays unchanged.
 */
#include "groups/HumanTrackingStore.h"

#include "database/DBManager.h"
#include "foundation/Util.h"

bool HumanTrackingStore::store(const QString &cameraId, int deviceId, const CameraCapability &capability)
{
    Util::writeLog(QStringLiteral("updateHumanTracking"),
                   QStringLiteral("updateHumanTracking .. cameraId=%1, deviceId=%2, supportTracking=%3, "
                                  "supportTrackingMode=%4, maxModeValue=%5")
                       .arg(cameraId)
                       .arg(deviceId)
                       .arg(capability.supportTracking)
                       .arg(capability.supportTrackingMode)
                       .arg(capability.maxModeValue));
    PTZDevice record;
    for (const PTZDevice &group : deviceList) {
        if (group.cameraID == cameraId && int(group.did) == deviceId) {
            record = group;
            break;
        }
    }
    // Needed for the fresh record; a matched one already holds this id.
    record.did = quint32(deviceId);
    capability.writeTo(record);
    // The member refers to the owner's pointer, so a manager set or cleared after construction is
    // seen here.
    if (!manager)
        return false;
    if (manager->updateHumanTracking(record, deviceId))
        return true;
    manager->rollback();
    return false;
}
