#pragma once

#include "dispatch/ContainerItem.h"
#include "dispatch/OutputState.h"
#include "foundation/DeviceListLock.h"
#include "foundation/PTZDevice.h"

#include <QList>
#include <QMap>
#include <QVector>

class QObject;

// The run-time state the dispatch works on: the group list, one slot per
// group (slot i belongs to group i) and the dispatch state of the two camera
// outputs. Lives in memory only, on the GUI thread. The group list is also
// read by the remote-control threads under DeviceListLock: every change of
// it (a rebuild, or one group changed through changeGroup) holds the lock
// for writing, and reads use the const forms (at, constFirst, qAsConst),
// which never detach the list under a reader.
class DispatchState
{
public:
    static constexpr int kSlotCount = 25;
    static constexpr int kOutputQueueMs = 50;

    // Outputs 1 and 2 exist from construction on.
    DispatchState();

    // Appends the 25 slots with their initial values (once).
    void initSlots();
    // Creates the six single-shot timers with `parent` as their owner, in
    // this order: preset queue of outputs 1 and 2, priority ignore of
    // outputs 1 and 2, AI front face of outputs 1 and 2.
    void createTimers(QObject *parent, int intervalMs = kOutputQueueMs);

    // Index of the group in deviceList, -1 when there is none.
    int getIdx(int deviceId) const;
    bool isSlotIndex(int index) const { return index >= 0 && index < containerItemList.size(); }
    // The slot of a group, null when the group or its slot does not exist.
    ContainerItem *slotOf(int deviceId);
    // The output a group uses, null when its outputId is not a key.
    OutputState *outputOf(const PTZDevice &group);
    OutputState *output(int outputId);

    // resetGetPtz of one slot, or of every slot for -1.
    void resetGetPtz(int index);

    // Runs `change` on the group at `index` under the device-list write
    // lock, then hands the changed record to the group's engine; nothing for
    // an index outside the list.
    template <typename Change>
    void changeGroup(int index, Change change)
    {
        if (index < 0 || index >= deviceList.size())
            return;
        {
            DeviceListLock::Writing lock;
            change(deviceList[index]);
        }
        handGroupRecord(index);
    }
    // Hands the record at `index` to the engine of slot `index`, which keeps
    // it for its preset requests (an engine of another group ignores it).
    void handGroupRecord(int index);

    // "[time] [Group name camera+mic] " of a console line.
    static QString consolePrefix(const PTZDevice &group);

    QList<PTZDevice> deviceList;
    QVector<ContainerItem> containerItemList;
    QMap<int, OutputState> outputs;
    bool aiFrontFaceEnabled = false;
    bool virtualCamCenterCharacter = false;
    bool consoleLogEnabled = false;
};
