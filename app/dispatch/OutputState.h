#pragma once

#include "dispatch/QueuedPresetItem.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <QVector>

class QTimer;

// The dispatch state of one camera output (keys 1 and 2 of the window's
// output map). GUI thread only. The three timers are owned by whoever made
// them (the main window, as their parent); the record only points at them
// and they stay null until the window is initialised.
struct OutputState
{
    // Virtual-camera side (filled by the virtual-camera operations).
    QStringList virtualUniqueStringList;
    QList<int> virtualDeviceIdList;
    QList<int> previewDeviceIdList;
    QVector<QueuedPresetItem> pendingStartList;
    bool rapidPending = false;
    int overAllocateAtBeginType = -1;
    QVector<QueuedPresetItem> startDeviceList;
    QVector<QueuedPresetItem> stopDeviceList;

    // Priority group first, then the other groups on its camera.
    QList<int> priorityDeviceIdList;
    // Requests of the other priority-list groups, replayed by the queue timer.
    QVector<QueuedPresetItem> presetQueue;
    QTimer *presetQueueTimer = nullptr;
    // The priority group holds the camera.
    bool priorityActive = false;
    QTimer *priorityIgnoreTimer = nullptr;
    int lastStartDeviceId = -1;

    // AI front-face batch: did -> the camera still moves.
    QMap<int, bool> ptzMovingMap;
    QVector<QueuedPresetItem> aiFrontFaceQueue;
    QTimer *aiFrontFaceTimer = nullptr;
};
