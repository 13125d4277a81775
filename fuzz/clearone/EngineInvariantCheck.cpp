/*
 * Stands in for the owner of the engine: it answers each prepare request with the device list and
 * checks the channels and preset values the engine sends out. The checks run inside the engine's
 * emit, while the answer waits for the event loop, so events must be processed for preset requests
 * to follow.
 */
#include "EngineInvariantCheck.h"

#include "mic/SocketTcpConnect.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The number printed is the channel, even when another value failed: preset 300 for channel 4
// prints "channel 4".
void require(bool condition, const char *what, int channel)
{
    if (condition)
        return;
    std::fprintf(stderr, "invariant broken: %s (channel %d)\n", what, channel);
    std::abort();
}

} // namespace

EngineInvariantCheck::EngineInvariantCheck(SocketTcpConnect *watched, const QList<PTZDevice> &list)
    : engine(watched)
    , devices(list)
{
    // Queued, so prepareSetPreset runs after the emitting engine code has returned and does not
    // re-enter it.
    connect(engine, &SocketTcpConnect::emitPrepareSetPreset, this, &EngineInvariantCheck::onPrepareSetPreset,
            Qt::QueuedConnection);
    connect(engine, &SocketTcpConnect::emitSetPreset, this, &EngineInvariantCheck::onSetPreset,
            Qt::DirectConnection);
    connect(engine, &SocketTcpConnect::emitChannelLabelFocus, this, &EngineInvariantCheck::onLabelFocus,
            Qt::DirectConnection);
    connect(engine, &SocketTcpConnect::emitAudioIndicatorShow, this, &EngineInvariantCheck::onIndicatorShow,
            Qt::DirectConnection);
}

void EngineInvariantCheck::onPrepareSetPreset(int deviceId)
{
    Q_UNUSED(deviceId)
    engine->prepareSetPreset(devices);
}

void EngineInvariantCheck::onSetPreset(int deviceId, QString cameraId, QString cameraIp, int channelId,
                                       int presetValue, bool defaultPresetTimerTriggered)
{
    Q_UNUSED(deviceId)
    Q_UNUSED(cameraId)
    Q_UNUSED(cameraIp)
    Q_UNUSED(defaultPresetTimerTriggered)
    require(channelId >= -2 && channelId <= 127, "preset request for a channel outside 0..127", channelId);
    // Channels -1 and -2 pass the check above, so this range applies to them as well.
    require(presetValue >= 0 && presetValue <= 255, "preset value out of range", channelId);
    ++presetRequests;
}

void EngineInvariantCheck::onLabelFocus(int channel, int deviceId, QVariant micData)
{
    Q_UNUSED(deviceId)
    Q_UNUSED(micData)
    require(channel >= 0 && channel <= 127, "focus on a channel outside 0..127", channel);
}

void EngineInvariantCheck::onIndicatorShow(int channel, int deviceId)
{
    Q_UNUSED(deviceId)
    require(channel >= 0 && channel <= 127, "audio indicator outside 0..127", channel);
}
