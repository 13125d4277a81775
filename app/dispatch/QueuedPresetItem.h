#pragma once

#include <QString>
#include <QStringList>

// One preset request held back in a queue of a camera output: the output's
// preset queue behind its priority group, or its AI front-face batch.
// A plain value, copied into and out of the queues.
struct QueuedPresetItem
{
    int deviceId = -1;  // did of the group that asked
    QString cameraId;   // USB camera id (empty for a network camera)
    QString cameraIp;   // network camera address (empty for a USB camera)
    int channelId = -1; // microphone channel; -1 return to the default preset
    int presetValue = 0;
    // Values for a virtual-camera start; empty when the request comes from
    // the preset dispatch.
    QStringList argumentList;
};
