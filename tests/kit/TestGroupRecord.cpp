/*
 * Fills one device record with fixed defaults around the four values the caller chooses.
 */
#include "TestGroupRecord.h"

PTZDevice TestGroupRecord::make(quint32 did, const QString &brandText, const QString &micIp, int channels)
{
    PTZDevice d;
    d.did = did;
    d.deviceName = QStringLiteral("Group %1").arg(did);
    d.MicIP = micIp;
    d.cameraIP = QStringLiteral("127.0.0.1");
    d.chNum = QString::number(channels);
    d.channelPickupMicModel = brandText;
    d.linkState = QStringLiteral("true");
    d.remoteControl = QStringLiteral("false");
    d.goPresetTime = QStringLiteral("1000");
    d.goBackDefaultTime = QStringLiteral("0");
    d.modePage = QStringLiteral("0");
    // Binds every field whatever `channels` says, which only sets chNum: with 8 channels, field 9
    // still holds "9#0".
    for (int n = 1; n <= PTZDevice::kChannelCount; ++n)
        d.setChannel(n, QStringLiteral("%1#0").arg(n));
    return d;
}
