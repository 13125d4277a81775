// Logic meters (pick-up "Tesira Logic") and the mute reports of the Parlé
// audio sources.

#include "mic/handlers/BiampHandler.h"

#include "mic/handlers/BiampTokens.h"

// Turns one meter report into channel on, off and focus signals. The states are counted first,
// then three cases follow: none true switches the meter's channels off, one true makes that
// channel the talker, several true change nothing but the stored count.
void BiampHandler::handleLogicMeterResponse(const QString &line)
{
    if (!line.contains(QLatin1String("publishToken")))
        return;
    QString token = BiampTokens::firstWordContaining(line, QStringLiteral("CamvoxMeter"));
    token.remove(QLatin1String("publishToken"));
    token.remove(QLatin1Char('"'));
    token.remove(QLatin1Char(':'));
    if (token.isEmpty() || !meterChannelCountMap.contains(token))
        return;
    const QString values = BiampTokens::valueListAfterBracket(line);
    if (values.isEmpty())
        return;

    int count = 0;
    int firstTrue = -1;
    bool several = false;
    const QStringList states = values.split(QLatin1Char(' '));
    for (const QString &state : states) {
        const bool isTrue = state.contains(QLatin1String("true"));
        // A piece with neither word is skipped uncounted, so it does not shift the channel of
        // later states.
        if (!isTrue && !state.contains(QLatin1String("false")))
            continue;
        if (isTrue) {
            if (firstTrue == -1)
                firstTrue = count;
            else
                several = true;
        }
        ++count;
    }
    // Stored ahead of the exits below, so the count stays current in other pick-up modes and while
    // several states are true.
    meterChannelCountMap.insert(token, count);
    if (channelPickup != 1 || several)
        return;

    const int start = getBrenaMeterChannelStartIndex(token);
    // Channels beyond the last one a group can have are never reported.
    const int end = qMin(start + count, int(kMaxChannels));
    bool focusLost = false;
    if (firstTrue == -1) {
        for (int channel = start; channel < end; ++channel)
            reportMeterChannelOff(channel, focusLost);
        if (focusLost && !activeLogicChannels.isEmpty())
            handFocusOn();
        return;
    }

    const int talker = start + firstTrue;
    if (talker >= channelLimit())
        return;
    const int focused = focusedChannel;
    if (focused < 0) {
        emit triggerSignalChannel(talker, true);
        if (!activeLogicChannels.contains(talker))
            activeLogicChannels.append(talker);
        emit setChannelStateSignal(talker, 2, QVariant());
        return;
    }
    if (focused == talker)
        return;
    // Start 8 with states false, true, false and the focus on 8: channels 8 to 10 go off, then 9
    // comes on and joins the list again before the focus is passed on. A focus outside this meter
    // stays where it is.
    for (int channel = start; channel < end; ++channel)
        reportMeterChannelOff(channel, focusLost);
    emit triggerSignalChannel(talker, true);
    if (!activeLogicChannels.contains(talker))
        activeLogicChannels.append(talker);
    if (focusLost && !activeLogicChannels.isEmpty())
        handFocusOn();
}

// focusLost is only ever raised here, so one flag can run through a whole loop of channels; the
// caller must start it as false.
void BiampHandler::reportMeterChannelOff(int channel, bool &focusLost)
{
    emit triggerSignalChannel(channel, false);
    activeLogicChannels.removeAll(channel);
    if (channel == focusedChannel) {
        emit setChannelStateSignal(channel, 1, QVariant());
        focusLost = true;
    }
}

// Prefers the earliest listed channel that has a preset, else takes the first listed one. The list
// must not be empty, because first() needs an element.
void BiampHandler::handFocusOn()
{
    for (int channel : qAsConst(activeLogicChannels)) {
        if (getPresetByChannel(channel) != -1) {
            emit setChannelStateSignal(channel, 2, QVariant());
            return;
        }
    }
    emit setChannelStateSignal(activeLogicChannels.first(), 2, QVariant());
}

void BiampHandler::handleMicMuteResponse(const QString &line)
{
    const QString token = getAudioSourceToken(line);
    if (token.isEmpty() || !audioSourceMuteMap.contains(token))
        return;
    const bool muted = line.contains(QLatin1String("\"value\":true"));
    audioSourceMuteMap.insert(token, muted);
    const bool all = isMuteAll();
    // The overall state is sent on a change only, the page state below on each accepted report.
    if (all != lastMuteAll) {
        lastMuteAll = all;
        emit emitMuteAll(all);
    }
    emit emitMuteChannelPage(muted, getChannelPageIndex(token), channelPickup == 0);
}

// An empty map counts as all muted.
bool BiampHandler::isMuteAll() const
{
    for (auto it = audioSourceMuteMap.constBegin(); it != audioSourceMuteMap.constEnd(); ++it) {
        if (!it.value())
            return false;
    }
    return true;
}

void BiampHandler::getChannelMuteMap(QMap<int, bool> &map, bool &enableMutePage) const
{
    map.clear();
    for (auto it = audioSourceMuteMap.constBegin(); it != audioSourceMuteMap.constEnd(); ++it) {
        if (!it.key().isEmpty())
            map.insert(getChannelPageIndex(it.key()), it.value());
    }
    enableMutePage = channelPickup == 0;
}
