#pragma once

#include "dispatch/AiFrontFaceDispatch.h"
#include "dispatch/DispatchState.h"
#include "dispatch/IpCameraPreset.h"
#include "dispatch/PresetDispatch.h"

#include <QString>

class DispatchFollowUps;
class DispatchHost;
class QSettings;

// The tracking dispatch without a window: from a group's preset request to
// its camera, per camera output (preset queue behind the priority group,
// priority hold, AI front-face batch), the network-camera preset call with
// its same-preset suppression, and the PTZ read-back that switches human
// tracking on once the camera stands still.
//
// GUI thread only; every entry point runs to its end without waiting. The
// host, the follow-ups and the settings object are not owned and must
// outlive the core. The role classes hold the rules; this class owns the
// state and routes between them.
class DispatchCore
{
public:
    // Delays of the follow-ups (production values).
    struct Times
    {
        int readBackMs = 300;
        int movingRecheckMs = 100;
        int aiExamineMs = 300;
    };

    DispatchCore(DispatchHost &host, DispatchFollowUps &followUps);

    DispatchState &state() { return dispatchState; }
    const DispatchState &state() const { return dispatchState; }
    DispatchHost &host() { return windowHost; }
    DispatchFollowUps &followUps() { return later; }
    // The window's settings (group Priority); null: no priority group.
    void setSettings(QSettings *settings) { windowSettings = settings; }
    QSettings *settings() const { return windowSettings; }
    void setTimes(const Times &times) { delays = times; }
    const Times &times() const { return delays; }

    // ---- Preset dispatch and priority outputs ------------------------------
    void setPreset(int deviceId, const QString &cameraId, const QString &cameraIp, int channelId, int presetValue,
                   bool defaultPresetTimerTriggered = false)
    {
        presets.setPreset(deviceId, cameraId, cameraIp, channelId, presetValue, defaultPresetTimerTriggered);
    }
    void handleSetPreset(int deviceId, const QString &cameraId, const QString &cameraIp, int channelId,
                         int presetValue)
    {
        presets.handleSetPreset(deviceId, cameraId, cameraIp, channelId, presetValue);
    }
    void handleQueuedPresetItem(int outputId) { presets.handleQueuedPresetItem(outputId); }
    void handlePriorityIgnore(int outputId) { presets.handlePriorityIgnore(outputId); }
    void resetPriorityIgnore(int outputId) { presets.resetPriorityIgnore(outputId); }
    void handleFocusedDeviceFinish(int deviceId, const QString &cameraId, const QString &cameraIp)
    {
        presets.handleFocusedDeviceFinish(deviceId, cameraId, cameraIp);
    }
    void initPriorityDeviceIdList(int outputId) { presets.initPriorityDeviceIdList(outputId); }
    void generatePriorityDeviceIdList() { presets.generatePriorityDeviceIdList(); }
    bool isUsbCamera(int index) const { return presets.isUsbCamera(index); }

    // ---- Network camera preset call and PTZ read-back ----------------------
    void callIpCameraPreset(int deviceId, const QString &cameraIp, int channelId, int presetValue)
    {
        ipCamera.callIpCameraPreset(deviceId, cameraIp, channelId, presetValue);
    }
    int getHumanTrackingMode(int channelId, int deviceId) const
    {
        return ipCamera.getHumanTrackingMode(channelId, deviceId);
    }
    void handlePtzInfo(int panValue, int tiltValue, int zoomValue, int deviceId, const QString &cameraIp)
    {
        ipCamera.controlPtzTimer(panValue, tiltValue, zoomValue, deviceId, QString(), cameraIp);
    }
    void controlPtzTimer(int pan, int tilt, int zoom, int deviceId, const QString &cameraId, const QString &cameraIp)
    {
        ipCamera.controlPtzTimer(pan, tilt, zoom, deviceId, cameraId, cameraIp);
    }

    // ---- AI front-face path ------------------------------------------------
    void handleAiFrontFaceQueuedPresetItem(int outputId) { aiFrontFace.handleQueuedPresetItems(outputId); }
    void handleAiSetPreset(int deviceId, const QString &cameraId, const QString &cameraIp, int channelId,
                           int presetValue)
    {
        aiFrontFace.handleAiSetPreset(deviceId, cameraId, cameraIp, channelId, presetValue);
    }
    void handlePtzMoving(int deviceId, bool isMoving) { aiFrontFace.handlePtzMoving(deviceId, isMoving); }
    void handleAiFrontFaceMovingCamera(int outputId) { aiFrontFace.handleAiFrontFaceMovingCamera(outputId); }

private:
    DispatchState dispatchState;
    DispatchHost &windowHost;
    DispatchFollowUps &later;
    QSettings *windowSettings = nullptr;
    Times delays;
    PresetDispatch presets;
    IpCameraPreset ipCamera;
    AiFrontFaceDispatch aiFrontFace;
};
