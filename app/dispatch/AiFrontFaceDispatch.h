#pragma once

#include <QString>

class DispatchCore;

// The AI front-face path: sends an output's collected preset requests to
// their cameras, watches each camera of the batch until it stands still
// (moving queries 300 ms after the preset, again 100 ms after each "moving"
// answer) and then reports the batch's groups to the setting tool. A
// request suppressed as a repeat counts as a camera that stands still.
// GUI thread only.
class AiFrontFaceDispatch
{
public:
    explicit AiFrontFaceDispatch(DispatchCore &core);

    // Timeout of an output's AI front-face timer.
    void handleQueuedPresetItems(int outputId);
    void handleAiSetPreset(int deviceId, const QString &cameraId, const QString &cameraIp, int channelId,
                           int presetValue);
    void handlePtzMoving(int deviceId, bool isMoving);
    void handleAiFrontFaceMovingCamera(int outputId);

private:
    // Asks the camera of slot `index` whether it moves, after delayMs, when
    // the group there is a network camera with a poller.
    void queryMovingLater(int index, int delayMs);
    void examineLater(int outputId);

    DispatchCore &core;
};
