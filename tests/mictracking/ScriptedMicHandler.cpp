/*
 * Stands in for a protocol handler by counting or listing each call the engine makes on it,
 * without talking to a device. Tests read the public counters and lists directly. Where an option
 * override calls its base version, it does so before recording, so the base class has handled the
 * value by the time the record exists.
 */
#include "ScriptedMicHandler.h"

ScriptedMicHandler::ScriptedMicHandler(MicHandlerKind kind, QObject *parent)
    : VocabularyMicHandler(kind, parent)
{
}

MicHandlerFactory::Creator ScriptedMicHandler::creator()
{
    return [](MicHandlerKind kind, QObject *parent) -> GetMicObjectHandler * {
        return new ScriptedMicHandler(kind, parent);
    };
}

void ScriptedMicHandler::identify(const QString &model)
{
    // The name is stored before the signal goes out, so a slot run directly by the emit already
    // reads the new model.
    setModelName(model);
    emit emitMicModelReady();
}

void ScriptedMicHandler::startMicSignal()
{
    ++startCount;
}

void ScriptedMicHandler::stopMicSignal()
{
    ++stopCount;
}

void ScriptedMicHandler::queryAudioLocation()
{
    ++locationQueries;
}

void ScriptedMicHandler::setTalkerPositionOnly(bool enabled)
{
    positionOnlyCalls << enabled;
}

void ScriptedMicHandler::setChannelPickup(int pickup)
{
    GetMicObjectHandler::setChannelPickup(pickup);
    // The focus is copied at call time: 2 recorded after channel 2 was focused means no reset came
    // first, -1 means one did.
    pickupCalls << PickupCall{pickup, focusedChannel};
}

void ScriptedMicHandler::setCurrentMode(int mode)
{
    GetMicObjectHandler::setCurrentMode(mode);
    modeCalls << mode;
}

void ScriptedMicHandler::setChannelIntensityThreshold(int threshold)
{
    GetMicObjectHandler::setChannelIntensityThreshold(threshold);
    thresholdCalls << threshold;
}

void ScriptedMicHandler::parserMicReplyData()
{
    texts << replyData;
}

void ScriptedMicHandler::sendCheckYamaha()
{
    ++yamahaChecks;
}

void ScriptedMicHandler::micChannelOn(int channel)
{
    nurevaCalls << QStringLiteral("on %1").arg(channel);
}

void ScriptedMicHandler::micChannelOff(int channel)
{
    nurevaCalls << QStringLiteral("off %1").arg(channel);
}

void ScriptedMicHandler::voiceTrackingDone(int channel)
{
    nurevaCalls << QStringLiteral("done %1").arg(channel);
}

void ScriptedMicHandler::getChannelMuteMap(QMap<int, bool> &map, bool &enableMutePage) const
{
    ++muteMapQueries;
    map = muteMapAnswer;
    enableMutePage = enableMutePageAnswer;
}
