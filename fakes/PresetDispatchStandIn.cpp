/*
 * Hands preset requests to the poller registered for their group and keeps a time-stamped log of
 * those it forwarded. A group must be added first, since a request without a live poller is
 * dropped and not logged.
 */
#include "PresetDispatchStandIn.h"

#include "FakeMicServer.h"
#include "camera/CheckCamAliveThread.h"
#include "mic/SocketTcpConnect.h"

PresetDispatchStandIn::PresetDispatchStandIn(QObject *parent)
    : QObject(parent)
{
}

void PresetDispatchStandIn::addGroup(int deviceId, SocketTcpConnect *engine, CheckCamAliveThread *poller)
{
    // Call this once per engine: a second call adds a second connection, and each request would
    // then be forwarded twice.
    pollers.insert(deviceId, poller);
    connect(engine, &SocketTcpConnect::emitSetPreset, this, &PresetDispatchStandIn::setPreset,
            Qt::QueuedConnection);
}

void PresetDispatchStandIn::removeGroup(int deviceId)
{
    // The engine stays connected, but setPreset() finds no poller and drops its requests.
    pollers.remove(deviceId);
}

int PresetDispatchStandIn::count(int deviceId) const
{
    int n = 0;
    for (const Forwarded &f : log)
        n += (deviceId < 0 || f.deviceId == deviceId) ? 1 : 0;
    return n;
}

void PresetDispatchStandIn::setPreset(int deviceId, QString cameraId, QString cameraIp, int channelId,
                                      int presetValue, bool defaultPresetTimerTriggered)
{
    Q_UNUSED(cameraId)
    Q_UNUSED(cameraIp)
    CheckCamAliveThread *poller = pollers.value(deviceId);
    if (!poller)
        return;
    Forwarded f;
    f.atMs = FakeMicServer::clockMs();
    f.deviceId = deviceId;
    f.channelId = channelId;
    f.presetValue = presetValue;
    f.defaultPresetTimerTriggered = defaultPresetTimerTriggered;
    // Logged before the poller is called and the signal is emitted, so a slot on presetForwarded
    // already finds the entry in forwarded().
    log.append(f);
    poller->setPreset(presetValue);
    emit presetForwarded(deviceId, channelId, presetValue, defaultPresetTimerTriggered);
}
