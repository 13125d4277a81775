/*
 * Turns preset requests for USB cameras into commands for the setting tool and keeps the virtual
 * camera image in step. callStCameraPreset gates a request and passes it to
 * communicateLocalSocket, which starts a virtual camera or, if the image is already open, goes on
 * through handleCameraMoving to sendCmdSetPreset. handleCameraConnectState is a separate way in:
 * it goes over the rows of one output and starts, stops or hands over its image. Both ways share
 * the output's lists of virtual camera keys and device ids.
 */
#include "dispatch/UsbCameraPresets.h"

#include "camera/SettingToolFrame.h"
#include "dispatch/DispatchCore.h"
#include "dispatch/DispatchFollowUps.h"
#include "dispatch/DispatchHost.h"
#include "dispatch/SettingToolHost.h"
#include "dispatch/VirtualCameraOutputs.h"
#include "foundation/Util.h"
#include "mic/SocketTcpConnect.h"

namespace {
// Log text only. An empty list gives -1; otherwise a space follows each entry, the last one
// included.
QString listText(const QStringList &list)
{
    if (list.isEmpty())
        return QStringLiteral("-1");
    QString text;
    for (const QString &entry : list)
        text += entry + QLatin1Char(' ');
    return text;
}

QString listText(const QList<int> &list)
{
    QStringList texts;
    for (int entry : list)
        texts.append(QString::number(entry));
    return listText(texts);
}

// Rows set to 3 below carry the reason ONAIR and rows set to 4 the reason VIRTUAL.
// handleCameraConnectState treats 52 like 3, as on air.
bool heldByVirtualCamera(int state)
{
    return state == 3 || state == 4 || state == 51 || state == 52;
}

// The texts are compared exactly: an empty remoteControl counts as free, but an empty linkState
// does not count as linked.
bool linkedAndFree(const PTZDevice &group)
{
    return group.linkState == QLatin1String("true")
           && (group.remoteControl == QLatin1String("false") || group.remoteControl.isEmpty());
}
} // namespace

UsbCameraPresets::UsbCameraPresets(DispatchCore &dispatchCore, SettingToolHost &toolHost,
                                   VirtualCameraOutputs &virtualOutputs)
    : core(dispatchCore)
    , host(toolHost)
    , outputs(virtualOutputs)
{
}

void UsbCameraPresets::callStCameraPreset(int deviceId, const QString &cameraId, int channelId, int presetValue)
{
    DispatchState &state = core.state();
    const int index = state.getIdx(deviceId);
    if (cameraId.isEmpty() || index < 0 || !core.host().hasOnlineCamera() || !core.host().isCameraDeviceIdOnline(deviceId))
        return;
    const PTZDevice &group = state.deviceList.at(index);
    ContainerItem *slot = state.isSlotIndex(index) ? &state.containerItemList[index] : nullptr;
    // On mode page 1 moveDefaultEnabled is a single-use permit, needed here and cleared at the end
    // of this method. A group without a slot has no permit and is refused.
    if (group.modePage.toInt() == 1 && !(slot && slot->moveDefaultEnabled))
        return;
    if (index == host.shownGroupIndex() && host.isBlockViewShown())
        return;
    OutputState *output = state.outputOf(group);
    Util::writeLog(QStringLiteral("callStCameraPreset"),
                   QStringLiteral("#### callStCameraPreset .. deviceId=%1, cameraId=%2, virtualDeviceIdString=%3, "
                                  "virtualUniqueString=%4, presetValue=%5")
                       .arg(deviceId)
                       .arg(cameraId,
                            output ? listText(output->virtualDeviceIdList) : QStringLiteral("-1"),
                            output ? listText(output->virtualUniqueStringList) : QStringLiteral("-1"))
                       .arg(presetValue));
    communicateLocalSocket(deviceId, channelId, presetValue, {});
    // The index is looked up again in case the call changed the device list. The permit is spent
    // even if no command went out, for instance when the same preset was held back.
    const int after = state.getIdx(deviceId);
    if (after >= 0 && state.isSlotIndex(after))
        state.containerItemList[after].moveDefaultEnabled = false;
}

void UsbCameraPresets::communicateLocalSocket(int deviceId, int channelId, int presetValue,
                                              const QStringList &argumentList)
{
    DispatchState &state = core.state();
    const int index = state.getIdx(deviceId);
    if (index < 0)
        return;
    // A copy, because a reference into deviceList might not survive the calls below.
    const PTZDevice group = state.deviceList.at(index);
    OutputState *output = state.outputOf(group);
    if (!output)
        return;
    const QString key = VirtualCameraOutputs::cameraKey(group);
    // Both flags are read before the start or move, which can change them; collectBurst at the end
    // needs the values from before.
    const bool wasListed = output->virtualDeviceIdList.contains(deviceId);
    const bool rapidWasPending = output->rapidPending;
    const bool sideBySide = outputs.getVirtualCamLayout(group.outputId);
    const QStringList &keys = output->virtualUniqueStringList;
    // The image counts as open when the layout is full (one key, or two side by side), when this
    // camera is already listed, or for channel -1, which therefore never starts a virtual camera
    // here. With only camera A listed, a request for B moves B in the single layout but starts it
    // side by side.
    const bool open = (!sideBySide && !keys.isEmpty()) || (sideBySide && keys.size() >= 2) || keys.contains(key)
                      || channelId == -1;
    if (open) {
        Util::writeLog(QStringLiteral("communicateLocalSocket"),
                       QStringLiteral("# VC image is opened .. virtualUniqueString=%1, virtualDeviceId=%2")
                           .arg(listText(output->virtualUniqueStringList), listText(output->virtualDeviceIdList)));
        handleCameraMoving(deviceId, key, channelId, presetValue, argumentList);
    } else {
        // The key is added before the start, so it is already listed while startVirtualCam runs. A
        // device in the preview list starts without adding one.
        if (!output->previewDeviceIdList.contains(deviceId))
            output->virtualUniqueStringList.append(key);
        outputs.startVirtualCam(deviceId, channelId, presetValue, argumentList, false);
        outputs.printVirtualCamInfo(group.outputId, QStringLiteral("start virtual cam .. +++ uniqueString %1").arg(key));
    }
    Util::writeLog(QStringLiteral("communicateLocalSocket"),
                   QStringLiteral("communicateLocalSocket .. deviceId=%1, channelId=%2, presetValue=%3")
                       .arg(deviceId)
                       .arg(channelId)
                       .arg(presetValue));
    outputs.collectBurst(deviceId, wasListed, rapidWasPending);
}

void UsbCameraPresets::handleCameraMoving(int deviceId, const QString &cameraKey, int channelId, int presetValue,
                                          const QStringList &argumentList)
{
    DispatchState &state = core.state();
    const int index = state.getIdx(deviceId);
    if (index < 0)
        return;
    // Channels from -2 upwards are preset calls. Lower ones skip the preset and can only send the
    // position in argumentList.
    if (channelId >= -2) {
        sendCmdSetPreset(deviceId, cameraKey, channelId, presetValue,
                         core.getHumanTrackingMode(channelId, deviceId));
        return;
    }
    // The position is dropped without a log unless there are values, the socket is in mode 1 and
    // its multiple-speaker quit timer is idle.
    SocketTcpConnect *socket = state.isSlotIndex(index) ? state.containerItemList.at(index).socket : nullptr;
    if (!argumentList.isEmpty() && socket && socket->getCurrentMode() == 1
        && !socket->isMultipleSpeakerQuitTimerActive())
        host.sendCoordinate(argumentList, deviceId, cameraKey, true);
}

void UsbCameraPresets::sendCmdSetPreset(int deviceId, const QString &uniqueString, int channelId, int presetValue,
                                        int humanTrackingMode)
{
    DispatchState &state = core.state();
    const int index = state.getIdx(deviceId);
    if (index < 0 || !state.isSlotIndex(index))
        return;
    const PTZDevice group = state.deviceList.at(index);
    ContainerItem &slot = state.containerItemList[index];
    // Applies only the tracking half of SamePresetRule. If the slot holds preset 3 in mode 2,
    // preset 3 in mode 2 stops here; another mode, another preset or a negative channel goes on.
    if (channelId >= 0 && slot.presetValue == presetValue && slot.humanTrackingMode > 0
        && slot.humanTrackingMode == humanTrackingMode) {
        Util::writeLog(QStringLiteral("sendCmdSetPreset"),
                       QStringLiteral("sendCmdSetPreset .. deviceId=%1 trigger the same preset=%2 but human tracking "
                                      "is on=%3")
                           .arg(deviceId)
                           .arg(presetValue)
                           .arg(slot.humanTrackingMode));
        if (state.consoleLogEnabled)
            core.host().consoleLine(DispatchState::consolePrefix(group)
                                    + QStringLiteral("Channel %1 trigger the same preset %2 and human tracking mode "
                                                     "'%3'.")
                                          .arg(channelId + 1)
                                          .arg(presetValue)
                                          .arg(Util::getHumanTrackingMode(humanTrackingMode)));
        return;
    }
    // Channels -1 and -2 are not microphones; with the added 1 they would read as Channel 0 and
    // Channel -1.
    if (state.consoleLogEnabled && channelId != -1 && channelId != -2)
        core.host().consoleLine(DispatchState::consolePrefix(group)
                                + QStringLiteral("Channel %1 trigger preset %2 and human tracking mode '%3'.")
                                      .arg(channelId + 1)
                                      .arg(presetValue)
                                      .arg(Util::getHumanTrackingMode(humanTrackingMode)));
    const QString remarks = getRemarksByChannelId(deviceId, channelId);
    host.sendToTool(SettingToolFrame::compose(QStringLiteral("Call_CamPreset"),
                                              {QString::number(presetValue), uniqueString, remarks}));
    Util::writeLog(QStringLiteral("sendCmdSetPreset"),
                   QStringLiteral("## sendCmdSetPreset .. St .. PRESET .. deviceId=%1, uniqueString=%2, "
                                  "presetValue=%3. remarks=%4")
                       .arg(deviceId)
                       .arg(uniqueString)
                       .arg(presetValue)
                       .arg(SettingToolFrame::cleanField(remarks)));
    handleCameraState(deviceId, uniqueString);
    // All groups on this camera take the new values, not just the sender, so that a later request
    // from a neighbour is compared with what the shared camera was last told. Both sizes bound the
    // loop because a group may have no slot.
    for (int j = 0; j < state.deviceList.size() && j < state.containerItemList.size(); ++j) {
        if (state.deviceList.at(j).cameraID == uniqueString) {
            state.containerItemList[j].channelId = channelId;
            state.containerItemList[j].presetValue = presetValue;
        }
    }
    // Negative channels end here: they neither arm the read-back nor change the stored tracking
    // mode.
    if (channelId < 0)
        return;
    // Looked up again instead of reusing slot, since that reference may not outlive the host calls
    // above.
    const int now = state.getIdx(deviceId);
    if (now < 0 || !state.isSlotIndex(now))
        return;
    ContainerItem &own = state.containerItemList[now];
    if (humanTrackingMode != 0) {
        own.armReadBack();
        // The follow-up runs after this method has returned, so it captures the window pointer and
        // a copy of the camera id rather than references to parameters.
        DispatchHost *window = &core.host();
        const QString cameraId = uniqueString;
        core.followUps().after(kReadBackMs, [window, cameraId, deviceId] {
            window->sendCmdGetPanTiltZoomValue(cameraId, deviceId);
        });
    } else {
        // Without tracking there is nothing to read back. The stored 0 also keeps the same-preset
        // test above from matching, so a repeat is sent again.
        own.humanTrackingMode = 0;
    }
}

// Channels 0 to 127 read remarks 1 to 128. Any other channel, or an unknown device, gives an empty
// remark, so a return to the default preset is sent without one.
QString UsbCameraPresets::getRemarksByChannelId(int deviceId, int channelId) const
{
    const int index = core.state().getIdx(deviceId);
    if (index < 0 || channelId < 0 || channelId > 127)
        return QString();
    return core.state().deviceList.at(index).remark(channelId + 1);
}

void UsbCameraPresets::handleCameraState(int deviceId, const QString &cameraKey)
{
    DispatchState &state = core.state();
    const int index = state.getIdx(deviceId);
    if (index < 0)
        return;
    OutputState *output = state.outputOf(state.deviceList.at(index));
    if (!output)
        return;
    // A camera whose key is not listed on the output gives zero passes, so no row changes.
    const int passes = output->virtualUniqueStringList.count(cameraKey);
    for (int pass = 0; pass < passes; ++pass) {
        // Gives the on-air state to the sender. If rows 1 and 2 share the camera and row 1 is at
        // 3, a request from row 2 sets row 1 to 4 and row 2 to 3. Neighbours in any other state
        // are left alone.
        for (int j = 0; j < state.deviceList.size(); ++j) {
            const PTZDevice &other = state.deviceList.at(j);
            if (j == index)
                host.updateCameraState(j, 3, QStringLiteral("ONAIR: set preset the same cameraId"));
            else if (other.cameraID == cameraKey && host.rowState(int(other.did)) == 3)
                host.updateCameraState(j, 4, QStringLiteral("VIRTUAL: set preset others virtual"));
        }
    }
}

void UsbCameraPresets::handleCameraConnectState(int outputId, int targetCameraDeviceId, bool enable,
                                                bool cameraChanged)
{
    DispatchState &state = core.state();
    Util::writeLog(QStringLiteral("handleCameraConnectState"),
                   QStringLiteral("handleCameraConnectState .. targetCameraDeviceId=%1, enable=%2, outputId=%3")
                       .arg(targetCameraDeviceId)
                       .arg(enable ? 1 : 0)
                       .arg(outputId));
    OutputState *output = state.output(outputId);
    if (!output)
        return;
    // candidate is a device id, the one that may take over the image, while firstIndex is a
    // position in the device list, used only when enabling. In both, -1 means none found.
    int candidate = -1;
    int firstIndex = -1;
    int eligibleCount = 0;
    int onAirOthers = 0;
    const QStringList uniqueIds = host.usbCameraUniqueIds();
    for (int i = 0; i < state.deviceList.size(); ++i) {
        const PTZDevice group = state.deviceList.at(i);
        if (group.connectType.toInt() == 0 || group.outputId != outputId)
            continue;
        const int did = int(group.did);
        const int rowState = host.rowState(did);
        // Such a row goes offline and is skipped, so it is neither counted nor made candidate in
        // its own turn.
        if (!uniqueIds.contains(group.uniqueID) || !linkedAndFree(group)) {
            host.updateCameraState(i, 0, QStringLiteral("OFFLINE: uniqueId not contains"));
            continue;
        }
        if (enable) {
            // The first usable group is taken, but the priority group replaces it wherever it
            // stands in the list.
            if (firstIndex == -1)
                firstIndex = i;
            if (!output->priorityDeviceIdList.isEmpty() && output->priorityDeviceIdList.first() == did)
                firstIndex = i;
            ++eligibleCount;
        }
        // The first held row becomes candidate, then yields to the priority group if that is
        // linked and free. With list {7, 5} and row 5 held, the candidate is 7; when 7 itself is
        // being disabled it stays 5. A priority group missing from the device list leaves no
        // candidate.
        if (candidate == -1 && heldByVirtualCamera(rowState)) {
            candidate = did;
            if (!output->priorityDeviceIdList.isEmpty()) {
                const int head = output->priorityDeviceIdList.first();
                const int headIndex = state.getIdx(head);
                if (headIndex < 0)
                    candidate = -1;
                else if (linkedAndFree(state.deviceList.at(headIndex))
                         && (enable || targetCameraDeviceId != head))
                    candidate = head;
            }
        }
        // An on-air target is stopped only if its camera changed; otherwise it counts among
        // onAirOthers like the rest.
        if (rowState == 3 || rowState == 52) {
            if (did == targetCameraDeviceId && cameraChanged)
                outputs.stopVirtualCam(targetCameraDeviceId, -1, false);
            else
                ++onAirOthers;
        } else {
            // Target -1 stands for no particular device: each usable row not on air is set to 4,
            // and the first can become candidate. With a real target, the other rows that are not
            // on air keep their state.
            if (targetCameraDeviceId == -1) {
                host.updateCameraState(i, 4, QStringLiteral("VIRTUAL: handleCameraConnectState"));
                if (candidate == -1)
                    candidate = did;
            } else if (did == targetCameraDeviceId) {
                outputs.stopVirtualCam(targetCameraDeviceId, -1, false);
            }
        }
    }
    Q_UNUSED(eligibleCount)
    if (enable) {
        // A single listed device with no key and nobody on air is stopped and unlisted; otherwise
        // the non-empty list would block the start below.
        if (outputs.getOnAirDeviceCount(outputId) == 0 && output->virtualDeviceIdList.size() == 1
            && output->virtualUniqueStringList.isEmpty()) {
            const int only = output->virtualDeviceIdList.first();
            outputs.sendCmdStopVirtualCam(only);
            output->virtualDeviceIdList.removeOne(only);
        }
        // Enabling never replaces a listed device; it starts an image only where the output has
        // none.
        if (output->virtualDeviceIdList.isEmpty() && firstIndex >= 0 && firstIndex < state.deviceList.size()) {
            const PTZDevice first = state.deviceList.at(firstIndex);
            outputs.startVirtualCam(int(first.did), -3, -1, {}, true);
            Util::writeLog(QStringLiteral("handleCameraConnectState"),
                           QStringLiteral("handleCameraConnectState .. enable .. deviceId=%1, cameraId=%2, "
                                          "cameraIp=%3, updateIdx=%4")
                               .arg(first.did)
                               .arg(first.cameraID, first.cameraIP)
                               .arg(firstIndex));
        }
        return;
    }
    // Disabling continues here. With a group still on air, the change is left to
    // handleGroupChange, and the return comes before the key list is cleared.
    if (onAirOthers > 0) {
        outputs.handleGroupChange(targetCameraDeviceId, candidate);
        return;
    }
    output->virtualUniqueStringList.clear();
    if (output->virtualDeviceIdList.size() > 1)
        outputs.stopVirtualCam(targetCameraDeviceId, candidate, false);
    if (candidate == -1) {
        // Nobody can take over, so the first valid position is kept and the other listed devices
        // are stopped. If no position is valid, all of them are. Positions index the device list,
        // while the listed values are device ids, hence the conversion in the loop.
        const QList<int> positions = outputs.getVirtualIdxList(outputId);
        int keep = -1;
        for (int position : positions) {
            if (position >= 0 && position < state.deviceList.size()) {
                keep = position;
                break;
            }
        }
        // Looping over a copy keeps the loop sound if stopVirtualCam changes the output's list.
        const QList<int> listed = output->virtualDeviceIdList;
        for (int did : listed) {
            if (keep >= 0 && int(state.deviceList.at(keep).did) == did)
                continue;
            outputs.stopVirtualCam(did, -1, false);
        }
    } else {
        const int candidateIndex = state.getIdx(candidate);
        if (candidateIndex < 0)
            return;
        // Emptied so that the candidate starts on a clean list. The index test comes first, so an
        // unknown candidate leaves the list as it was.
        output->virtualDeviceIdList.clear();
        outputs.startVirtualCam(candidate, -3, -1, {}, true);
        const PTZDevice &group = state.deviceList.at(candidateIndex);
        Util::writeLog(QStringLiteral("handleCameraConnectState"),
                       QStringLiteral("handleCameraConnectState .. change image by current one disable .. deviceId=%1, "
                                      "cameraId=%2, cameraIp=%3")
                           .arg(candidate)
                           .arg(group.cameraID, group.cameraIP));
    }
}
