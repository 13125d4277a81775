/*
 * Turns the text received from the device into talker, mute and network signals, and writes the
 * start burst to the socket. parserMicReplyData() cuts replyData into lines, and handleLine()
 * gives a line to the rule of the first keyword that matches. The rules share currentChannel,
 * counted from 0, and a list and two maps that gain and lose a talker together. focusedChannel is
 * read here but not written: a rule asks for a focus change through setChannelStateSignal, where 2
 * means on and 1 means off.
 */
#include "mic/handlers/AtHandler.h"

#include "foundation/LogText.h"
#include "foundation/Util.h"

#include <QIODevice>

#include <algorithm>
#include <climits>

namespace {

// Lowest and highest channel number a report may carry (counted from 1).
constexpr int kFirstChannelNumber = 1;
constexpr int kLastChannelNumber = 128;

// Text that is not a whole decimal number, or does not fit an int, gives 0. A flag compared with 1
// then reads as off, and 0 is not a valid channel number.
int decimal(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

AtHandler::AtHandler(QObject *parent)
    : GetMicObjectHandler(parent)
{
    brandName = QStringLiteral("AudioTechnica");
    port = 17300;
}

AtHandler::~AtHandler() = default;

QStringList AtHandler::startBurstCommands() const
{
    QStringList commands;
    commands << QStringLiteral("s_camera_control_interval S 0000 00 NC 1000 ");
    // handleLine() fills modelName from the reply and stopMicSignal() clears it, so once the model
    // is known a second start without a stop leaves these two queries out.
    if (modelName.isEmpty()) {
        commands << QStringLiteral("g_permission O 0000 00 NC ");
        commands << QStringLiteral("gperm O 0000 00 NC ");
    }
    commands << QStringLiteral("g_mute O 0000 00 NC ") << QStringLiteral("gdust O 0000 00 NC  ")
             << QStringLiteral("gconf O 0000 00 NC ") << QStringLiteral("g_network O 0000 00 NC ")
             << QStringLiteral("gnetw O 0000 00 NC ");
    return commands;
}

void AtHandler::startMicSignal()
{
    Util::writeLog(QStringLiteral("startMicSignal"),
                   QStringLiteral("setCameraConnectState AtHandler .. startMicSignal"));
    sendCheckAt();
}

// Clears the state without emitting anything. isAllMuted is kept, so the first mute report after a
// restart is signalled only if it differs.
void AtHandler::stopMicSignal()
{
    modelName.clear();
    currentChannel = -1;
    lastChannel = -1;
    talkingChannels.clear();
    channelMicIds.clear();
    micSilenceCounts.clear();
    talkStateTaken = false;
}

void AtHandler::sendCheckAt()
{
    const QStringList commands = startBurstCommands();
    for (const QString &command : commands)
        sendCommand(command);
}

void AtHandler::sendCommand(const QString &command)
{
    if (!tcpSocket)
        return;
    // The commands queue in order in the link's buffer; nothing waits.
    tcpSocket->write(command.toLocal8Bit() + '\r');
}

void AtHandler::parserMicReplyData()
{
    const QString text = replyData;
    if (text.isEmpty())
        return;
    // The flag covers one text. talkStateRule() sets it, and the choice below waits for the last
    // line, so several talk states switch on one channel.
    talkStateTaken = false;
    const QStringList lines = text.split(QLatin1Char('\r'));
    for (const QString &line : lines) {
        if (line.isEmpty())
            continue;
        handleLine(line);
    }

    // End of the text: after talk states, report one talker as on.
    if (talkStateTaken && !talkingChannels.isEmpty() && getIsEnableVoiceTracking()) {
        // A focused channel that is talking stays on; otherwise the lowest one is taken. With
        // talkers 7, 2 and 5 and the focus on 9, the list becomes 2, 5, 7 and channel 2 is
        // reported.
        if (talkingChannels.contains(focusedChannel)) {
            emit setChannelStateSignal(focusedChannel, 2);
        } else {
            std::sort(talkingChannels.begin(), talkingChannels.end());
            emit setChannelStateSignal(talkingChannels.first(), 2);
        }
    }
    talkStateTaken = false;
}

void AtHandler::handleLine(const QString &line)
{
    if (keepAudioTechnicaCommand)
        Util::writeLog(QStringLiteral("parserMicReplyData"),
                       QStringLiteral("parserMicReplyData .. At .. deviceId=%1, data=%2").arg(deviceID).arg(LogText::cut(line)));
    if (consoleLogEnabled)
        emit emitConsoleLog(QStringLiteral("Received mic data = %1").arg(line));

    // Tested before the keywords, because a refusal that names its command would otherwise be read
    // as that command's answer.
    if (line.contains(QLatin1String("NAK")))
        return;

    if (line.contains(QLatin1String("g_network")) || line.contains(QLatin1String("gnetw"))) {
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() >= 11)
            emit emitAtMulticastInfo(fields.at(9), decimal(fields.at(10)));
        return;
    }

    const QStringList parts = line.split(QLatin1Char(' '));
    if (line.contains(QLatin1String("g_permission")) || line.contains(QLatin1String("gperm"))) {
        if (parts.size() >= 5) {
            QString name = parts.at(4).split(QLatin1Char(',')).first();
            name.remove(QLatin1Char('\\'));
            name.remove(QLatin1Char('"'));
            modelName = name;
            emit emitMicModelReady();
        }
        return;
    }
    // A notice carries one more word before its data than a reply does, so the value is at index 5
    // here and at index 4 for g_mute.
    if (line.contains(QLatin1String("mute_notice"))) {
        if (parts.size() >= 6)
            applyMute(parts.at(5));
        return;
    }
    if (line.contains(QLatin1String("g_mute"))) {
        if (parts.size() >= 5)
            applyMute(parts.at(4));
        return;
    }
    if (line.contains(QLatin1String("camera_control_notice"))) {
        if (parts.size() >= 6) {
            const QStringList fields = parts.at(5).split(QLatin1Char(','));
            if (fields.size() >= 5)
                cameraControlRule(fields, line);
        }
        return;
    }
    if (line.contains(QLatin1String("gdust"))) {
        // The line may come with or without a leading MD. Dropping those three characters puts the
        // field list at index 4 in both forms.
        const QString body = line.startsWith(QLatin1String("MD ")) ? line.mid(3) : line;
        const QStringList bodyParts = body.split(QLatin1Char(' '));
        if (bodyParts.size() >= 5) {
            const QStringList fields = bodyParts.at(4).split(QLatin1Char(','));
            if (fields.size() >= 41)
                talkStateRule(fields, line);
        }
        return;
    }
    if (line.contains(QLatin1String("MD gtalk"))) {
        if (parts.size() >= 6) {
            const QStringList fields = parts.at(5).split(QLatin1Char(','));
            if (fields.size() >= 9)
                talkNoticeRule(fields, line);
        }
        return;
    }
    if (line.contains(QLatin1String("MD lvmon")) && !micSilenceCounts.isEmpty()) {
        if (parts.size() >= 6) {
            const QStringList fields = parts.at(5).split(QLatin1Char(','));
            if (fields.size() >= 20)
                levelMonitorRule(fields);
        }
    }
}

// Only the value 1 means muted; unreadable text counts as not muted. The signal goes out on a
// change, so a repeated report stays silent.
void AtHandler::applyMute(const QString &value)
{
    const bool muted = decimal(value) == 1;
    if (muted == isAllMuted)
        return;
    isAllMuted = muted;
    emit emitMuteAll(muted);
}

void AtHandler::cameraControlRule(const QStringList &fields, const QString &line)
{
    const int state = decimal(fields.at(0));
    const int number = decimal(fields.at(4));
    // With number 0, currentChannel keeps its earlier value, and handleEmitSignals(0) reports that
    // channel and lastChannel off.
    if (number == 0) {
        handleEmitSignals(0);
        return;
    }
    // A channel number outside 1..128 never reaches the engine.
    if (number < kFirstChannelNumber || number > kLastChannelNumber) {
        logInvalid(line);
        return;
    }
    currentChannel = number - 1;
    handleEmitSignals(state);
    // This holds only after state 1 with voice tracking off. In the other cases
    // handleEmitSignals() has left lastChannel equal to currentChannel or at -1.
    if (currentChannel != lastChannel && lastChannel != -1) {
        emit emitIsSameChannel(false);
        emit triggerSignalChannel(currentChannel, false);
        emit setChannelStateSignal(lastChannel, 1);
    }
}

void AtHandler::handleEmitSignals(int state)
{
    if (state == 1) {
        emit emitIsSameChannel(currentChannel == focusedChannel);
        // The previous channel goes off before the new one goes on, so a repeated report for one
        // channel ends with it on. Without a previous channel these two signals carry -1.
        emit triggerSignalChannel(lastChannel, false);
        emit setChannelStateSignal(lastChannel, 1);
        emit triggerInitChannel();
        if (getIsEnableVoiceTracking()) {
            emit triggerSignalChannel(currentChannel, true);
            emit setChannelStateSignal(currentChannel, 2);
            lastChannel = currentChannel;
        }
        return;
    }
    emit emitIsSameChannel(false);
    emit triggerSignalChannel(lastChannel, false);
    emit triggerSignalChannel(currentChannel, false);
    emit setChannelStateSignal(lastChannel, 1);
    emit setChannelStateSignal(currentChannel, 1);
    emit triggerInitChannel();
    lastChannel = -1;
}

// With kind 3 the number stands complete in first; otherwise it is hundreds * 100 + units, so 1
// and 5 give 105, stored as channel 104. currentChannel is written even when the answer is false,
// so callers must test the result first.
bool AtHandler::channelFromReport(int kind, int first, int hundreds, int units, const QString &line)
{
    // Widened so that no field value can overflow the sum.
    const qint64 number = kind == 3 ? qint64(first) : qint64(100) * hundreds + units;
    if (number < kFirstChannelNumber || number > kLastChannelNumber) {
        currentChannel = int(qBound<qint64>(INT_MIN, number - 1, INT_MAX));
        logInvalid(line);
        return false;
    }
    currentChannel = int(number) - 1;
    return true;
}

void AtHandler::logInvalid(const QString &line) const
{
    Util::writeLog(QStringLiteral("parserMicReplyData"),
                   QStringLiteral("parserMicReplyData .. At .. deviceId=%1, invalid data=%2").arg(deviceID).arg(line));
}

void AtHandler::talkStateRule(const QStringList &fields, const QString &line)
{
    // The caller has checked for at least 41 fields, so index 40 exists. A report that fails this
    // test removes no talker; talk notices and level data do that.
    if (decimal(fields.at(33)) != 1 || decimal(fields.at(36)) != 1 || !getIsEnableVoiceTracking())
        return;
    const int mic = decimal(fields.at(40));
    currentChannel = -1;
    if (!channelFromReport(decimal(fields.at(37)), decimal(fields.at(0)), decimal(fields.at(34)),
                           decimal(fields.at(35)), line))
        return;
    const int channel = currentChannel;
    emit triggerSignalChannel(channel, true);
    // A known talker keeps its entries, so a repeated talk state does not restart its silence
    // count. The three containers are filled together because a release finds the microphone by
    // channel and the count by microphone. Two channels with the same microphone share one count.
    if (!talkingChannels.contains(channel)) {
        talkingChannels.append(channel);
        channelMicIds.insert(channel, mic);
        micSilenceCounts.insert(mic, 0);
    }
    talkStateTaken = true;
}

void AtHandler::talkNoticeRule(const QStringList &fields, const QString &line)
{
    const int onOff = decimal(fields.at(1));
    const int mic = decimal(fields.at(5));
    if (!channelFromReport(decimal(fields.at(8)), decimal(fields.at(0)), decimal(fields.at(6)),
                           decimal(fields.at(7)), line))
        return;
    const int channel = currentChannel;
    if (onOff == 1) {
        // Tracking gates only the on side. An off notice is still handled, so a talker entered
        // before tracking was switched off can leave.
        if (!getIsEnableVoiceTracking())
            return;
        emit triggerSignalChannel(channel, true);
        if (!talkingChannels.contains(channel)) {
            talkingChannels.append(channel);
            channelMicIds.insert(channel, mic);
            micSilenceCounts.insert(mic, 0);
        }
        if (focusedChannel == -1)
            emit setChannelStateSignal(channel, 2);
        return;
    }
    emit triggerSignalChannel(channel, false);
    if (talkingChannels.contains(channel)) {
        talkingChannels.removeOne(channel);
        // The count goes first, because its key is found through channelMicIds, whose entry is
        // removed next.
        micSilenceCounts.remove(channelMicIds.value(channel, 0));
        channelMicIds.remove(channel);
    }
    if (focusedChannel == channel) {
        emit setChannelStateSignal(channel, 1);
        if (!talkingChannels.isEmpty())
            emit setChannelStateSignal(talkingChannels.first(), 2);
    }
}

void AtHandler::levelMonitorRule(const QStringList &fields)
{
    const int count = fields.size();
    QList<int> released;
    const QList<int> mics = micSilenceCounts.keys();
    for (int mic : mics) {
        // Field mic + 8 must exist (no field before the first one).
        if (mic < -8 || mic >= count - 8)
            continue;
        // With 20 fields, microphone 0 reads field 8 and microphone 11 reads field 19; microphone
        // 12 was skipped above and keeps its count.
        const int level = decimal(fields.at(mic + 8));
        // Zero, negative and unreadable levels count as silence; one positive level starts the
        // count again.
        const int silent = level <= 0 ? micSilenceCounts.value(mic) + 1 : 0;
        micSilenceCounts.insert(mic, silent);
        if (silent < kSilentReportsToRelease)
            continue;
        const QList<int> channels = channelMicIds.keys(mic);
        for (int channel : channels) {
            emit triggerSignalChannel(channel, false);
            if (talkingChannels.contains(channel)) {
                // The channel leaves the talker list at once, so the focus hand-over below cannot
                // pick it. Its map entries wait for the last loop.
                released.append(channel);
                talkingChannels.removeOne(channel);
            }
            if (focusedChannel == channel) {
                emit setChannelStateSignal(channel, 1);
                if (!talkingChannels.isEmpty())
                    emit setChannelStateSignal(talkingChannels.first(), 2);
            }
        }
    }
    // When two released channels share a microphone, the first pass removes the count and the
    // second removal does nothing.
    for (int channel : qAsConst(released)) {
        micSilenceCounts.remove(channelMicIds.value(channel, 0));
        channelMicIds.remove(channel);
    }
}
