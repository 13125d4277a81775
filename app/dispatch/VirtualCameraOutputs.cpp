/*
 * Keeps each output's list of groups on its virtual camera in step with the row marks and with the
 * start, stop and close-all commands sent to the setting tool. Requests with sendNow act at once.
 * Others park an item in pendingStartList, which collectBurst moves with any needed stops into the
 * output's start and stop lists, and one timed rapidStep then sends them as a single command and
 * moves the cameras. Two lists carry the state: virtualDeviceIdList counts groups,
 * virtualUniqueStringList counts camera keys. The order of list edits and commands matters,
 * because sendCmdStartVirtualCam reads the list size to decide whether to close everything first.
 */
#include "dispatch/VirtualCameraOutputs.h"

#include "camera/SettingToolFrame.h"
#include "dispatch/DispatchCore.h"
#include "dispatch/DispatchFollowUps.h"
#include "dispatch/DispatchHost.h"
#include "dispatch/SettingToolHost.h"
#include "foundation/Util.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>

#include <algorithm>

namespace {
// State 3 is the mark startVirtualCam sets; 52 counts as on air too, both in getOnAirDeviceCount
// and when communicateStopVC decides whether a dropped group needs a stop.
bool onAir(int state)
{
    return state == 3 || state == 52;
}

// The flag is text: empty counts as not held, and a value other than exactly "false" counts as
// held.
bool notRemoteHeld(const PTZDevice &group)
{
    return group.remoteControl == QLatin1String("false") || group.remoteControl.isEmpty();
}
} // namespace

// moveCamera starts empty, so setMoveCamera has to run before startVirtualCam or rapidStep reaches
// a move; calling an empty std::function throws.
VirtualCameraOutputs::VirtualCameraOutputs(DispatchCore &dispatchCore, SettingToolHost &toolHost)
    : core(dispatchCore)
    , host(toolHost)
{
}

QString VirtualCameraOutputs::cameraKey(const PTZDevice &group)
{
    // toInt() gives 0 for empty or non-numeric text, so a group without a readable connectType is
    // keyed by its IP.
    return group.connectType.toInt() == 0 ? group.cameraIP : group.cameraID;
}

QueuedPresetItem VirtualCameraOutputs::emptyItem(int deviceId)
{
    QueuedPresetItem item;
    item.deviceId = deviceId;
    // -3 and -1 are also what backToDefaultGroupImage passes when it wants an image without a
    // preset.
    item.channelId = -3;
    item.presetValue = -1;
    return item;
}

void VirtualCameraOutputs::log(const char *function, const QString &message) const
{
    Util::writeLog(QString::fromLatin1(function), message);
}

// The pointer leads into deviceList and holds only while that list is unchanged, so operations
// that go on to call the host or moveCamera work on a copy of the group.
const PTZDevice *VirtualCameraOutputs::groupOf(int deviceId) const
{
    const int index = core.state().getIdx(deviceId);
    return index < 0 ? nullptr : &core.state().deviceList.at(index);
}

OutputState *VirtualCameraOutputs::outputOfDevice(int deviceId)
{
    const PTZDevice *group = groupOf(deviceId);
    return group ? core.state().outputOf(*group) : nullptr;
}

// Several groups can use the same camera. This tells whether some other listed group still needs
// the image, so that the camera is listed once and is not stopped under a group that shares it.
// Listed dids that no longer resolve are skipped.
bool VirtualCameraOutputs::anotherListedWithKey(const OutputState &output, int deviceId, const QString &key) const
{
    for (int other : output.virtualDeviceIdList) {
        if (other == deviceId)
            continue;
        const PTZDevice *group = groupOf(other);
        if (group && cameraKey(*group) == key)
            return true;
    }
    return false;
}

// ---- Rules ----------------------------------------------------------------

bool VirtualCameraOutputs::getVirtualCamLayout(int outputId)
{
    return host.sideBySide(outputId);
}

int VirtualCameraOutputs::capacity(int outputId)
{
    return getVirtualCamLayout(outputId) ? 2 : 1;
}

bool VirtualCameraOutputs::isDeviceOnAirAvailable(int outputId)
{
    OutputState *output = core.state().output(outputId);
    if (!output)
        return false;
    // Room is measured in camera keys, while isRoomOverAllocate measures listed groups; the two
    // can differ when the lists are not filled alike.
    return output->virtualUniqueStringList.size() < capacity(outputId);
}

bool VirtualCameraOutputs::isRoomOverAllocate(int outputId)
{
    OutputState *output = core.state().output(outputId);
    return output && output->virtualDeviceIdList.size() > capacity(outputId);
}

// Counts by row state, not by the output's lists, so a group marked on air counts even if it is
// not in virtualDeviceIdList.
int VirtualCameraOutputs::getOnAirDeviceCount(int outputId) const
{
    int count = 0;
    for (const PTZDevice &group : qAsConst(core.state().deviceList)) {
        if (group.outputId == outputId && onAir(host.rowState(int(group.did))))
            ++count;
    }
    return count;
}

QList<int> VirtualCameraOutputs::getVirtualIdxList(int outputId) const
{
    QList<int> positions;
    const DispatchState &state = core.state();
    if (!state.outputs.contains(outputId))
        return positions;
    for (int deviceId : state.outputs.value(outputId).virtualDeviceIdList)
        positions.append(state.getIdx(deviceId));
    // Ascending position in the group list, not the order in which groups went on air. Callers
    // that drop groups start from the end, so the group furthest down the list goes first. A did
    // that does not resolve gives a negative position, which sorts to the front and which callers
    // must check for.
    std::sort(positions.begin(), positions.end());
    return positions;
}

bool VirtualCameraOutputs::isEligibleUsbGroup(const PTZDevice &group) const
{
    return group.connectType.toInt() != 0 && host.usbCameraUniqueIds().contains(group.uniqueID)
           && group.linkState == QLatin1String("true") && notRemoteHeld(group);
}

// ---- Images -----------------------------------------------------------------

void VirtualCameraOutputs::startVirtualCam(int deviceId, int channelId, int presetValue, QStringList argumentList,
                                           bool sendNow)
{
    const int position = core.state().getIdx(deviceId);
    if (position < 0)
        return;
    const PTZDevice group = core.state().deviceList.at(position);
    OutputState *output = core.state().outputOf(group);
    if (!output)
        return;
    // A group whose camera is being previewed keeps its waiting mark and is not added to
    // virtualDeviceIdList here; handleCameraPreview brings it back when the preview ends.
    const bool waiting = output->previewDeviceIdList.contains(deviceId);
    if (!waiting)
        host.updateCameraState(position, 3, QStringLiteral("ONAIR: startVirtualCam"));
    const QString key = cameraKey(group);
    bool queue = false;
    // The image is already up, so only the camera moves; sendNow makes no difference in this case.
    if (output->virtualDeviceIdList.contains(deviceId)) {
        moveCamera(deviceId, key, channelId, presetValue, argumentList);
    } else if (waiting) {
        if (sendNow)
            moveCamera(deviceId, key, channelId, presetValue, argumentList);
        else
            queue = true;
    } else {
        // A camera already listed through another group is not listed a second time, so it takes
        // one place of the capacity. The start is still sent or queued for this group.
        if (!anotherListedWithKey(*output, deviceId, key))
            output->virtualDeviceIdList.append(deviceId);
        if (sendNow) {
            // Has to follow the append above: with an empty list the append makes the size 1,
            // which in SideBySide without previews makes this call send close-all before the
            // start. The move comes last, after the image was requested.
            sendCmdStartVirtualCam(deviceId, false);
            printVirtualCamInfo(group.outputId, QStringLiteral("start virtual cam .. +++ deviceId %1").arg(deviceId));
            moveCamera(deviceId, key, channelId, presetValue, argumentList);
        } else {
            queue = true;
        }
    }
    // Nothing is sent for a queued request. The item keeps the camera's ID and IP as they are now
    // and waits until communicateStartVC takes it for this did.
    if (queue) {
        if (OutputState *still = outputOfDevice(deviceId)) {
            QueuedPresetItem item;
            item.deviceId = deviceId;
            item.cameraId = group.cameraID;
            item.cameraIp = group.cameraIP;
            item.channelId = channelId;
            item.presetValue = presetValue;
            item.argumentList = argumentList;
            still->pendingStartList.append(item);
        }
    }
    lastVirtualCamDeviceId = deviceId;
}

void VirtualCameraOutputs::stopVirtualCam(int deviceId, int replacementDeviceId, bool keepImage)
{
    const int position = core.state().getIdx(deviceId);
    if (position < 0)
        return;
    const PTZDevice group = core.state().deviceList.at(position);
    OutputState *output = core.state().outputOf(group);
    if (!output)
        return;
    const QString key = cameraKey(group);
    // While another listed group shows the same camera, a stop would cut that group's image too,
    // so the first stop below is held back.
    const bool shared = anotherListedWithKey(*output, deviceId, key);
    if (!shared && !keepImage)
        sendCmdStopVirtualCam(deviceId);
    // -1 means no replacement; a did that does not resolve is treated the same way.
    const PTZDevice *replacement = replacementDeviceId == -1 ? nullptr : groupOf(replacementDeviceId);
    if (replacement && cameraKey(*replacement) != key && !keepImage)
        sendCmdStopVirtualCam(deviceId);
    // A group that is switched off, held by remote control or missing from the USB list keeps its
    // present mark, but it still leaves the list below.
    if (isEligibleUsbGroup(group))
        host.updateCameraState(position, 4, QStringLiteral("VIRTUAL: stopVirtualCam"));
    if (output->virtualDeviceIdList.removeOne(deviceId))
        printVirtualCamInfo(group.outputId, QStringLiteral("stop virtual cam .. --- deviceId %1").arg(deviceId));
}

void VirtualCameraOutputs::sendCmdStartVirtualCam(int deviceId, bool isClearVirtualDeviceListAfterCloseAllCmd)
{
    const PTZDevice *group = groupOf(deviceId);
    OutputState *output = outputOfDevice(deviceId);
    if (!group || !output)
        return;
    const QString key = cameraKey(*group);
    // Close-all goes out only in SideBySide, with no preview running and exactly one group listed,
    // that is, when the started group is alone. With two listed, only the start is sent, so the
    // neighbour's image stays.
    if (getVirtualCamLayout(group->outputId) && output->previewDeviceIdList.isEmpty()
        && output->virtualDeviceIdList.size() == 1) {
        host.sendToTool(SettingToolFrame::compose(QStringLiteral("SET_SetVirtualCam_Close_All"), {}));
        // Clearing also drops the group being started, so a caller that passes true must list it
        // again itself.
        if (isClearVirtualDeviceListAfterCloseAllCmd)
            output->virtualDeviceIdList.clear();
    }
    host.sendToTool(SettingToolFrame::compose(QStringLiteral("SET_SetVirtualCam_Start"), {key}));
}

void VirtualCameraOutputs::sendCmdStopVirtualCam(int deviceId)
{
    const PTZDevice *group = groupOf(deviceId);
    if (!group || !outputOfDevice(deviceId))
        return;
    // In Single layout no stop is sent; there the callers' list and mark changes are the whole
    // effect.
    if (getVirtualCamLayout(group->outputId))
        host.sendToTool(SettingToolFrame::compose(QStringLiteral("SET_SetVirtualCam_Stop"), {cameraKey(*group)}));
}

void VirtualCameraOutputs::backToDefaultGroupImage(int outputId)
{
    DispatchState &state = core.state();
    OutputState *output = state.output(outputId);
    // A first entry of -1 means the output has no default group, the same as an empty list.
    if (!output || output->priorityDeviceIdList.isEmpty() || output->priorityDeviceIdList.first() == -1)
        return;
    const int head = output->priorityDeviceIdList.first();
    log("backToDefaultGroupImage", QStringLiteral("backToDefaultGroupImage .. did=%1").arg(head));
    bool headShown = false;
    // The positions are a separate list taken beforehand, so stopVirtualCam can remove entries
    // from virtualDeviceIdList during the loop.
    for (int position : getVirtualIdxList(outputId)) {
        if (position < 0 || position >= state.deviceList.size())
            continue;
        const PTZDevice group = state.deviceList.at(position);
        // The default group's image is left running if it is already listed; it is neither stopped
        // nor started again.
        if (int(group.did) == head) {
            headShown = true;
            continue;
        }
        const QString key = cameraKey(group);
        if (output->virtualUniqueStringList.removeOne(key))
            printVirtualCamInfo(outputId, QStringLiteral("backToDefaultGroupImage .. --- removeUniqueString %1, "
                                                         "removeDeviceId %2")
                                              .arg(key)
                                              .arg(group.did));
        stopVirtualCam(int(group.did), -1, false);
    }
    const int headPosition = state.getIdx(head);
    // Both lists are emptied before the start so that the default group becomes the only entry,
    // which is what lets sendCmdStartVirtualCam close the other images in SideBySide. They are
    // emptied even when the default did no longer resolves, and then nothing is started.
    if (!headShown) {
        output->virtualDeviceIdList.clear();
        output->virtualUniqueStringList.clear();
        if (headPosition < 0)
            return;
        startVirtualCam(head, -3, -1, {}, true);
        const PTZDevice &group = state.deviceList.at(headPosition);
        log("backToDefaultGroupImage",
            QStringLiteral("backToDefaultGroupImage .. sent image by default .. deviceId=%1, cameraId=%2, cameraIp=%3")
                .arg(head)
                .arg(group.cameraID, group.cameraIP));
    }
    if (state.consoleLogEnabled && headPosition >= 0 && headPosition < state.deviceList.size())
        core.host().consoleLine(DispatchState::consolePrefix(state.deviceList.at(headPosition))
                                + QStringLiteral("Go back to default camera."));
}

void VirtualCameraOutputs::handleGroupChange(int deviceId, int newDeviceId)
{
    const PTZDevice *found = groupOf(deviceId);
    OutputState *output = outputOfDevice(deviceId);
    if (!found || !output)
        return;
    const PTZDevice group = *found;
    // The ID is tried first and the IP only if that removed nothing, so the key is found whatever
    // connectType reads, and at most one entry goes.
    if (output->virtualUniqueStringList.removeOne(group.cameraID))
        printVirtualCamInfo(group.outputId, QStringLiteral("handleGroupChange .. --- cameraId %1, deviceId %2")
                                                .arg(group.cameraID)
                                                .arg(deviceId));
    else if (output->virtualUniqueStringList.removeOne(group.cameraIP))
        printVirtualCamInfo(group.outputId, QStringLiteral("handleGroupChange .. --- cameraIp %1, deviceId %2")
                                                .arg(group.cameraIP)
                                                .arg(deviceId));
    if (output->virtualDeviceIdList.contains(deviceId))
        stopVirtualCam(deviceId, newDeviceId, false);
}

void VirtualCameraOutputs::handleAutoModeLayoutChange(int targetLayoutNumber, int outputId)
{
    log("handleAutoModeLayoutChange", QStringLiteral("handleAutoModeLayoutChange .. targetLayoutNumber=%1 outputId=%2")
                                          .arg(targetLayoutNumber)
                                          .arg(outputId));
    OutputState *output = core.state().output(outputId);
    // Acts only when at least two groups are on air and at least two are listed, so one image is
    // left after the removal.
    if (!output || getOnAirDeviceCount(outputId) <= 1 || output->virtualDeviceIdList.size() <= 1)
        return;
    const QList<int> positions = getVirtualIdxList(outputId);
    // The highest position gives way: with groups at positions 2 and 5 listed, the one at 5 is
    // stopped and the one at 2 stays.
    const int position = positions.last();
    if (position < 0 || position >= core.state().deviceList.size())
        return;
    const PTZDevice group = core.state().deviceList.at(position);
    const QString key = cameraKey(group);
    if (output->virtualUniqueStringList.removeOne(key))
        printVirtualCamInfo(outputId, QStringLiteral("handleAutoModeLayoutChange .. --- removeUniqueString %1, "
                                                     "removeDeviceId %2")
                                          .arg(key)
                                          .arg(group.did));
    stopVirtualCam(int(group.did), -1, false);
}

void VirtualCameraOutputs::handleCameraPreview(const QString &infoString)
{
    // The report is the camera ID, "/p" and the state: "cam1/p1" splits into "cam1" and "1". Text
    // without "/p" is ignored.
    const QStringList fields = infoString.split(QStringLiteral("/p"), Qt::KeepEmptyParts);
    if (fields.size() < 2)
        return;
    const int previewState = fields.at(1).toInt();
    DispatchState &state = core.state();
    if (previewState == 1) {
        const QString cameraId = fields.at(0);
        // The loop does not stop at the first match, because several groups, also on different
        // outputs, can have this camera ID. Each match leaves its own output's list and is noted
        // as previewed there.
        for (int position = 0; position < state.deviceList.size(); ++position) {
            const PTZDevice group = state.deviceList.at(position);
            if (group.cameraID != cameraId)
                continue;
            OutputState *output = state.outputOf(group);
            if (!output)
                continue;
            const int did = int(group.did);
            output->previewDeviceIdList.append(did);
            // Groups on one output share a single key entry, so this succeeds for the first of
            // them and does nothing for the rest.
            if (output->virtualUniqueStringList.removeOne(cameraId))
                printVirtualCamInfo(group.outputId, QStringLiteral("camera preview on .. --- cameraId %1").arg(cameraId));
            if (output->virtualDeviceIdList.removeOne(did))
                printVirtualCamInfo(group.outputId, QStringLiteral("camera preview on .. --- deviceId %1").arg(did));
            if (isEligibleUsbGroup(group))
                host.updateCameraState(position, 4, QStringLiteral("VIRTUAL: camera preview on"));
        }
        return;
    }
    if (previewState != 0)
        return;
    OutputState *first = state.output(1);
    if (!first)
        return;
    if (isDeviceOnAirAvailable(1)) {
        const QList<int> previewed = first->previewDeviceIdList;
        for (int did : previewed) {
            const int position = state.getIdx(did);
            // Only groups still marked as waiting come back; one whose mark changed during the
            // preview is left alone.
            if (position < 0 || host.rowState(did) != 4)
                continue;
            const PTZDevice group = state.deviceList.at(position);
            OutputState *own = state.outputOf(group);
            if (!own)
                continue;
            // The first waiting group takes the empty output and later ones find it occupied. With
            // dids 4 and 9 waiting on one empty output, 4 is started and listed, then 9 sees a
            // size of 1 and gets a stop.
            if (own->virtualDeviceIdList.isEmpty()) {
                // Sent before the group is listed, so the list is still empty and no close-all
                // precedes the start, unlike in startVirtualCam.
                sendCmdStartVirtualCam(did, false);
                host.updateCameraState(position, 3, QStringLiteral("ONAIR: camera preview off"));
                if (!own->virtualDeviceIdList.contains(did))
                    own->virtualDeviceIdList.append(did);
                printVirtualCamInfo(group.outputId, QStringLiteral("camera preview off .. +++ deviceId %1").arg(did));
            } else if (own->virtualDeviceIdList.size() == 1) {
                sendCmdStopVirtualCam(did);
            }
        }
    }
    // Emptied after the loop and even when there was no room, so from here on startVirtualCam
    // lists these groups again.
    first->previewDeviceIdList.clear();
}

// Called after a list change, so the sizes and entries written are the new ones.
void VirtualCameraOutputs::printVirtualCamInfo(int outputId, const QString &text)
{
    OutputState *output = core.state().output(outputId);
    if (!virtualCamLogEnabled || !output)
        return;
    const QString tag = QStringLiteral("[Output %1] ").arg(outputId);
    log("printVirtualCamInfo", QStringLiteral("[printVirtualCamInfo] ") + tag + text
                                   + QStringLiteral(" .. uniqueStringList size=%1, deviceIdList size=%2")
                                         .arg(output->virtualUniqueStringList.size())
                                         .arg(output->virtualDeviceIdList.size()));
    for (const QString &key : qAsConst(output->virtualUniqueStringList))
        log("printVirtualCamInfo", tag + text + QStringLiteral(".. in virtualUniqueStringList .. uniqueString=") + key);
    for (int did : qAsConst(output->virtualDeviceIdList))
        log("printVirtualCamInfo",
            tag + text + QStringLiteral(".. in virtualDeviceIdList  .. deviceId=") + QString::number(did));
}

// ---- Rapid command ---------------------------------------------------------------

QList<QueuedPresetItem> VirtualCameraOutputs::communicateStartVC(int deviceId)
{
    OutputState *output = outputOfDevice(deviceId);
    if (!output)
        return {};
    int found = -1;
    for (int i = 0; i < output->pendingStartList.size(); ++i) {
        if (output->pendingStartList.at(i).deviceId == deviceId) {
            found = i;
            break;
        }
    }
    if (found < 0)
        return {};
    // When the start moves on to another group, the previous group's collected position samples
    // are dropped, provided it still has a slot. A repeated start of the same group keeps them.
    if (deviceId != output->lastStartDeviceId && output->lastStartDeviceId != -1) {
        const int previous = core.state().getIdx(output->lastStartDeviceId);
        if (previous >= 0 && previous < DispatchState::kSlotCount && core.state().isSlotIndex(previous))
            core.state().containerItemList[previous].clearActivePositionSamples();
    }
    output->lastStartDeviceId = deviceId;
    return {output->pendingStartList.takeAt(found)};
}

QList<QueuedPresetItem> VirtualCameraOutputs::communicateStopVC(int outputId)
{
    QList<QueuedPresetItem> stops;
    DispatchState &state = core.state();
    OutputState *output = state.output(outputId);
    if (!output)
        return stops;
    const int room = capacity(outputId);
    const QList<int> positions = getVirtualIdxList(outputId);
    // Goes from the end of the group list until the rest fits. Example: capacity 1, did 7 at
    // position 0, did 8 at position 3 and 8's key in virtualUniqueStringList: 8 is kept, 7 is
    // dropped and, if on air and available, returned as a stop.
    for (int j = positions.size() - 1; j >= 0; --j) {
        if (output->virtualDeviceIdList.size() <= room)
            break;
        const int position = positions.at(j);
        // Positions are sorted, so once a negative one is reached from the end, those before it
        // are negative as well and the loop can end.
        if (position < 0 || position >= state.deviceList.size())
            break;
        const PTZDevice group = state.deviceList.at(position);
        // A key in virtualUniqueStringList protects its group from being dropped, even if the
        // output then stays above its capacity.
        if (output->virtualUniqueStringList.contains(cameraKey(group)))
            continue;
        if (output->virtualDeviceIdList.size() <= 1)
            break;
        output->virtualDeviceIdList.removeOne(int(group.did));
        // A dropped group that is off, remotely held or not on air leaves the list silently: no
        // stop item and no new mark.
        if (group.linkState == QLatin1String("true") && notRemoteHeld(group) && onAir(host.rowState(int(group.did)))) {
            stops.append(emptyItem(int(group.did)));
            host.updateCameraState(position, 4, QStringLiteral("VIRTUAL: virtualUniqueStringList not contain"));
        }
    }
    return stops;
}

QueuedPresetItem VirtualCameraOutputs::handleStartDeviceList(int outputId)
{
    OutputState *output = core.state().output(outputId);
    if (!output || output->startDeviceList.isEmpty())
        return emptyItem();
    return output->startDeviceList.takeFirst();
}

QueuedPresetItem VirtualCameraOutputs::handleStopDeviceList(int outputId)
{
    OutputState *output = core.state().output(outputId);
    if (!output || output->stopDeviceList.isEmpty())
        return emptyItem();
    return output->stopDeviceList.takeFirst();
}

// wasListed and rapidWasPending describe the moment before this request; the caller has to read
// them before startVirtualCam changes the list.
void VirtualCameraOutputs::collectBurst(int deviceId, bool wasListed, bool rapidWasPending)
{
    const PTZDevice *group = groupOf(deviceId);
    OutputState *output = outputOfDevice(deviceId);
    if (!group || !output)
        return;
    const int outputId = group->outputId;
    int order = 0;
    {
        // Covers only the filling of the lists. QMutex is not recursive by default, so
        // communicateStopVC and communicateStartVC must not lock it themselves.
        QMutexLocker lock(&virtualCamListMutex);
        if (output->virtualDeviceIdList.size() > capacity(outputId)) {
            const QList<QueuedPresetItem> stops = communicateStopVC(outputId);
            for (const QueuedPresetItem &item : stops)
                output->stopDeviceList.append(item);
            const QList<QueuedPresetItem> starts = communicateStartVC(deviceId);
            for (const QueuedPresetItem &item : starts)
                output->startDeviceList.append(item);
            // 1 means stops lead, because the output already holds more than it can show; 0 means
            // starts lead.
            order = 1;
        } else {
            const QList<QueuedPresetItem> starts = communicateStartVC(deviceId);
            for (const QueuedPresetItem &item : starts)
                output->startDeviceList.append(item);
            const QList<QueuedPresetItem> stops = communicateStopVC(outputId);
            for (const QueuedPresetItem &item : stops)
                output->stopDeviceList.append(item);
        }
    }
    // The first deciding request fixes the order for the whole burst. If the group was already
    // listed and no step was pending, the order stays -1 and rapidStep sends nothing.
    if (output->overAllocateAtBeginType == -1 && (!wasListed || rapidWasPending))
        output->overAllocateAtBeginType = order;
    // Later requests join the step already scheduled and do not push it back. The output is
    // captured by number and looked up again when the timer fires; this object must still exist
    // then.
    if (!output->rapidPending) {
        output->rapidPending = true;
        core.followUps().after(kRapidDelayMs, [this, outputId] { rapidStep(outputId); });
    }
}

QString VirtualCameraOutputs::rapidJson(const QList<QPair<QString, QString>> &actions)
{
    // Written by hand so that "action" precedes "uniqueString" (QJsonObject
    // sorts its keys); the texts are escaped by QJsonDocument.
    QString json = QStringLiteral("[");
    for (int i = 0; i < actions.size(); ++i) {
        if (i > 0)
            json += QLatin1Char(',');
        // A one-element array is used because it yields a quoted, escaped text; mid() then cuts
        // off the brackets, so ["stop"] becomes "stop". One full entry reads
        // {"action":"stop","uniqueString":"cam1"}, and no actions give [].
        const QString action =
            QString::fromUtf8(QJsonDocument(QJsonArray{actions.at(i).first}).toJson(QJsonDocument::Compact));
        const QString key =
            QString::fromUtf8(QJsonDocument(QJsonArray{actions.at(i).second}).toJson(QJsonDocument::Compact));
        json += QStringLiteral("{\"action\":") + action.mid(1, action.size() - 2) + QStringLiteral(",\"uniqueString\":")
                + key.mid(1, key.size() - 2) + QLatin1Char('}');
    }
    return json + QLatin1Char(']');
}

void VirtualCameraOutputs::rapidStep(int outputId)
{
    DispatchState &state = core.state();
    OutputState *output = state.output(outputId);
    if (!output)
        return;
    log("operator()", QStringLiteral("communicateLocalSocket .. overAllocateAtBeginType=%1, startDeviceList=%2, "
                                     "stopDeviceList=%3")
                          .arg(output->overAllocateAtBeginType)
                          .arg(output->startDeviceList.size())
                          .arg(output->stopDeviceList.size()));
    // Counted, and the starts copied, before matching pairs cancel out. With did 5 in both lists
    // the total is 2 and both entries go, so the command carries [], yet camera 5 still gets its
    // move.
    const int total = output->startDeviceList.size() + output->stopDeviceList.size();
    const QVector<QueuedPresetItem> started = output->startDeviceList;
    const int order = output->overAllocateAtBeginType;
    if (order != -1) {
        // Runs backwards so that removing a start does not shift the entries still to be visited;
        // each start cancels at most one stop.
        for (int s = output->startDeviceList.size() - 1; s >= 0; --s) {
            const int did = output->startDeviceList.at(s).deviceId;
            for (int t = 0; t < output->stopDeviceList.size(); ++t) {
                if (output->stopDeviceList.at(t).deviceId == did) {
                    output->stopDeviceList.removeAt(t);
                    output->startDeviceList.removeAt(s);
                    break;
                }
            }
        }
    }
    if (order != -1) {
        int n = output->startDeviceList.size() + output->stopDeviceList.size();
        QList<QPair<QString, QString>> actions;
        // Counts down only when an item was really taken, so the loop below ends when both lists
        // are used up. An item whose did no longer resolves is used up without adding an action.
        auto take = [&](bool stop) {
            QVector<QueuedPresetItem> &list = stop ? output->stopDeviceList : output->startDeviceList;
            if (list.isEmpty())
                return;
            const QueuedPresetItem item = stop ? handleStopDeviceList(outputId) : handleStartDeviceList(outputId);
            if (const PTZDevice *group = groupOf(item.deviceId))
                actions.append({stop ? QStringLiteral("stop") : QStringLiteral("start"), cameraKey(*group)});
            --n;
        };
        // Alternates between the lists, beginning with the one that leads. Stops 7 and 8 with
        // start 9 give stop 7, start 9, stop 8 for order 1, and start 9, stop 7, stop 8 for order
        // 0.
        while (n > 0) {
            take(order == 1);
            take(order != 1);
        }
        const QString command =
            SettingToolFrame::compose(QStringLiteral("SET_SetVirtualCam_Rapid"), {rapidJson(actions)});
        if (total > 0) {
            if (virtualCamSwitchDelayTime < 1) {
                host.sendToTool(command);
            } else {
                SettingToolHost *sink = &host;
                // The command and the host pointer are captured by value, so a later burst cannot
                // change this command, but the host must still exist when the delay ends.
                core.followUps().after(virtualCamSwitchDelayTime, [sink, command] { sink->sendToTool(command); });
            }
            for (const QueuedPresetItem &item : started) {
                const PTZDevice *group = groupOf(item.deviceId);
                // Uses the address stored when the request was queued; only the choice between IP
                // and ID follows the group as it is now. A group that no longer resolves falls
                // back to the ID.
                const QString key = group && group->connectType.toInt() == 0 ? item.cameraIp : item.cameraId;
                moveCamera(item.deviceId, key, item.channelId, item.presetValue, item.argumentList);
            }
        }
    }
    // The output is looked up again because the moves above run outside code. Resetting
    // rapidPending lets the next request schedule a step, and -1 lets it choose a new order;
    // entries collected without an order are dropped here.
    if (OutputState *still = state.output(outputId)) {
        still->startDeviceList.clear();
        still->stopDeviceList.clear();
        still->rapidPending = false;
        still->overAllocateAtBeginType = -1;
    }
}
