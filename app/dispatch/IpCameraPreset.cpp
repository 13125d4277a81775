/*
 * Sends a preset through the slot's poller, then follows the camera with a chain of delayed
 * position readings. Each reading enters controlPtzTimer, which compares it with the slot's last
 * one and either asks for another or ends the chain in applyTracking. The slot carries the last
 * reading, the countdown and the channel between these steps, so a new preset has to re-arm it
 * before its first reading arrives. USB cameras share the stop detector, but their readings are
 * requested through the host.
 */
#include "dispatch/IpCameraPreset.h"

#include "camera/CheckCamAliveThread.h"
#include "dispatch/DispatchCore.h"
#include "dispatch/DispatchFollowUps.h"
#include "dispatch/DispatchHost.h"
#include "dispatch/SamePresetRule.h"
#include "foundation/Util.h"

namespace {

const QString kFunction = QStringLiteral("callIpCameraPreset");

void information(const QString &text)
{
    qInfo("%s", qPrintable(text));
}

} // namespace

IpCameraPreset::IpCameraPreset(DispatchCore &core)
    : core(core)
{
}

int IpCameraPreset::getHumanTrackingMode(int channelId, int deviceId) const
{
    if (channelId < 0)
        return 0;
    const DispatchState &state = core.state();
    const int idx = state.getIdx(deviceId);
    if (idx < 0)
        return 0;
    const PTZDevice &group = state.deviceList.at(idx);
    // Both group settings must allow tracking; text that is not a number converts to 0 and so
    // counts as no tracking.
    if (group.supportTracking.toInt() < 1 || group.supportTrackingMode.toInt() <= 0)
        return 0;
    const QStringList channels = const_cast<DispatchCore &>(core).host().getChListByIndex(idx);
    if (channelId >= channels.size())
        return 0;
    // The mode is the part after the first '#': "5#2" gives 2, while "5" has no second part and
    // gives 0.
    const QStringList parts = channels.at(channelId).split(QLatin1Char('#'));
    return parts.size() > 1 ? parts.at(1).toInt() : 0;
}

void IpCameraPreset::callIpCameraPreset(int deviceId, const QString &cameraIp, int channelId, int presetValue)
{
    DispatchState &state = core.state();
    const int idx = state.getIdx(deviceId);
    if (cameraIp.isEmpty() || idx < 0)
        return;
    const PTZDevice &group = state.deviceList.at(idx);
    if (Util::getCameraModelSupportedValue(group.cameraName) == 0)
        return;
    DispatchHost &host = core.host();
    if (!host.hasOnlineCamera()) {
        information(QStringLiteral("#### callIpCameraPreset .. no online camera .. return .. deviceId=")
                    + QString::number(deviceId));
        return;
    }
    if (!host.isCameraDeviceIdOnline(deviceId)) {
        information(QStringLiteral("#### callIpCameraPreset .. is not a online camera .. return .. deviceId=")
                    + QString::number(deviceId));
        return;
    }
    if (!state.isSlotIndex(idx))
        return;

    const int mode = channelId < 0 ? 0 : getHumanTrackingMode(channelId, deviceId);
    ContainerItem &slot = state.containerItemList[idx];
    // A suppressed request ends here, so the slots are not rewritten and no new read-back is armed
    // below.
    if (SamePresetRule::suppress(kFunction, state, host, group, slot, deviceId, channelId, presetValue, mode))
        return;

    if (CheckCamAliveThread *poller = slot.checkCamAliveThread) {
        Util::writeLog(kFunction, QStringLiteral("## callIpCameraPreset .. PRESET .. deviceId=%1, cameraIp=%2, "
                                                 "presetValue=%3")
                                      .arg(QString::number(deviceId), cameraIp, QString::number(presetValue)));
        // For these two values the 1-based number would read "Channel 0" or "Channel -1", so no
        // console line is written.
        if (state.consoleLogEnabled && channelId != -1 && channelId != -2)
            host.consoleLine(DispatchState::consolePrefix(group)
                                       + QStringLiteral("Channel %1 trigger preset %2 and human tracking mode '%3'.")
                                             .arg(QString::number(channelId + 1), QString::number(presetValue),
                                                  Util::getHumanTrackingMode(mode)));
        poller->setPreset(presetValue);
    }

    // Every group on this camera shares what the camera was last told.
    for (int i = 0; i < state.deviceList.size() && i < state.containerItemList.size(); ++i) {
        // cameraIp is not empty at this point, so groups without a camera address never match.
        if (state.deviceList.at(i).cameraIP == cameraIp) {
            state.containerItemList[i].channelId = channelId;
            state.containerItemList[i].presetValue = presetValue;
        }
    }

    ContainerItem &own = state.containerItemList[idx];
    if (channelId >= 0) {
        // With tracking or centring wanted, the slot's mode stays unchanged until applyTracking
        // sets it after the camera has stopped. Without either, no reading follows, so the mode is
        // cleared at once.
        if (state.virtualCamCenterCharacter || mode != 0) {
            // Arming forgets the previous position; otherwise leftover readings and a used-up
            // countdown could make the camera look stopped too early.
            own.armReadBack();
            getPtzLater(idx);
        } else {
            own.humanTrackingMode = 0;
        }
    }
    // The permission covers a single request; calls that returned earlier do not reach this line.
    own.moveDefaultEnabled = false;
}

void IpCameraPreset::getPtzLater(int index)
{
    DispatchCore *owner = &core;
    core.followUps().after(core.times().readBackMs, [owner, index]() {
        DispatchState &state = owner->state();
        if (state.isSlotIndex(index))
            if (CheckCamAliveThread *poller = state.containerItemList.at(index).checkCamAliveThread)
                poller->getPtz();
    });
}

void IpCameraPreset::readAgainLater(int index, int deviceId, const QString &cameraId, const QString &cameraIp)
{
    if (!cameraId.isEmpty()) {
        DispatchCore *owner = &core;
        // The id is captured by value, since the caller's string may be gone when the task runs.
        core.followUps().after(core.times().readBackMs, [owner, cameraId, deviceId]() {
            owner->host().sendCmdGetPanTiltZoomValue(cameraId, deviceId);
        });
    } else if (!cameraIp.isEmpty()) {
        getPtzLater(index);
    }
}

void IpCameraPreset::controlPtzTimer(int pan, int tilt, int zoom, int deviceId, const QString &cameraId,
                                     const QString &cameraIp)
{
    DispatchState &state = core.state();
    const int idx = state.getIdx(deviceId);
    if (!state.isSlotIndex(idx))
        return;
    ContainerItem &slot = state.containerItemList[idx];
    // Must be compared before the slot takes over the new reading, or each reading would look
    // unchanged.
    const bool unchanged = pan == slot.lastPan && tilt == slot.lastTilt && zoom == slot.lastZoom;
    slot.lastPan = pan;
    slot.lastTilt = tilt;
    slot.lastZoom = zoom;
    if (!unchanged) {
        // Any movement restarts the countdown. After a change the next two equal readings lower it
        // from 2 to 1 and to 0, and the third finds 0 and applies tracking.
        slot.stableReadCount = 2;
        readAgainLater(idx, deviceId, cameraId, cameraIp);
        return;
    }
    if (slot.stableReadCount == 0) {
        // No further reading is requested here, which ends the chain.
        applyTracking(idx, deviceId, cameraId, cameraIp);
        return;
    }
    --slot.stableReadCount;
    readAgainLater(idx, deviceId, cameraId, cameraIp);
}

// Expects an index valid in both lists, which controlPtzTimer has checked. The mode comes from the
// slot's channel at this moment, so a preset sent during the read-back decides it, not the one
// that started the chain.
void IpCameraPreset::applyTracking(int index, int deviceId, const QString &cameraId, const QString &cameraIp)
{
    DispatchState &state = core.state();
    const PTZDevice &group = state.deviceList.at(index);
    ContainerItem &slot = state.containerItemList[index];
    const bool activePositionPage = group.modePage.toInt() == 1;
    if (!cameraId.isEmpty()) {
        if (activePositionPage)
            return;
        slot.humanTrackingMode = getHumanTrackingMode(slot.channelId, deviceId);
        if (slot.humanTrackingMode > 0)
            core.host().sendCmdSetHumanTrackingMode(cameraId, slot.humanTrackingMode);
        return;
    }
    // With no channel recorded, the network path leaves the slot's mode alone and sends nothing.
    if (cameraIp.isEmpty() || activePositionPage || slot.channelId < 0)
        return;
    slot.humanTrackingMode = getHumanTrackingMode(slot.channelId, deviceId);
    if (CheckCamAliveThread *poller = slot.checkCamAliveThread) {
        // Tracking takes precedence: centring is requested only when the channel's mode is not
        // above 0.
        if (slot.humanTrackingMode > 0)
            poller->setHumanTracking(slot.humanTrackingMode);
        else if (state.virtualCamCenterCharacter)
            poller->centerCharacter();
    }
}
