#pragma once

#include <QList>
#include <QString>

class DispatchCore;

// Decides per camera output what happens to a group's preset request: to
// the camera at once, into the output's 50 ms queue behind the priority
// group, dropped while the priority group holds the camera, or into the AI
// front-face batch. Builds each output's priority list from the settings
// and releases the hold when the priority group stops speaking.
//
// The priority list L of an output holds the priority group H first, then
// the other groups on H's camera. Reads the engines' status and focus
// through the slots' sockets. GUI thread only.
class PresetDispatch
{
public:
    explicit PresetDispatch(DispatchCore &core);

    void setPreset(int deviceId, const QString &cameraId, const QString &cameraIp, int channelId, int presetValue,
                   bool defaultPresetTimerTriggered);
    void handleSetPreset(int deviceId, const QString &cameraId, const QString &cameraIp, int channelId,
                         int presetValue);
    void handleQueuedPresetItem(int outputId);
    void handlePriorityIgnore(int outputId);
    void resetPriorityIgnore(int outputId);
    void handleFocusedDeviceFinish(int deviceId, const QString &cameraId, const QString &cameraIp);
    void initPriorityDeviceIdList(int outputId);
    void generatePriorityDeviceIdList();
    bool isUsbCamera(int index) const;

private:
    // H is a group with a slot whose engine is connected (status 2).
    bool isPriorityOnline(const QList<int> &list) const;
    bool isConnected(int deviceId) const;

    DispatchCore &core;
};
