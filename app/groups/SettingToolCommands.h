#pragma once

#include <QString>

// The texts the window composes for a camera served by the camera setting
// tool; "/p" separates the fields, numbers are decimal. Pure; any thread.
class SettingToolCommands
{
public:
    static QString getTrackingMode(const QString &cameraId, int deviceId);
    static QString setTrackingMode(const QString &cameraId, int mode);
    static QString getPanTiltZoom(const QString &cameraId, int deviceId);
};
