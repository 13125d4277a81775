// Parlé zone tracking: audio-source reports, active-mic states, the release
// of a source, the focus decisions and the activation threshold.

#include "mic/handlers/BiampHandler.h"

#include "mic/handlers/BiampTokens.h"
#include "mic/handlers/BiampZoneGeometry.h"

#include <QJsonObject>

#include <cmath>

namespace {

// The focus hold bonus, as the single-precision constant 0.1.
const double kFocusHoldBonus = static_cast<double>(0.1f);

} // namespace

// The payload of both focus signals below; the activated flag is left out.
QJsonDocument BiampHandler::getMicDataJson(const ZoneItem &zone) const
{
    QJsonObject object;
    object.insert(QStringLiteral("BrenaParleMic"), zone.parleMic);
    object.insert(QStringLiteral("BrenaActiveMic"), zone.activeMic);
    object.insert(QStringLiteral("azimuth"), zone.azimuth);
    object.insert(QStringLiteral("intensity"), zone.intensity);
    object.insert(QStringLiteral("adjustedIntensity"), zone.adjustedIntensity);
    object.insert(QStringLiteral("azimuthDelta"), zone.azimuthDelta);
    return QJsonDocument(object);
}

// State 2 gives a channel the focus and state 1 takes it back. A channel outside 0 to kMaxChannels
// - 1 is ignored without a signal.
void BiampHandler::focusChannel(int channel, const ZoneItem &zone)
{
    if (channel < 0 || channel >= kMaxChannels)
        return;
    emit setChannelStateSignal(channel, 2, QVariant::fromValue(getMicDataJson(zone)));
}

void BiampHandler::unfocusChannel(int channel, const ZoneItem &zone)
{
    if (channel < 0)
        return;
    emit setChannelStateSignal(channel, 1, QVariant::fromValue(getMicDataJson(zone)));
}

// Clamps to 1 to 100: 0 gives 1 and a ratio of about 0.01, 150 gives 100 and a ratio of 1. A zone
// activates above half this ratio but needs the full ratio to win the focus.
void BiampHandler::setChannelIntensityThreshold(int threshold)
{
    int t = qMin(threshold, 100);
    if (t < 2)
        t = 1;
    channelIntensityThreshold = t;
    intensityRatio = static_cast<double>(static_cast<float>(t) / 100.0f);
}

// Keeps two maxima in one pass, and a channel with a preset beats a louder one without: channel 3
// at 0.9 without a preset loses to channel 10 at 0.4 with one. Both maxima start at 0 and need a
// strictly higher value, so a zone at 0 is never chosen and a tie keeps the channel met first. The
// result is -1 when nothing qualifies; with presetOnly that includes the case of activated zones
// without presets.
int BiampHandler::findMaxIntensityActivatedZoneItemCH(bool presetOnly) const
{
    const int limit = channelLimit();
    int anyChannel = -1;
    double anyIntensity = 0.0;
    int presetChannel = -1;
    double presetIntensity = 0.0;
    for (auto it = trackedZones.constBegin(); it != trackedZones.constEnd(); ++it) {
        const int channel = it.key();
        const ZoneItem &zone = it.value();
        if (!zone.activated || channel >= limit)
            continue;
        if (!presetOnly && zone.adjustedIntensity > anyIntensity) {
            anyChannel = channel;
            anyIntensity = zone.adjustedIntensity;
        }
        if (getPresetByChannel(channel) != -1 && zone.adjustedIntensity > presetIntensity) {
            presetChannel = channel;
            presetIntensity = zone.adjustedIntensity;
        }
    }
    return presetChannel != -1 ? presetChannel : anyChannel;
}

void BiampHandler::handleActiveMicResponse(const QString &line)
{
    QString word = BiampTokens::firstWordContaining(line, QStringLiteral("CamvoxActiveMic"));
    word.remove(QLatin1String("CamvoxActiveMic"));
    word.remove(QLatin1Char('"'));
    word.remove(QLatin1Char(':'));
    if (word.isEmpty() || !line.contains(QLatin1String("publishToken")))
        return;
    const QString values = BiampTokens::valueListAfterBracket(line);
    if (values.isEmpty())
        return;
    const QStringList states = values.split(QLatin1Char(' '));
    for (int i = 0; i < states.size(); ++i) {
        const QString &state = states.at(i);
        const bool isTrue = state.contains(QLatin1String("true"));
        if (!isTrue && !state.contains(QLatin1String("false")))
            continue;
        // The position in the list names the source: "false true" means source 1 is inactive and
        // source 2 active. A skipped piece still takes up its position.
        const QString token = BiampTokens::audioSourceToken(i + 1);
        if (isTrue) {
            // Becoming active is just noted; the channels come on with the source's next zone
            // report.
            audioSourceActiveMap.insert(token, true);
        } else if (audioSourceActiveMap.value(token, false)) {
            // Only the change from true to false releases the source, so repeated false reports
            // send no signals. A source first seen as false is stored in the branch below without
            // a release.
            audioSourceActiveMap.insert(token, false);
            handleParleMicDeactivated(token);
        } else if (!audioSourceActiveMap.contains(token)) {
            audioSourceActiveMap.insert(token, false);
        }
    }
}

// Sorts the reported zones into loud and quiet ones by channel, releases the quiet ones, tracks
// the loud ones and then decides the focus over all tracked sources. A report that is silent or
// comes from an inactive source releases the whole source instead.
void BiampHandler::handleAudioSourceResponse(const QString &line)
{
    if (channelPickup != 0)
        return;
    const QString token = getAudioSourceToken(line);
    if (token.isEmpty())
        return;
    const int source = BiampTokens::audioSourceNumber(token);
    const int start = getChannelStartIndex(line);
    // Without an active-mic meter each source counts as active; with one, a source not yet
    // reported there counts as inactive.
    const bool active = !hasActiveMic || audioSourceActiveMap.value(token, false);
    // With a threshold of 60 a zone activates above about 0.3, while the focus takes about 0.6.
    const double halfRatio = intensityRatio * 0.5;
    const int limit = channelLimit();

    // The zones between the first "[" and the first "]".
    QString text = line;
    if (text.contains(QLatin1Char('[')))
        text = text.mid(text.indexOf(QLatin1Char('[')) + 1);
    if (text.contains(QLatin1Char(']')))
        text = text.left(text.indexOf(QLatin1Char(']')));
    QStringList zoneTexts;
    if (!text.isEmpty()) {
        // Each zone becomes one text of the form name:value name:value. Turning its blank into a
        // colon in the loop below gives four pieces, with the azimuth at index 1 and the intensity
        // at index 3; the names are not checked.
        text.replace(QLatin1String("} {"), QLatin1String("/p"));
        text.remove(QLatin1Char('{'));
        text.remove(QLatin1Char('}'));
        zoneTexts = text.split(QLatin1String("/p"));
    }
    // Malformed zones are counted too; the number later sets the width of the sector a quiet zone
    // releases.
    const int count = zoneTexts.size();

    QMap<int, ZoneItem> loud;
    QMap<int, ZoneItem> quiet;
    bool allSilent = true;
    for (QString zoneText : qAsConst(zoneTexts)) {
        zoneText.replace(QLatin1Char(' '), QLatin1Char(':'));
        const QStringList pieces = zoneText.split(QLatin1Char(':'));
        if (pieces.size() != 4)
            continue;
        ZoneItem zone;
        zone.parleMic = source;
        zone.azimuth = BiampTokens::number(pieces.at(1));
        zone.intensity = BiampTokens::number(pieces.at(3));
        zone.adjustedIntensity = zone.intensity;
        const int channel = start + getParleMicChannel(zone.azimuth);

        if (active) {
            const int focused = focusedChannel;
            if (focused >= 0 && trackedZones.contains(focused) && zone.intensity > 0.0
                && zone.intensity <= halfRatio && channel == focused) {
                // The focused channel is held through a dip: at a threshold of 60, an intensity of
                // 0.2 is raised to about 0.7, so it counts as loud and keeps its lead over another
                // zone at 0.65. An intensity of 0 gets no such hold.
                zone.adjustedIntensity = intensityRatio + kFocusHoldBonus;
            }
            if (zone.adjustedIntensity > 0.0)
                allSilent = false;
            if (zone.adjustedIntensity > halfRatio) {
                // Two zones can fall on one channel. A loud one displaces a quiet one in either
                // order, and of two loud ones the higher adjusted intensity stays, the later one
                // on a tie.
                quiet.remove(channel);
                if (!(loud.contains(channel) && loud.value(channel).adjustedIntensity > zone.adjustedIntensity)) {
                    zone.activeMic = true;
                    zone.activated = true;
                    loud.insert(channel, zone);
                }
                continue;
            }
        }
        if (loud.contains(channel))
            continue;
        zone.activeMic = active;
        zone.activated = false;
        quiet.insert(channel, zone);
    }

    // allSilent is also still true when the report held no usable zone, so an empty list releases
    // the source as well.
    if (allSilent || !active) {
        handleParleMicDeactivated(token);
        return;
    }

    // Quiet zones go first: a release clears a whole sector, which could otherwise wipe out a loud
    // zone tracked from this same report.
    for (auto it = quiet.constBegin(); it != quiet.constEnd(); ++it)
        releaseQuietZone(it.key(), it.value(), count);

    for (auto it = loud.constBegin(); it != loud.constEnd(); ++it) {
        const int channel = it.key();
        // Sent for channels at or over the limit too, but those are neither tracked nor considered
        // for the focus.
        emit triggerSignalChannel(channel, true);
        if (channel < limit) {
            ZoneItem zone = it.value();
            // Must be worked out before the insert below replaces the previous zone.
            zone.azimuthDelta = trackedZones.contains(channel)
                                    ? std::fabs(trackedZones.value(channel).azimuth - zone.azimuth)
                                    : 0.0;
            trackedZones.insert(channel, zone);
        }
    }

    int best = -1;
    double bestAdjusted = 0.0;
    for (auto it = loud.constBegin(); it != loud.constEnd(); ++it) {
        const ZoneItem &zone = it.value();
        if (zone.activated && zone.adjustedIntensity > bestAdjusted && it.key() < limit) {
            best = it.key();
            bestAdjusted = zone.adjustedIntensity;
        }
    }
    if (best == -1)
        return;

    // best is the loudest zone of this report, strongest the choice among the tracked zones of all
    // sources, where a preset counts before loudness. The two can therefore differ.
    const int strongest = findMaxIntensityActivatedZoneItemCH(false);
    // Read only now, because the releases above may have led to a change of focus.
    const int focused = focusedChannel;
    if (focused >= 0) {
        // The focus moves once the strongest channel is another one and reaches the full ratio. It
        // need not be louder than the focused one, since a preset may have put it first.
        if (strongest >= 0 && strongest != focused && trackedZones.contains(strongest)
            && trackedZones.contains(focused)
            && trackedZones.value(strongest).adjustedIntensity >= intensityRatio) {
            unfocusChannel(focused, trackedZones.value(focused));
            focusChannel(strongest, trackedZones.value(strongest));
        }
        return;
    }
    // With no focus yet, the strongest channel must also be louder than best. At a ratio of 0.6, a
    // preset channel at 0.7 loses to a best of 0.9, which then takes the focus.
    if (strongest >= 0 && strongest != best && trackedZones.contains(strongest) && trackedZones.contains(best)
        && trackedZones.value(strongest).adjustedIntensity >= intensityRatio
        && trackedZones.value(strongest).adjustedIntensity > trackedZones.value(best).adjustedIntensity) {
        focusChannel(strongest, trackedZones.value(strongest));
    } else if (bestAdjusted >= intensityRatio) {
        focusChannel(best, trackedZones.value(best));
    }
}

// Releases the tracked channels of the same microphone whose azimuth lies in the quiet zone's
// sector, then the zone's own channel. Without a sector only the latter happens.
void BiampHandler::releaseQuietZone(int channel, const ZoneItem &zone, int count)
{
    QPair<double, double> range;
    if (getZoneItemAzimuthRange(zone, count, range)) {
        // The loop walks a copy because it removes entries from trackedZones.
        const QMap<int, ZoneItem> tracked = trackedZones;
        for (auto it = tracked.constBegin(); it != tracked.constEnd(); ++it) {
            const int c = it.key();
            if (it.value().parleMic != zone.parleMic || !BiampZoneGeometry::inSector(it.value().azimuth, range))
                continue;
            if (!trackedZones.contains(c))
                continue;
            emit triggerSignalChannel(c, false);
            const int focused = focusedChannel;
            // Must come before the removal, after which value(c) would give a default zone.
            if (focused >= 0 && focused == c)
                unfocusChannel(c, trackedZones.value(c));
            trackedZones.remove(c);
        }
    }
    // Sent even when the channel was not tracked or the loop has just released it.
    emit triggerSignalChannel(channel, false);
    const int focused = focusedChannel;
    if (focused >= 0 && focused == channel)
        unfocusChannel(channel, zone);
    trackedZones.remove(channel);
}

void BiampHandler::handleParleMicDeactivated(const QString &token)
{
    const int source = BiampTokens::audioSourceNumber(token);
    if (source <= 0)
        return;
    // Source 2 owns channels 8 to 15.
    const int start = (source - 1) * BiampTokens::kChannelsPerAudioSource;
    const int end = start + BiampTokens::kChannelsPerAudioSource - 1;

    const int focused = focusedChannel;
    // The focus is given up while the zone is still tracked, so that its last data can go with the
    // signal.
    if (focused >= start && focused <= end && trackedZones.contains(focused)) {
        ZoneItem zone = trackedZones.value(focused);
        zone.activeMic = false;
        unfocusChannel(focused, zone);
    }
    for (int channel = start; channel <= end; ++channel) {
        emit triggerSignalChannel(channel, false);
        trackedZones.remove(channel);
    }
    // This source's zones are gone by now, so the search finds a channel of another source. That
    // channel is reported on in any case but gets the focus only at the full ratio.
    if (focusedChannel == -1) {
        const int strongest = findMaxIntensityActivatedZoneItemCH(false);
        if (strongest >= 0) {
            emit triggerSignalChannel(strongest, true);
            if (trackedZones.value(strongest).adjustedIntensity >= intensityRatio)
                focusChannel(strongest, trackedZones.value(strongest));
        }
    }
}
