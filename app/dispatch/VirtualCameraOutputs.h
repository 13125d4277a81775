#pragma once

#include "dispatch/QueuedPresetItem.h"

#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class DispatchCore;
class SettingToolHost;
struct OutputState;
class PTZDevice;

// The virtual camera of each output: which groups' cameras are on it (the
// output's virtualDeviceIdList and virtualUniqueStringList), the on-air (3)
// and waiting (4) marks of their rows, the start, stop and close-all
// commands for the camera setting tool, the default group's return, the
// tool's preview reports, the layout change, and the batched start/stop
// ("rapid") command sent 50 ms after the first request of a burst.
//
// Camera key of a group: cameraIP when connectType reads 0, cameraID
// otherwise. Layout: host.sideBySide(), read at every use; capacity 1
// (Single) or 2 (SideBySide).
//
// GUI thread only. Works on the core's state (group list, slots, outputs);
// the core, the host and `moveCamera` must outlive it. Every did, position
// or output that does not resolve makes an operation do nothing.
class VirtualCameraOutputs
{
public:
    // moveCamera: the USB camera move (handleCameraMoving).
    using MoveCamera = std::function<void(int deviceId, QString key, int channelId, int presetValue,
                                          QStringList argumentList)>;
    static constexpr int kRapidDelayMs = 50;

    VirtualCameraOutputs(DispatchCore &core, SettingToolHost &host);
    void setMoveCamera(MoveCamera move) { moveCamera = std::move(move); }

    static QString cameraKey(const PTZDevice &group);
    // The item with nothing in it (did -1, channel -3, preset -1); a stop
    // item is this with a did.
    static QueuedPresetItem emptyItem(int deviceId = -1);

    // ---- Rules ---------------------------------------------------------------
    bool getVirtualCamLayout(int outputId);
    int capacity(int outputId);
    bool isDeviceOnAirAvailable(int outputId);
    bool isRoomOverAllocate(int outputId);
    int getOnAirDeviceCount(int outputId) const;
    QList<int> getVirtualIdxList(int outputId) const;
    // In the USB camera list, switched on, not held by remote control.
    bool isEligibleUsbGroup(const PTZDevice &group) const;

    // ---- Images --------------------------------------------------------------
    void startVirtualCam(int deviceId, int channelId, int presetValue, QStringList argumentList, bool sendNow);
    void stopVirtualCam(int deviceId, int replacementDeviceId, bool keepImage);
    void sendCmdStartVirtualCam(int deviceId, bool isClearVirtualDeviceListAfterCloseAllCmd = false);
    void sendCmdStopVirtualCam(int deviceId);
    void backToDefaultGroupImage(int outputId);
    void handleGroupChange(int deviceId, int newDeviceId);
    void handleAutoModeLayoutChange(int targetLayoutNumber, int outputId);
    void handleCameraPreview(const QString &infoString);
    void printVirtualCamInfo(int outputId, const QString &text);

    // ---- Rapid command -------------------------------------------------------
    QList<QueuedPresetItem> communicateStartVC(int deviceId);
    QList<QueuedPresetItem> communicateStopVC(int outputId);
    QueuedPresetItem handleStartDeviceList(int outputId);
    QueuedPresetItem handleStopDeviceList(int outputId);
    // The burst's lists filled for a request of `deviceId` (under the mutex),
    // the order decided and the step scheduled once.
    void collectBurst(int deviceId, bool wasListed, bool rapidWasPending);
    // The timed step of an output.
    void rapidStep(int outputId);
    // The JSON array of a burst's actions, compact ("action" then
    // "uniqueString").
    static QString rapidJson(const QList<QPair<QString, QString>> &actions);

    // ---- State ---------------------------------------------------------------
    int lastVirtualCamDeviceId = -1;
    int virtualCamSwitchDelayTime = 0;
    bool virtualCamLogEnabled = false;

private:
    const PTZDevice *groupOf(int deviceId) const;
    OutputState *outputOfDevice(int deviceId);
    bool anotherListedWithKey(const OutputState &output, int deviceId, const QString &key) const;
    void log(const char *function, const QString &message) const;

    DispatchCore &core;
    SettingToolHost &host;
    MoveCamera moveCamera;
    QMutex virtualCamListMutex;
};
