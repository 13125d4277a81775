/*
 * Builds the camera setting tool's command texts by joining a command word and its fields with
 * kSep.
 */
#include "groups/SettingToolCommands.h"

namespace {
const QString kSep = QStringLiteral("/p");
}

QString SettingToolCommands::getTrackingMode(const QString &cameraId, int deviceId)
{
    return QStringLiteral("CMVX_GET_Tracking_Mode") + kSep + cameraId + kSep + QString::number(deviceId);
}

QString SettingToolCommands::setTrackingMode(const QString &cameraId, int mode)
{
    // The mode comes before the camera id here: mode 2 for camera "A" gives
    // "CMVX_SET_Tracking_Mode/p2/pA".
    return QStringLiteral("CMVX_SET_Tracking_Mode") + kSep + QString::number(mode) + kSep + cameraId;
}

QString SettingToolCommands::getPanTiltZoom(const QString &cameraId, int deviceId)
{
    return QStringLiteral("CMVX_GET_PTZ_Value") + kSep + cameraId + kSep + QString::number(deviceId);
}
