/*
 * Builds the device record shared by the tracking tests, filling in fixed values so that a test
 * changes just the fields it is about.
 */
#include "TrackingGroup.h"

namespace TrackingGroup {

QString cameraIp()
{
    return QStringLiteral("127.0.0.1");
}

PTZDevice makeDevice(const QString &brandText)
{
    PTZDevice d;
    d.did = kDeviceId;
    d.deviceName = QStringLiteral("Room");
    d.MicIP = QStringLiteral("127.0.0.1");
    d.cameraIP = cameraIp();
    d.chNum = QStringLiteral("8");
    d.channelPickupMicModel = brandText;
    d.linkState = QStringLiteral("true");
    d.remoteControl = QStringLiteral("false");
    d.goPresetTime = QStringLiteral("1000");
    d.goBackDefaultTime = QStringLiteral("0");
    d.modePage = QStringLiteral("0");
    d.multipleSpeaker = 0;
    d.multipleSpeakerTriggerTime = 5000;
    d.multipleSpeakerQuitTime = 5000;
    d.farEndSpeakerTriggerTime = 0;
    // Channel numbers start at 1 here, while the tests count from 0: channel 2 in a report
    // corresponds to n = 3, stored as "3#0".
    for (int n = 1; n <= PTZDevice::kChannelCount; ++n)
        d.setChannel(n, QStringLiteral("%1#0").arg(n));
    return d;
}

} // namespace TrackingGroup
