/*
 * Holds the lookups and set-up steps the dispatch classes share. A group id is first resolved to a
 * list index, and the same index then selects the slot, so both lists must stay aligned. A missing
 * entry comes back as -1 or null, which the caller has to check. No index counts as a slot until
 * initSlots has filled the slot list.
 */
#include "dispatch/DispatchState.h"

#include "mic/SocketTcpConnect.h"

#include <QDateTime>
#include <QTimer>

DispatchState::DispatchState()
{
    outputs.insert(1, OutputState());
    outputs.insert(2, OutputState());
}

void DispatchState::initSlots()
{
    // A second call must not touch the slots, which may already hold pointers to running objects.
    if (!containerItemList.isEmpty())
        return;
    containerItemList.resize(kSlotCount);
}

void DispatchState::handGroupRecord(int index)
{
    if (index < 0 || index >= deviceList.size() || !isSlotIndex(index))
        return;
    if (SocketTcpConnect *socket = containerItemList.at(index).socket)
        socket->setGroupRecord(deviceList.at(index));
}

void DispatchState::createTimers(QObject *parent, int intervalMs)
{
    auto make = [parent, intervalMs]() {
        auto *timer = new QTimer(parent);
        timer->setSingleShot(true);
        timer->setInterval(intervalMs);
        return timer;
    };
    outputs[1].presetQueueTimer = make();
    outputs[2].presetQueueTimer = make();
    outputs[1].priorityIgnoreTimer = make();
    outputs[2].priorityIgnoreTimer = make();
    outputs[1].aiFrontFaceTimer = make();
    outputs[2].aiFrontFaceTimer = make();
}

int DispatchState::getIdx(int deviceId) const
{
    for (int i = 0; i < deviceList.size(); ++i) {
        if (int(deviceList.at(i).did) == deviceId)
            return i;
    }
    return -1;
}

ContainerItem *DispatchState::slotOf(int deviceId)
{
    const int idx = getIdx(deviceId);
    return isSlotIndex(idx) ? &containerItemList[idx] : nullptr;
}

OutputState *DispatchState::outputOf(const PTZDevice &group)
{
    return output(group.outputId);
}

OutputState *DispatchState::output(int outputId)
{
    auto it = outputs.find(outputId);
    // find keeps an unknown id from creating an extra output. The pointer leads into the map, so
    // it should be used at once and not stored.
    return it == outputs.end() ? nullptr : &it.value();
}

void DispatchState::resetGetPtz(int index)
{
    if (index == -1) {
        for (ContainerItem &slot : containerItemList)
            slot.resetGetPtz();
    } else if (isSlotIndex(index)) {
        containerItemList[index].resetGetPtz();
    }
}

QString DispatchState::consolePrefix(const PTZDevice &group)
{
    // The values go in through one arg call, so a "%1" inside a device or camera name is not taken
    // for a placeholder.
    return QStringLiteral("[%1] [Group %2 %3+%4] ")
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd hh:mm:ss.zzz")), group.deviceName,
             group.cameraName, group.channelPickupMicModel);
}
