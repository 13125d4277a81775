/*
 * Turns an output's queued requests into camera commands and then runs on the cameras' answers.
 * Each request that is sent marks its group as moving in the output's ptzMovingMap and schedules a
 * moving query. The answers arrive in handlePtzMoving, which either asks again or examines the
 * whole map. The report goes out only when no entry is marked moving, so that map is the state all
 * steps share, and an entry has to exist before its answer arrives.
 */
#include "dispatch/AiFrontFaceDispatch.h"

#include "camera/CheckCamAliveThread.h"
#include "dispatch/DispatchCore.h"
#include "dispatch/DispatchFollowUps.h"
#include "dispatch/DispatchHost.h"
#include "dispatch/SamePresetRule.h"
#include "foundation/Util.h"

namespace {

const QString kFunction = QStringLiteral("handleAiSetPreset");

void information(const QString &text)
{
    // The text is passed as an argument, not as the format, so a percent sign in it is printed as
    // it stands.
    qInfo("%s", qPrintable(text));
}

} // namespace

AiFrontFaceDispatch::AiFrontFaceDispatch(DispatchCore &core)
    : core(core)
{
}

void AiFrontFaceDispatch::handleQueuedPresetItems(int outputId)
{
    OutputState *output = core.state().output(outputId);
    if (!output || output->aiFrontFaceQueue.isEmpty())
        return;
    const QVector<QueuedPresetItem> batch = output->aiFrontFaceQueue;
    // The queue is emptied before the loop runs over the copy, so a request added meanwhile waits
    // for the next round instead of changing the vector being iterated.
    output->aiFrontFaceQueue.clear();
    for (const QueuedPresetItem &item : batch)
        handleAiSetPreset(item.deviceId, item.cameraId, item.cameraIp, item.channelId, item.presetValue);
}

void AiFrontFaceDispatch::handleAiSetPreset(int deviceId, const QString &cameraId, const QString &cameraIp,
                                            int channelId, int presetValue)
{
    DispatchState &state = core.state();
    DispatchHost &host = core.host();
    const int idx = state.getIdx(deviceId);
    if (idx < 0)
        return;
    const PTZDevice &group = state.deviceList.at(idx);
    const int outputId = group.outputId;
    if (!state.output(outputId))
        return;
    if (!host.hasOnlineCamera()) {
        information(QStringLiteral("#### handleAiSetPreset .. no online camera .. return .. deviceId=")
                    + QString::number(deviceId));
        return;
    }
    if (!host.isCameraDeviceIdOnline(deviceId)) {
        information(QStringLiteral("#### handleAiSetPreset .. is not a online camera .. return .. deviceId=")
                    + QString::number(deviceId));
        return;
    }
    if (!state.isSlotIndex(idx))
        return;

    const int mode = channelId < 0 ? 0 : core.getHumanTrackingMode(channelId, deviceId);
    // This reference and `group` point into the lists, so neither list may be resized while this
    // method runs.
    ContainerItem &slot = state.containerItemList[idx];
    if (SamePresetRule::suppress(kFunction, state, host, group, slot, deviceId, channelId, presetValue, mode)) {
        // The entry is false from the start, so this group never holds the batch back.
        state.output(outputId)->ptzMovingMap.insert(deviceId, false);
        // The examination is deferred so that the rest of the batch can enter the map first. Run
        // directly, a suppressed first item could find only false entries and report before the
        // other cameras were told to move.
        examineLater(outputId);
        return;
    }

    // channelId is 0-based and shown 1-based: channelId 2 prints as "Channel 3".
    const QString consoleLine = QStringLiteral("Channel %1 trigger preset %2 and human tracking mode '%3'.")
                                    .arg(QString::number(channelId + 1), QString::number(presetValue),
                                         Util::getHumanTrackingMode(mode));
    if (!cameraIp.isEmpty()) {
        CheckCamAliveThread *poller = slot.checkCamAliveThread;
        // Leaving here adds no map entry, so a group without a poller does not make the batch wait
        // for an answer that cannot come.
        if (!poller)
            return;
        Util::writeLog(kFunction, QStringLiteral("## handleAiSetPreset .. PRESET .. deviceId=%1, cameraIp=%2, "
                                                 "presetValue=%3")
                                      .arg(QString::number(deviceId), cameraIp, QString::number(presetValue)));
        if (state.consoleLogEnabled)
            host.consoleLine(DispatchState::consolePrefix(group) + consoleLine);
        poller->setPreset(presetValue);
    } else {
        if (cameraId.isEmpty())
            return;
        // Nothing leaves the program for a USB camera on this path.
        Util::writeLog(kFunction, QStringLiteral("## handleAiSetPreset .. PRESET .. deviceId=%1, cameraId=%2, "
                                                 "presetValue=%3")
                                      .arg(QString::number(deviceId), cameraId, QString::number(presetValue)));
        if (state.consoleLogEnabled)
            host.consoleLine(DispatchState::consolePrefix(group) + consoleLine);
    }

    // Must be set before the query is answered, because handlePtzMoving ignores a group that has
    // no entry.
    state.output(outputId)->ptzMovingMap.insert(deviceId, true);
    for (int i = 0; i < state.deviceList.size() && i < state.containerItemList.size(); ++i) {
        if (state.deviceList.at(i).cameraIP == cameraIp) {
            state.containerItemList[i].channelId = channelId;
            state.containerItemList[i].presetValue = presetValue;
        }
    }
    // A negative channelId leaves the slot's tracking mode as it was. Only this group's slot takes
    // the mode, while channel and preset were written to each slot with the same camera address.
    if (channelId >= 0) {
        state.containerItemList[idx].channelId = channelId;
        state.containerItemList[idx].humanTrackingMode = mode;
    }
    queryMovingLater(idx, core.times().aiExamineMs);
}

void AiFrontFaceDispatch::queryMovingLater(int index, int delayMs)
{
    DispatchCore *owner = &core;
    // The task keeps the index, not a pointer to the slot, because the lists can change during the
    // delay; both bounds are therefore checked again when it runs.
    core.followUps().after(delayMs, [owner, index]() {
        DispatchState &state = owner->state();
        if (!state.isSlotIndex(index) || index >= state.deviceList.size())
            return;
        if (state.deviceList.at(index).connectType.toInt() != 0)
            return;
        if (CheckCamAliveThread *poller = state.containerItemList.at(index).checkCamAliveThread)
            poller->queryPtzMoving();
    });
}

void AiFrontFaceDispatch::examineLater(int outputId)
{
    DispatchCore *owner = &core;
    core.followUps().after(core.times().aiExamineMs,
                           [owner, outputId]() { owner->handleAiFrontFaceMovingCamera(outputId); });
}

void AiFrontFaceDispatch::handlePtzMoving(int deviceId, bool isMoving)
{
    DispatchState &state = core.state();
    const int idx = state.getIdx(deviceId);
    if (!state.isSlotIndex(idx))
        return;
    const int outputId = state.deviceList.at(idx).outputId;
    OutputState *output = state.output(outputId);
    if (!output)
        return;
    qInfo("%s", qPrintable(QStringLiteral("handlePtzMoving %1 %2")
                               .arg(QString::number(deviceId),
                                    isMoving ? QStringLiteral("true") : QStringLiteral("false"))));
    // find is used instead of operator[], which would add the unknown group to the batch.
    auto entry = output->ptzMovingMap.find(deviceId);
    if (entry == output->ptzMovingMap.end())
        return; // not a camera of the current batch
    entry.value() = isMoving;
    // A moving camera only schedules its own next query. A stopped one triggers a look at the
    // whole output, since it may have been the last: with {3: true, 5: false}, a "stopped" answer
    // from 3 leaves no true entry and both groups are reported.
    if (isMoving)
        queryMovingLater(idx, core.times().movingRecheckMs);
    else
        handleAiFrontFaceMovingCamera(outputId);
}

void AiFrontFaceDispatch::handleAiFrontFaceMovingCamera(int outputId)
{
    const OutputState *output = core.state().output(outputId);
    if (!output)
        return;
    for (auto it = output->ptzMovingMap.cbegin(); it != output->ptzMovingMap.cend(); ++it) {
        // One moving camera is enough to hold the report back; the examination is repeated when a
        // later answer says a camera has stopped.
        if (it.value())
            return;
    }
    core.host().sendCmdStartAIFrontFace(output->ptzMovingMap.keys());
}
