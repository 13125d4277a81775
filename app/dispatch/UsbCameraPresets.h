#pragma once

#include <QString>
#include <QStringList>

class DispatchCore;
class SettingToolHost;
class VirtualCameraOutputs;

// The preset path of a USB camera group (served by the camera setting
// tool): callStCameraPreset -> communicateLocalSocket (the virtual-camera
// image first) -> handleCameraMoving -> sendCmdSetPreset, which composes
// "CMVX_Call_CamPreset" and plans the position read-back; the on-air marks
// after a preset; the camera states and image of one output after a camera
// list, a switch or an edit (handleCameraConnectState).
//
// GUI thread only. Works on the core's state; the core, the host and the
// virtual-camera outputs must outlive it. A did, index or output that does
// not resolve makes an operation do nothing.
class UsbCameraPresets
{
public:
    static constexpr int kReadBackMs = 300;

    UsbCameraPresets(DispatchCore &core, SettingToolHost &host, VirtualCameraOutputs &outputs);

    void callStCameraPreset(int deviceId, const QString &cameraId, int channelId, int presetValue);
    void communicateLocalSocket(int deviceId, int channelId, int presetValue, const QStringList &argumentList);
    void handleCameraMoving(int deviceId, const QString &cameraKey, int channelId, int presetValue,
                            const QStringList &argumentList);
    void sendCmdSetPreset(int deviceId, const QString &uniqueString, int channelId, int presetValue,
                          int humanTrackingMode);
    // remarks(channelId + 1) of the group; empty outside 0..127 or without it.
    QString getRemarksByChannelId(int deviceId, int channelId) const;
    void handleCameraState(int deviceId, const QString &cameraKey);
    void handleCameraConnectState(int outputId, int targetCameraDeviceId, bool enable, bool cameraChanged);

private:
    DispatchCore &core;
    SettingToolHost &host;
    VirtualCameraOutputs &outputs;
};
