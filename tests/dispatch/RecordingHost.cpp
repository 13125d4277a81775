/*
 * Answers the dispatch core's questions from values the test has set and turns its commands into
 * name-and-argument entries in calls, in the order they come. Tests read calls directly or filter
 * it by name with named() to see what the core sent and when.
 */
#include "RecordingHost.h"

#include "dispatch/DispatchState.h"

QList<RecordingHost::Call> RecordingHost::named(const QString &name) const
{
    QList<Call> list;
    for (const Call &call : calls) {
        if (call.name == name)
            list.append(call);
    }
    return list;
}

QStringList RecordingHost::getChListByIndex(int index) const
{
    QStringList channels;
    // Without setState(), or with an index outside the group list, the answer is an empty list.
    if (!state || index < 0 || index >= state->deviceList.size())
        return channels;
    // Channels count from 1, so element 0 of the result is channel 1.
    for (int n = 1; n <= PTZDevice::kChannelCount; ++n)
        channels.append(state->deviceList.at(index).channel(n));
    return channels;
}

void RecordingHost::callStCameraPreset(int deviceId, QString cameraId, int channelId, int presetValue)
{
    calls.append({QStringLiteral("callStCameraPreset"), {deviceId, cameraId, channelId, presetValue}});
}

void RecordingHost::sendCmdStartAIFrontFace(QList<int> deviceIds)
{
    QVariantList ids;
    for (int id : qAsConst(deviceIds))
        ids.append(id);
    // The explicit QVariant keeps the ids together as one nested list; tests read them back with
    // args.first().toList().
    calls.append({QStringLiteral("sendCmdStartAIFrontFace"), {QVariant(ids)}});
}

void RecordingHost::backToDefaultGroupImage(int outputId)
{
    calls.append({QStringLiteral("backToDefaultGroupImage"), {outputId}});
}

void RecordingHost::printVirtualCamInfo(int outputId, QString text)
{
    calls.append({QStringLiteral("printVirtualCamInfo"), {outputId, text}});
}

bool RecordingHost::getVirtualCamLayout(int outputId)
{
    // A question rather than a command, so it leaves no entry in calls.
    Q_UNUSED(outputId)
    return sideBySide;
}

void RecordingHost::sendCmdGetPanTiltZoomValue(QString cameraId, int deviceId)
{
    calls.append({QStringLiteral("sendCmdGetPanTiltZoomValue"), {cameraId, deviceId}});
}

void RecordingHost::sendCmdSetHumanTrackingMode(QString cameraId, int mode)
{
    calls.append({QStringLiteral("sendCmdSetHumanTrackingMode"), {cameraId, mode}});
}
