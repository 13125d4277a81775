/*
 * Routes preset requests per camera output. setPreset reads the output's priority list and sends
 * the request through handleSetPreset, queues it, drops it or adds it to the AI front-face batch.
 * The shared hold flag is priorityActive: a request of the priority group sets it, and
 * resetPriorityIgnore clears it, reached either from the ignore handler or from the end of that
 * group's focus. initPriorityDeviceIdList must have filled the list before any of this has an
 * effect; while the list is empty, no group waits for another.
 */
#include "dispatch/PresetDispatch.h"

#include "dispatch/DispatchCore.h"
#include "dispatch/DispatchHost.h"
#include "foundation/Util.h"
#include "mic/SocketTcpConnect.h"

#include <QSettings>
#include <QTimer>

namespace {

constexpr int kConnected = 2;

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Starts the full interval over, so repeated calls push the timeout back. A null timer, as before
// the window is initialised, is skipped.
void restart(QTimer *timer)
{
    if (!timer)
        return;
    if (timer->isActive())
        timer->stop();
    timer->start();
}

} // namespace

PresetDispatch::PresetDispatch(DispatchCore &core)
    : core(core)
{
}

// A device without a slot, or a slot without a socket, counts as not connected.
bool PresetDispatch::isConnected(int deviceId) const
{
    const ContainerItem *slot = const_cast<DispatchCore &>(core).state().slotOf(deviceId);
    return slot && slot->socket && slot->socket->getSocketStatus() == kConnected;
}

bool PresetDispatch::isPriorityOnline(const QList<int> &list) const
{
    return !list.isEmpty() && isConnected(list.first());
}

void PresetDispatch::setPreset(int deviceId, const QString &cameraId, const QString &cameraIp, int channelId,
                               int presetValue, bool defaultPresetTimerTriggered)
{
    DispatchState &state = core.state();
    const int idx = state.getIdx(deviceId);
    if (idx < 0)
        return;
    const PTZDevice &group = state.deviceList.at(idx);
    const int outputId = group.outputId;
    OutputState *output = state.output(outputId);
    if (!output)
        return;

    // Copied, so all tests below judge the same list even if a call changes the output's own.
    const QList<int> list = output->priorityDeviceIdList;
    const bool priorityEnabled = !list.isEmpty() && core.host().getComboBoxItemEnable(list.first());
    const bool priorityOnline = isPriorityOnline(list);
    const bool priorityAlone = list.size() == 1 && list.first() == deviceId;
    const bool notInList = !list.contains(deviceId);
    // With list {7, 9} and 7 enabled and connected, requests from both 7 and 9 give true. Device
    // 12 gives false because it is not listed, and list {7} gives false for 7 because there is no
    // other group to hold back.
    const bool isPriority = !notInList && !priorityAlone && priorityEnabled && priorityOnline;

    Util::writeLog(QStringLiteral("setPreset"),
                   QStringLiteral("#### setPreset .. deviceId=") + QString::number(deviceId)
                       + QStringLiteral(", cameraId=") + cameraId + QStringLiteral(", cameraIp=") + cameraIp
                       + QStringLiteral(", channelId=") + QString::number(channelId)
                       + QStringLiteral(", presetValue=") + QString::number(presetValue)
                       + QStringLiteral(",isPriorityEnable=") + flag(priorityEnabled)
                       + QStringLiteral(", isPriorityMicOnline=") + flag(priorityOnline)
                       + QStringLiteral(", isNoAnotherAndPrioritySetPreset=") + flag(priorityAlone)
                       + QStringLiteral(", isOtherSetPreset=") + flag(notInList)
                       + QStringLiteral(", priorityDeviceIdList size=") + QString::number(list.size())
                       + QStringLiteral(", @@@isPriority=") + flag(isPriority));

    // The timer flag is required: the same channel -1 and preset 0 without it move the camera but
    // leave the group image alone.
    const bool timedReturn = channelId == -1 && presetValue == 0 && defaultPresetTimerTriggered;

    if (isPriority && deviceId == list.first()) {
        // The priority group takes the camera: what waited behind it goes.
        output->presetQueue.clear();
        if (output->presetQueueTimer && output->presetQueueTimer->isActive())
            output->presetQueueTimer->stop();
        // The hold is set before the call goes out. Each request of the priority group starts the
        // ignore timer over, so the hold is timed from the latest one.
        output->priorityActive = true;
        restart(output->priorityIgnoreTimer);
        handleSetPreset(deviceId, cameraId, cameraIp, channelId, presetValue);
        if (timedReturn)
            core.host().backToDefaultGroupImage(outputId);
        return;
    }
    // The sender is now a listed group behind the head. During the hold its request is lost, not
    // queued. Otherwise it waits, and each further request restarts the timer, so the queue goes
    // out only after a pause.
    if (isPriority) {
        if (output->priorityActive)
            return;
        output->presetQueue.append(QueuedPresetItem{deviceId, cameraId, cameraIp, channelId, presetValue, {}});
        restart(output->presetQueueTimer);
        return;
    }

    // On mode page 1 a group may move only while its slot has moveDefaultEnabled set. Requests
    // settled by the priority branches above never reach this test.
    if (group.modePage.toInt() == 1 && state.isSlotIndex(idx)) {
        ContainerItem &slot = state.containerItemList[idx];
        if (!slot.moveDefaultEnabled)
            return;
        slot.clearActivePositionSamples();
    }
    // A timed return has channel -1, so the next branch would send the same call; what this one
    // adds is the return to the default group image.
    if (priorityEnabled && priorityOnline && timedReturn) {
        handleSetPreset(deviceId, cameraId, cameraIp, -1, 0);
        core.host().backToDefaultGroupImage(outputId);
        return;
    }
    if (channelId < 0 || !state.aiFrontFaceEnabled || core.host().getVirtualCamLayout(outputId)) {
        handleSetPreset(deviceId, cameraId, cameraIp, channelId, presetValue);
        return;
    }
    // AI front-face batch: handed on 50 ms after its first request.
    output = state.output(outputId);
    output->aiFrontFaceQueue.append(QueuedPresetItem{deviceId, cameraId, cameraIp, channelId, presetValue, {}});
    // An idle timer marks a new batch, so the moving flags of the last one are dropped. While it
    // runs, requests only join and do not restart it, unlike the preset queue.
    if (!output->aiFrontFaceTimer || !output->aiFrontFaceTimer->isActive()) {
        output->ptzMovingMap.clear();
        if (output->aiFrontFaceTimer)
            output->aiFrontFaceTimer->start();
    }
}

void PresetDispatch::handleSetPreset(int deviceId, const QString &cameraId, const QString &cameraIp, int channelId,
                                     int presetValue)
{
    // The network address wins over the USB id; with both empty nothing is sent.
    if (!cameraIp.isEmpty())
        core.callIpCameraPreset(deviceId, cameraIp, channelId, presetValue);
    else if (!cameraId.isEmpty())
        core.host().callStCameraPreset(deviceId, cameraId, channelId, presetValue);
}

void PresetDispatch::handleQueuedPresetItem(int outputId)
{
    OutputState *output = core.state().output(outputId);
    if (!output || output->presetQueue.isEmpty())
        return;
    // Runs over a copy, so a call that touches the output's queue cannot disturb the loop. Oldest
    // goes first, which makes the latest request the last one sent.
    const QVector<QueuedPresetItem> queue = output->presetQueue;
    for (const QueuedPresetItem &item : queue)
        handleSetPreset(item.deviceId, item.cameraId, item.cameraIp, item.channelId, item.presetValue);
    if ((output = core.state().output(outputId)))
        output->presetQueue.clear();
}

// Tries to end the hold. With fewer than two listed groups there is nobody to release, and a head
// without a socket counts as silent. If the head still has focus, the release can come later from
// handleFocusedDeviceFinish.
void PresetDispatch::handlePriorityIgnore(int outputId)
{
    DispatchState &state = core.state();
    const OutputState *output = state.output(outputId);
    if (!output || output->priorityDeviceIdList.size() <= 1)
        return;
    const int head = output->priorityDeviceIdList.first();
    const int idx = state.getIdx(head);
    if (!state.isSlotIndex(idx))
        return;
    const SocketTcpConnect *socket = state.containerItemList.at(idx).socket;
    // While the priority group still speaks, the hold stays.
    if (!socket || !socket->getIsChannelFocused())
        resetPriorityIgnore(outputId);
}

void PresetDispatch::resetPriorityIgnore(int outputId)
{
    DispatchState &state = core.state();
    OutputState *output = state.output(outputId);
    if (!output)
        return;
    // Cleared before the other groups are queried, because setPreset drops their requests while
    // the flag is set.
    output->priorityActive = false;
    const QList<int> list = output->priorityDeviceIdList;
    for (int i = 1; i < list.size(); ++i) {
        ContainerItem *slot = state.slotOf(list.at(i));
        if (slot && slot->socket && slot->socket->getSocketStatus() == kConnected) {
            // Groups silenced by the priority group report their talker again.
            slot->socket->stopGoDefaultPresetTimer();
            slot->socket->queryAudioLocation();
        }
    }
}

void PresetDispatch::handleFocusedDeviceFinish(int deviceId, const QString &cameraId, const QString &cameraIp)
{
    DispatchState &state = core.state();
    const int idx = state.getIdx(deviceId);
    if (idx < 0)
        return;
    const PTZDevice &group = state.deviceList.at(idx);
    const int outputId = group.outputId;
    OutputState *output = state.output(outputId);
    if (!output)
        return;
    // Connect type 0 is keyed by the network address, every other type by the USB id. The same key
    // must have been used when the entry was added, or it is not found here.
    const QString key = group.connectType.toInt() != 0 ? cameraId : cameraIp;
    if (output->virtualUniqueStringList.contains(key)) {
        output->virtualUniqueStringList.removeOne(key);
        core.host().printVirtualCamInfo(
            outputId, QStringLiteral("virtual cam clear focus .. --- uniqueString %1, deviceId %2, "
                                     "virtualUniqueStringList size %3")
                          .arg(key, QString::number(deviceId),
                               QString::number(output->virtualUniqueStringList.size())));
    }
    // Looked up again rather than trusting the pointer across the host call. Only the head of the
    // list ends the hold; another group finishing leaves it.
    output = state.output(outputId);
    if (output && !output->priorityDeviceIdList.isEmpty() && output->priorityDeviceIdList.first() == deviceId)
        resetPriorityIgnore(outputId);
}

void PresetDispatch::initPriorityDeviceIdList(int outputId)
{
    DispatchState &state = core.state();
    OutputState *output = state.output(outputId);
    if (!output)
        return;
    // Emptied first, so each early return below leaves the output without a priority group.
    output->priorityDeviceIdList.clear();
    int priorityId = -1;
    if (QSettings *settings = core.settings()) {
        Util::beginGroup(settings, QStringLiteral("Priority"));
        const QString key = outputId == 1 ? QStringLiteral("PriorityDeviceId") : QStringLiteral("PriorityDeviceId2");
        priorityId = settings->value(key, -1).toInt();
        settings->endGroup();
    }
    if (priorityId < 0)
        return;
    const int idx = state.getIdx(priorityId);
    if (idx < 0)
        return; // the key stays in the settings; L stays empty
    const PTZDevice &head = state.deviceList.at(idx);
    QList<int> list{int(head.did)};
    const int connectType = head.connectType.toInt();
    // Groups share a camera only if their connect type is equal too. If head 7 and group 9 are
    // both type 1 with the same cameraID, the list is {7, 9}; a type 0 group stays out. The head
    // must stay first, as the other methods find it with first().
    for (const PTZDevice &other : qAsConst(state.deviceList)) {
        if (other.did == head.did || other.connectType.toInt() != connectType)
            continue;
        if (connectType == 1 && other.cameraID == head.cameraID)
            list.append(int(other.did));
        else if (connectType == 0 && other.cameraIP == head.cameraIP)
            list.append(int(other.did));
    }
    output->priorityDeviceIdList = list;
}

void PresetDispatch::generatePriorityDeviceIdList()
{
    initPriorityDeviceIdList(1);
    initPriorityDeviceIdList(2);
}

// Takes a position in the device list, not a device id; a position out of range gives false.
bool PresetDispatch::isUsbCamera(int index) const
{
    const DispatchState &state = core.state();
    return index >= 0 && index < state.deviceList.size() && state.deviceList.at(index).connectType.toInt() == 1;
}
