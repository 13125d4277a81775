/*
 * Derives a group's tracking triple from a camera report and converts it between numbers and the
 * record's text fields.
 */
#include "groups/CameraCapability.h"

#include "foundation/Util.h"

CameraCapability CameraCapability::fromReport(int modelType, const QString &cameraName)
{
    // Tested before the model type, so "YB430U" gets zeros even with type 3. A rating of 0 does
    // not stop here.
    if (Util::getCameraModelSupportedValue(cameraName) == -1)
        return {0, 0, 0};
    if (modelType == 2)
        return {1, 0, 1};
    if (modelType == 3)
        return {1, 1, 3};
    return {0, 0, 0};
}

CameraCapability CameraCapability::storedIn(const PTZDevice &group)
{
    // Text that is no number also reads as 0.
    return {group.supportTracking.toInt(), group.supportTrackingMode.toInt(), group.maxModeValue.toInt()};
}

void CameraCapability::writeTo(PTZDevice &group) const
{
    group.supportTracking = QString::number(supportTracking);
    group.supportTrackingMode = QString::number(supportTrackingMode);
    group.maxModeValue = QString::number(maxModeValue);
}
