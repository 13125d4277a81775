// Log-in, framing and dispatch, alias discovery, the subscription queue and
// its pacing, and start and stop.

#include "mic/handlers/BiampHandler.h"

#include "mic/handlers/BiampTokens.h"
#include "mic/handlers/BiampZoneGeometry.h"
#include "foundation/LogText.h"
#include "foundation/Util.h"
#include "mic/QSshSocket.h"

#include <QtGlobal>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");
const QString kGetAliases = QStringLiteral("SESSION get aliases");
const QString kGetNumChannels = QStringLiteral(" get numChannels");
const QString kBanner = QStringLiteral("Welcome to the Tesira Text Protocol Server");

} // namespace

BiampHandler::BiampHandler(QObject *parent)
    : GetMicObjectHandler(parent)
{
    brandName = QStringLiteral("Biamp");
    port = kSshPort;
}

BiampHandler::~BiampHandler() = default;

// Clamps the configured count to 0..128: 200 gives 128, and a negative count gives 0, which leaves
// no channel to track.
int BiampHandler::channelLimit() const
{
    return qBound(0, channelCount, kMaxChannels);
}

// ---- Log-in ---------------------------------------------------------------------

void BiampHandler::doAuth()
{
    if (!sshSocket)
        return;
    sshSocket->setAccount(micUsername, micPassword);
    sshSocket->connectToHost(sshSocket->host(), getEndpointPort());
}

void BiampHandler::onAuthenticationFailed()
{
    emit emitMicAccountNg();
}

// ---- Framing and dispatch ---------------------------------------------------------

void BiampHandler::parserMicReplyData()
{
    if (keepBiampCommand) {
        Util::writeLog(QStringLiteral("parserMicReplyData"),
                       QStringLiteral("parserMicReplyData .. Biamp .. socketData=%1, deviceID=%2")
                           .arg(LogText::cut(replyData))
                           .arg(deviceID));
    }
    bool overflowed = false;
    const QStringList lines = framer.take(replyData, &overflowed);
    // The warning does not end the call: the lines that the framer returned are still dispatched
    // below.
    if (overflowed) {
        Util::writeLog(QStringLiteral("parserMicReplyData"),
                       QStringLiteral("parserMicReplyData .. Biamp .. text without line end over %1 characters "
                                      "released or dropped .. deviceID=%2")
                           .arg(BiampLineFramer::kMaxPendingChars)
                           .arg(deviceID),
                       false, TraceHub::MAJOR_WARNING);
    }
    // Order matters: a reply line can send the next command and so change currentCommand before
    // the following line is judged against it.
    for (const QString &line : lines) {
        if (line.isEmpty())
            continue;
        if (consoleLogEnabled)
            emit emitConsoleLog(QStringLiteral("Received mic data = %1").arg(line));
        dispatchLine(line);
    }
}

void BiampHandler::dispatchLine(const QString &line)
{
    if (line.contains(kBanner)) {
        sendGetAliases();
        emit emitBiampReady();
        return;
    }
    // Published reports can arrive between a command and its reply. They are taken out before the
    // +OK and -ERR tests, so that a report does not advance the command queue.
    if (line.contains(QLatin1String("publishToken"))) {
        if (line.contains(QLatin1String("CamvoxActiveMic"))) {
            handleActiveMicResponse(line);
        } else if (line.contains(QLatin1String("CamvoxAudioSource"))) {
            // The audioSources and mute subscriptions of a channel share one token, so the content
            // tells them apart. A line with both words counts as an azimuth report.
            if (line.contains(QLatin1String("azimuth")))
                handleAudioSourceResponse(line);
            else if (line.contains(QLatin1String("value")))
                handleMicMuteResponse(line);
        } else if (line.contains(QLatin1String("CamvoxMeter"))) {
            handleLogicMeterResponse(line);
        }
        return;
    }
    if (line.contains(QLatin1String("+OK"))) {
        // These tests do not find the command's name in the reply, so currentCommand tells what
        // was answered. That works because the next command leaves only after a reply. Any other
        // +OK just moves the queue on.
        if (line.contains(QLatin1String("list")) && currentCommand.contains(kGetAliases))
            handleAliasReply(line);
        else if (line.contains(QLatin1String("value")) && currentCommand.contains(kGetNumChannels))
            handleNumChannelsReply(line);
        else
            sendSubscribeCmd();
        return;
    }
    // A refused command is skipped and the next one is sent, so one error does not stall the
    // remaining subscriptions.
    if (line.contains(QLatin1String("-ERR")))
        sendSubscribeCmd();
}

// ---- Aliases and subscriptions ------------------------------------------------------

void BiampHandler::sendToDevice(const QString &command)
{
    if (sshSocket)
        sshSocket->executeCommand(command);
}

void BiampHandler::sendGetAliases()
{
    currentCommand = kGetAliases + kLineEnd;
    sendToDevice(currentCommand);
    Util::writeLog(QStringLiteral("sendGetAliases"), QStringLiteral("send get aliases=%1").arg(kGetAliases));
}

void BiampHandler::handleAliasReply(const QString &line)
{
    // Emptying the mute map also frees the audio-source tokens, so numbering starts again at 1 for
    // the new alias list.
    parleMicList.clear();
    audioSourceMuteMap.clear();
    for (int n = 1; n <= BiampTokens::kMaxParleMics; ++n) {
        const QString tag = BiampTokens::parleMicTag(n);
        if (BiampTokens::containsQuoted(line, tag)) {
            ParleMicItem item;
            item.instanceTag = tag;
            parleMicList.append(item);
        }
    }
    for (int n = 1; n <= BiampTokens::kMaxMeters; ++n) {
        // A count of 0 adds nothing to the channel offsets in getBrenaMeterChannelStartIndex()
        // until a real count is stored.
        if (BiampTokens::containsQuoted(line, BiampTokens::meterTag(n)))
            meterChannelCountMap.insert(BiampTokens::meterToken(n), 0);
    }
    hasActiveMic = BiampTokens::containsQuoted(line, BiampTokens::activeMicTag());
    // Must follow the lookups above, because it builds the queue from parleMicList,
    // meterChannelCountMap and hasActiveMic.
    startMicSignal();
    modelName = QLatin1String("");
    emit emitMicModelReady();
}

void BiampHandler::prepareSubscribeCmd()
{
    // Rebuilds the queue from nothing: the active-mic block, one channel-count query per Parlé
    // microphone, then the meters. The Parlé subscriptions need those counts, so
    // handleNumChannelsReply() appends them later, behind the meters. An active-mic block, two
    // microphones and one meter give four commands at first.
    commandQueue.clear();
    const QString subscribeStates = QStringLiteral("%1 subscribe states %2 %3\r\n");
    if (hasActiveMic) {
        commandQueue.append(subscribeStates.arg(BiampTokens::activeMicTag(),
                                                QStringLiteral("CamvoxActiveMic"),
                                                QLatin1String(kReportRate)));
    }
    for (const ParleMicItem &item : qAsConst(parleMicList))
        commandQueue.append(item.instanceTag + kGetNumChannels + kLineEnd);
    for (auto it = meterChannelCountMap.constBegin(); it != meterChannelCountMap.constEnd(); ++it) {
        QString tag = it.key();
        tag.replace(QLatin1String("CamvoxMeter"), QLatin1String("BrenaMeter"));
        commandQueue.append(subscribeStates.arg(tag, it.key(), QLatin1String(kReportRate)));
    }
}

void BiampHandler::sendSubscribeCmd()
{
    // With nothing left to send, currentCommand keeps the last command sent.
    if (commandQueue.isEmpty())
        return;
    currentCommand = commandQueue.takeFirst();
    sendToDevice(currentCommand);
    Util::writeLog(QStringLiteral("sendSubscribeCmd"),
                   QStringLiteral("send mic monitor Cmd=%1").arg(LogText::cut(currentCommand)));
}

void BiampHandler::handleNumChannelsReply(const QString &line)
{
    // The count is the text after the first colon, so a reply ending in :4 gives 4. If that text
    // is not a number, no subscription is added for this microphone.
    const QStringList pieces = line.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    bool ok = false;
    const int count = pieces.size() >= 2 ? pieces.at(1).toInt(&ok) : 0;
    if (ok) {
        for (ParleMicItem &item : parleMicList) {
            // The reply does not say which microphone it belongs to; the tag inside the command
            // just answered does.
            if (!currentCommand.contains(item.instanceTag))
                continue;
            item.numChannels = count;
            for (int channel = 1; channel <= count; ++channel) {
                // Tokens are numbered across all microphones in the order of their replies. If the
                // first has 2 channels it takes tokens 1 and 2, and the next microphone begins at
                // 3.
                const QString token = nextSubscribeAudioSourceToken();
                // Once all tokens are out, no later channel gets one either.
                if (token.isEmpty())
                    break;
                commandQueue.append(QStringLiteral("%1 subscribe audioSources %2 %3 %4\r\n")
                                        .arg(item.instanceTag)
                                        .arg(channel)
                                        .arg(token, QLatin1String(kReportRate)));
                commandQueue.append(QStringLiteral("%1 subscribe mute %2 %3\r\n")
                                        .arg(item.instanceTag)
                                        .arg(channel)
                                        .arg(token));
            }
            break;
        }
    }
    // Runs even when the count was unreadable, because this reply must still release the next
    // command.
    sendSubscribeCmd();
}

QString BiampHandler::nextSubscribeAudioSourceToken()
{
    // The mute map doubles as the register of used tokens: inserting the lowest free one, as not
    // muted, reserves it. An empty result means that none is left.
    for (int n = 1; n <= BiampTokens::kMaxAudioSources; ++n) {
        const QString token = BiampTokens::audioSourceToken(n);
        if (!audioSourceMuteMap.contains(token)) {
            audioSourceMuteMap.insert(token, false);
            return token;
        }
    }
    return QString();
}

// ---- Lookups --------------------------------------------------------------------------

QString BiampHandler::getAudioSourceToken(const QString &line) const
{
    return BiampTokens::quotedAudioSourceToken(line);
}

int BiampHandler::getChannelStartIndex(const QString &line) const
{
    const int number = BiampTokens::audioSourceNumber(getAudioSourceToken(line));
    return number > 0 ? (number - 1) * BiampTokens::kChannelsPerAudioSource : -1;
}

// Adds up the channel counts of the known meters numbered below the one asked for. With meters 1,
// 2 and 4 holding 4, 8 and 2 channels, meter 4 starts at 12. The answer is -1 when no meter is
// known, and the sum of all counts when the token is not among the known ones.
int BiampHandler::getBrenaMeterChannelStartIndex(const QString &meterToken) const
{
    int result = -1;
    for (int n = 1; n <= BiampTokens::kMaxMeters; ++n) {
        const QString key = BiampTokens::meterToken(n);
        if (!meterChannelCountMap.contains(key))
            continue;
        if (result < 0)
            result = 0;
        if (key == meterToken)
            break;
        result += meterChannelCountMap.value(key);
    }
    return result;
}

int BiampHandler::getChannelPageIndex(const QString &token) const
{
    return BiampTokens::audioSourceNumber(token);
}

int BiampHandler::getParleMicChannel(const double &azimuth) const
{
    return BiampZoneGeometry::zoneIndex(azimuth);
}

bool BiampHandler::getZoneItemAzimuthRange(const ZoneItem &zone, int count, QPair<double, double> &range) const
{
    return BiampZoneGeometry::sectorOf(zone.azimuth, count, range);
}

// ---- Start and stop -------------------------------------------------------------------

void BiampHandler::startMicSignal()
{
    Util::writeLog(QStringLiteral("startMicSignal"), QStringLiteral("BiampHandler .. startMicSignal"));
    // Talkers from an earlier run are dropped, but the microphone list is kept because the queue
    // is built from it next.
    activeLogicChannels.clear();
    trackedZones.clear();
    prepareSubscribeCmd();
    sendSubscribeCmd();
}

void BiampHandler::stopMicSignal()
{
    const QList<int> tracked = trackedZones.keys();
    for (int channel : tracked)
        emit triggerSignalChannel(channel, false);
    // Read after the off signals, since the engine may move the focus inside them, then held in a
    // local for the emits that follow.
    const int focused = focusedChannel;
    if (focused >= 0) {
        // A tracked channel still has its zone data to pass on, so trackedZones may be cleared
        // only after this step.
        if (trackedZones.contains(focused))
            unfocusChannel(focused, trackedZones.value(focused));
        else
            emit setChannelStateSignal(focused, 1, QVariant());
    }
    lastMuteAll = false;
    activeLogicChannels.clear();
    trackedZones.clear();
    commandQueue.clear();
    // hasActiveMic and the meter map stay, so a start before the next alias reply queues just
    // those subscriptions.
    parleMicList.clear();
    audioSourceMuteMap.clear();
    // Drops any unfinished line, so it cannot be joined to the first text of the next connection.
    framer.clear();
}

void BiampHandler::forgetSystem()
{
    stopMicSignal();
    // With no command on record, a late +OK matches neither the alias nor the channel-count case
    // and finds an empty queue.
    currentCommand.clear();
    hasActiveMic = false;
    meterChannelCountMap.clear();
    audioSourceActiveMap.clear();
}
