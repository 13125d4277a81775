/*
 * Tells the caller whether a repeated preset can be skipped, by comparing the request with the
 * preset and tracking mode stored in the slot; it changes neither, and sending or dropping is left
 * to the caller.
 */
#include "dispatch/SamePresetRule.h"

#include "dispatch/ContainerItem.h"
#include "dispatch/DispatchHost.h"
#include "dispatch/DispatchState.h"
#include "foundation/PTZDevice.h"
#include "foundation/Util.h"

bool SamePresetRule::suppress(const QString &function, const DispatchState &state, DispatchHost &host,
                              const PTZDevice &group, const ContainerItem &slot, int deviceId, int channelId,
                              int presetValue, int mode)
{
    if (channelId < 0 || presetValue != slot.presetValue)
        return false;
    // Channels count from 0 in the code and from 1 in the console text, so channelId 0 reads as
    // Channel 1.
    const QString channel = QString::number(channelId + 1);
    const QString preset = QString::number(presetValue);
    // Both modes must be equal and above 0. With the slot in mode 2, a request in mode 2 stops
    // here, while mode 3 fails both tests and goes out.
    if (slot.humanTrackingMode > 0 && mode == slot.humanTrackingMode) {
        Util::writeLog(function, QStringLiteral("%1 .. deviceId=%2 trigger the same preset=%3 but human tracking is on=%4")
                                     .arg(function)
                                     .arg(deviceId)
                                     .arg(presetValue)
                                     .arg(slot.humanTrackingMode));
        if (state.consoleLogEnabled)
            host.consoleLine(DispatchState::consolePrefix(group)
                             + QStringLiteral("Channel %1 trigger the same preset %2 and human tracking mode '%3'.")
                                   .arg(channel, preset, Util::getHumanTrackingMode(mode)));
        return true;
    }
    // Covers the case left out above, where the request and the slot both have mode 0.
    if (state.virtualCamCenterCharacter && mode == 0 && slot.humanTrackingMode == 0) {
        Util::writeLog(function, QStringLiteral("%1 .. deviceId=%2 trigger the same preset=%3 but center character is on")
                                     .arg(function)
                                     .arg(deviceId)
                                     .arg(presetValue));
        if (state.consoleLogEnabled)
            host.consoleLine(DispatchState::consolePrefix(group)
                             + QStringLiteral("Channel %1 trigger the same preset %2 and center character is on.")
                                   .arg(channel, preset));
        return true;
    }
    return false;
}
