#pragma once

#include <QString>

class DispatchCore;

// Moves a network camera to a preset for one group and, when the channel
// asks for human tracking or the centre-character option is on, reads the
// camera's pan, tilt and zoom back until three unchanged readings follow
// the last change, then switches tracking (or centring) on.
//
// Suppresses a repeated preset while the camera already tracks on it, and
// keeps the last preset in the slot of every group on the same camera
// address. The commands go out through the slot's camera poller; the
// follow-up readings are single shots that look the slot up again when
// they run. GUI thread only.
class IpCameraPreset
{
public:
    explicit IpCameraPreset(DispatchCore &core);

    void callIpCameraPreset(int deviceId, const QString &cameraIp, int channelId, int presetValue);
    // The human-tracking mode stored for a channel (0-based) of a group; 0
    // when the group does not track, or the channel is not in its list.
    int getHumanTrackingMode(int channelId, int deviceId) const;
    // The stop detector, fed by the camera's PTZ readings (empty cameraId)
    // and by the setting tool's readings of a USB camera (empty cameraIp).
    void controlPtzTimer(int pan, int tilt, int zoom, int deviceId, const QString &cameraId,
                         const QString &cameraIp);

private:
    // Asks the camera of slot `index` for its position after the read-back
    // delay.
    void getPtzLater(int index);
    void readAgainLater(int index, int deviceId, const QString &cameraId, const QString &cameraIp);
    void applyTracking(int index, int deviceId, const QString &cameraId, const QString &cameraIp);

    DispatchCore &core;
};
