/*
 * Turns the text a Shure array sends into engine signals, and writes the queries that ask for it.
 * parserMicReplyData() joins a read to the tail kept from the last one, settles the model,
 * reorders the mute reports and cuts the text; examinePiece() then routes each piece to the gate,
 * position or mute code. Parse state belongs to one connection: start and stop both reset it,
 * while the options survive. The focused channel is read here but not assigned, so the code
 * signals a change and reads the member again where the answer matters.
 */
#include "mic/handlers/ShureMicHandler.h"

#include "mic/handlers/ShureReplyText.h"
#include "mic/handlers/ShureTalkerPositions.h"
#include "foundation/LogText.h"
#include "foundation/Util.h"

#include <QIODevice>

namespace {

const QString kFunction = QStringLiteral("parserMicReplyData");

const QString kGetModel = QStringLiteral("< GET MODEL >");
const QString kSetTalkerPositionRate = QStringLiteral("< SET TALKER_POSITION_RATE %1 >");
const QString kGetGateOutExtSig = QStringLiteral("< GET 0 AUTOMIX_GATE_OUT_EXT_SIG >");
const QString kGetAutomixerGate = QStringLiteral("< GET 00 AUTOMXR_GATE >");
const QString kGetSpeakerList = QStringLiteral("< GET 0 SPEAK_LIST_STATUS >");
const QString kGetMuteControlFunction = QStringLiteral("< GET MUTE_CONTROL_FUNC >");
const QString kGetDeviceAudioMute = QStringLiteral("< GET DEVICE_AUDIO_MUTE >");
const QString kGetMuteLedState = QStringLiteral("< GET DEV_MUTE_STATUS_LED_STATE >");
const QString kGetAutomixerMute = QStringLiteral("< GET 21 AUTOMXR_MUTE >");
const QString kGetExtSwitchOut = QStringLiteral("< GET EXT_SWITCH_OUT_STATE >");
const QString kGetLedInState = QStringLiteral("< GET DEV_LED_IN_STATE >");

// Longest device text written into one log or console line.
constexpr int kMaxLoggedPiece = 512;
// Wire channel numbers of gate reports (channels 0..127 in signals).
constexpr int kMaxWireChannel = 128;

} // namespace

ShureMicHandler::ShureMicHandler(QObject *parent)
    : GetMicObjectHandler(parent)
{
    brandName = QStringLiteral("Shure");
    port = 2202;
}

ShureMicHandler::~ShureMicHandler() = default;

bool ShureMicHandler::isMxa310() const
{
    // Relies on parserMicReplyData() upper-casing the text before the name is taken from it. Until
    // a model reply has arrived the name is empty, so the mute rules of the other models apply.
    return modelName == QLatin1String("MXA310");
}

void ShureMicHandler::deliverCommand(const QString &command)
{
    // A command refused here is dropped, not kept for later, so startMicSignal() has to run once
    // the link is up.
    if (command.isEmpty() || !tcpSocket || !tcpSocket->isWritable())
        return;
    // Commands queue in order in the socket; nothing waits for them.
    tcpSocket->write(command.toUtf8());
}

void ShureMicHandler::setMicReportRate(int rate)
{
    deliverCommand(kSetTalkerPositionRate.arg(rate));
}

void ShureMicHandler::queryMuteStatus()
{
    deliverCommand(kGetMuteControlFunction);
    deliverCommand(kGetDeviceAudioMute);
    deliverCommand(kGetMuteLedState);
    deliverCommand(kGetAutomixerMute);
    deliverCommand(kGetExtSwitchOut);
}

void ShureMicHandler::resetConnectionState()
{
    modelName = QLatin1String("");
    // Any value other than LOGIC works here: the first LOGIC report must look like a change, so
    // that handleMuteControl() asks for the LED input.
    muteControlFunction = QStringLiteral("NOT_READY");
    supportTalkerPosition = false;
    replyBuffer.clear();
    pendingText.clear();
    openGateChannels.clear();
}

void ShureMicHandler::startMicSignal()
{
    // The reset comes before the queries, so their answers meet empty buffers and an empty gate
    // list.
    resetConnectionState();
    // The model goes first: a device answering in order then names itself before its mute replies,
    // whose meaning depends on isMxa310().
    deliverCommand(kGetModel);
    setMicReportRate(kTalkerPositionRate);
    queryAudioLocation();
    queryMuteStatus();
    deliverCommand(kGetLedInState);
}

void ShureMicHandler::stopMicSignal()
{
    // talkerPositionOnly is an option of the group and stays.
    resetConnectionState();
}

void ShureMicHandler::queryAudioLocation()
{
    // The answers come back as ordinary gate reports through handleGate(), which is how
    // openGateChannels is filled again after a reset.
    deliverCommand(kGetGateOutExtSig);
    deliverCommand(kGetAutomixerGate);
    deliverCommand(kGetSpeakerList);
}

void ShureMicHandler::setTalkerPositionOnly(bool enabled)
{
    // Setting the same value again must not restart the channels or repeat the queries; the two
    // setters below keep the same rule.
    if (enabled == talkerPositionOnly)
        return;
    talkerPositionOnly = enabled;
    afterOptionChange();
}

void ShureMicHandler::setChannelPickup(int pickup)
{
    if (pickup == channelPickup)
        return;
    channelPickup = pickup;
    afterOptionChange();
}

void ShureMicHandler::setCurrentMode(int mode)
{
    if (mode == currentMode)
        return;
    currentMode = mode;
    afterOptionChange();
}

void ShureMicHandler::afterOptionChange()
{
    // Coordinates mode keeps the value only; in channel mode the device is
    // asked for every gate again, to be reported under the new option.
    if (currentMode != 0)
        return;
    emit triggerInitChannel();
    // Emptied before the queries, as an entry from the old option could otherwise inherit the
    // focus in handleGateClosed().
    openGateChannels.clear();
    queryAudioLocation();
}

void ShureMicHandler::parserMicReplyData()
{
    if (!pendingText.isEmpty()) {
        // A read ending in "< REP 05 AUTOMXR_G" followed by one starting "ATE ON >" gives one
        // whole report here.
        replyBuffer = pendingText + replyData;
        pendingText.clear();
    } else {
        replyBuffer = replyData;
    }
    // The literals in all later tests are upper case and are compared case-sensitively.
    replyBuffer = replyBuffer.toUpper();

    if (consoleLogEnabled)
        emit emitConsoleLog(QStringLiteral("Received mic data = %1")
                                .arg(LogText::cut(replyBuffer)));

    // Only replies closed by ">" count: a model reply still waiting for its
    // end is read once it has arrived whole.
    const QString complete = replyBuffer.left(replyBuffer.lastIndexOf(QLatin1Char('>')) + 1);
    QString model;
    // Done before any mute handling, so mute reports in the same read already follow the rules of
    // the model just named. Without a ">" the search gives -1, the text cut to length 0 is empty
    // and no model is found.
    if (ShureReplyText::findModel(complete, &model)) {
        modelName = model;
        emit emitMicModelReady();
    }

    if (muteControlFunction == QLatin1String("LOCAL")
        && replyBuffer.contains(QLatin1String("< REP EXT_SWITCH_OUT_STATE ON >")))
        return;

    // Has to precede the split, because it matches whole reports including their ">". Reports only
    // move to the front, so an unfinished tail stays last.
    replyBuffer = ShureReplyText::orderMuteReports(replyBuffer, isMxa310());

    if (keepShureCommand)
        Util::writeLog(kFunction, QStringLiteral("parserMicReplyData .. Shure .. response=%1, deviceID=%2")
                                      .arg(LogText::cut(replyBuffer),
                                           QString::number(deviceID)));

    // "A>B>C" gives the pieces A and B and the unfinished C; text ending in ">" leaves an empty
    // tail. The list has at least one entry, so takeLast() has something to take.
    QStringList pieces = replyBuffer.split(QLatin1Char('>'));
    // The text after the last ">" is an unfinished reply: it waits for the
    // rest, and is examined once that has arrived.
    const QString unfinished = pieces.takeLast();
    // A tail of exactly 4096 characters is still kept. A longer one leaves pendingText empty, so
    // the next read is parsed on its own.
    if (unfinished.size() > kMaxPendingText) {
        Util::writeLog(kFunction, QStringLiteral("parserMicReplyData .. Shure .. unfinished text dropped .. length=%1, deviceID=%2")
                                      .arg(unfinished.size())
                                      .arg(deviceID),
                       false, TraceHub::MINOR_WARNING);
    } else {
        pendingText = unfinished;
    }

    for (const QString &piece : qAsConst(pieces))
        examinePiece(piece);
}

// Pieces arrive without their ">" but with the space before it, which is why " ON " can be matched
// with a space on both sides.
void ShureMicHandler::examinePiece(const QString &s)
{
    const bool automixerGate = s.contains(QLatin1String("AUTOMXR_GATE"))
                               || s.contains(QLatin1String("AUTOMIX_GATE_OUT_EXT_SIG"));
    const bool speakerList = s.contains(QLatin1String("SPEAK_LIST_STATUS"));
    // Speaker-list reports count under every pickup and mode, automixer gates only with pickup 0
    // outside coordinates mode. Once positionsOnly() holds, neither does.
    if (s.contains(QLatin1String(" REP ")) && !positionsOnly()
        && ((channelPickup == 0 && currentMode != 1 && automixerGate) || speakerList)) {
        handleGate(s, s.contains(QLatin1String(" IN_LIST ")) || s.contains(QLatin1String(" ON ")));
        return;
    }

    const bool sample = s.contains(QLatin1String("SAMPLE TALKER_POSITIONS"));
    const bool coverageGate = s.contains(QLatin1String("AUTOMIX_GATE_OUT_CA"));
    // Samples are taken under every option. A coverage gate needs pickup 1 and channel mode; if
    // positionsOnly() holds as well, it enters here but matches neither inner branch and is
    // ignored.
    if (sample || (channelPickup == 1 && currentMode == 0 && coverageGate)) {
        if (coverageGate && !positionsOnly()) {
            if (currentMode != 1)
                handleGate(s, s.contains(QLatin1String(" ON ")));
        } else if (sample) {
            handleTalkerPositions(s);
        }
        return;
    }

    if (s.contains(QLatin1String("REP TALKER_POSITION_RATE"))) {
        // An answer to the rate command shows that the device knows talker positions. If
        // talkerPositionOnly is set, gate reports are ignored from here on.
        supportTalkerPosition = true;
        emit supportAutoFocus();
    } else if (s.contains(QLatin1String("REP TALKER_POSITION_ADVANCED"))) {
        // Not used.
    } else if (s.contains(QLatin1String(" REP DEVICE_ID "))) {
        // Not used.
    } else if (s.contains(QLatin1String("MUTE_CONTROL_FUNC"))) {
        handleMuteControl(s);
    } else if (ShureReplyText::isMuteReport(s, isMxa310())) {
        handleMute(s);
    }
}

void ShureMicHandler::handleGate(const QString &piece, bool open)
{
    // "05" gives wire channel 5 and so channel 4 in the signals. A piece without " REP " gives -1
    // and is skipped silently; an unreadable number gives 0 and is logged below as out of range.
    const int n = ShureReplyText::gateWireChannel(piece);
    if (n < 0)
        return;
    if (n < 1 || n > kMaxWireChannel) {
        Util::writeLog(kFunction, QStringLiteral("parserMicReplyData .. Shure .. deviceId=%1, invalid data=%2")
                                      .arg(deviceID)
                                      .arg(LogText::cut(piece, kMaxLoggedPiece)));
        return;
    }
    if (open)
        handleGateOpen(n - 1);
    else
        handleGateClosed(n - 1);
}

void ShureMicHandler::handleGateOpen(int channel)
{
    // With voice tracking off the gate is not even remembered, so it cannot inherit the focus
    // later.
    if (!getIsEnableVoiceTracking())
        return;
    emit triggerSignalChannel(channel, true);
    // If the focused channel has a preset, neither branch below applies: it keeps the focus and
    // the new gate merely joins the list as a possible successor.
    const int focused = focusedChannel;
    if (focused < 0) {
        emit setChannelStateSignal(channel, 2, QVariant());
    } else if (getPresetByChannel(focused) == -1) {
        // A focused channel without a preset gives way to the new talker.
        emit setChannelStateSignal(focused, 1, QVariant());
        emit setChannelStateSignal(channel, 2, QVariant());
    }
    // Open reports can repeat, for instance after a new query. Closing removes one entry only, so
    // a duplicate would leave a closed gate in the list.
    if (!openGateChannels.contains(channel))
        openGateChannels.append(channel);
}

void ShureMicHandler::handleGateClosed(int channel)
{
    emit triggerSignalChannel(channel, false);
    // Removed before a successor is sought, so the closing channel cannot be chosen again.
    openGateChannels.removeOne(channel);
    if (focusedChannel != channel)
        return;
    emit setChannelStateSignal(channel, 1, QVariant());
    const QList<int> stillOpen = openGateChannels;
    if (stillOpen.isEmpty())
        return;
    // The focus passes to the first open gate that has a preset, else to
    // the first open gate.
    int next = stillOpen.first();
    // The list is in order of opening. With 3, 5 and 7 open and a preset on 5 alone, 5 is chosen;
    // with no presets at all it is 3.
    for (int candidate : stillOpen) {
        if (getPresetByChannel(candidate) != -1) {
            next = candidate;
            break;
        }
    }
    emit setChannelStateSignal(next, 2, QVariant());
}

void ShureMicHandler::handleTalkerPositions(const QString &piece)
{
    QList<ShureTalkerPositions::Group> groups;
    if (!ShureTalkerPositions::parse(piece, &groups)) {
        Util::writeLog(kFunction, QStringLiteral("Receive Active Position command error!!!"));
        return;
    }
    const bool byArea = modelName.contains(QLatin1String("MXA901"), Qt::CaseInsensitive) || channelPickup == 1;
    for (const ShureTalkerPositions::Group &group : qAsConst(groups)) {
        if (currentMode == 0) {
            // Area and lobe numbers become channels by subtracting one. A 0 gives -1, which
            // releases the current focus below but never receives it.
            const int target = byArea ? group.area - 1 : group.lobe - 1;
            const int focused = focusedChannel;
            // With channel 2 focused and lobe 5 reported, the target is 4: channel 2 is switched
            // off first, then 4 is switched on.
            if (focused >= 0 && target != focused) {
                emit triggerSignalChannel(focused, false);
                emit setChannelStateSignal(focused, 1, QVariant());
            }
            // The engine may have dropped the focus in answer to the above.
            if (getIsEnableVoiceTracking() && target >= 0) {
                if (target != focusedChannel) {
                    emit triggerSignalChannel(target, true);
                    emit setChannelStateSignal(target, 2, QVariant());
                }
                // Every sample of the talker keeps the focus alive; it is
                // cleared only when the samples stop.
                emit restartClearFocusTimer();
            }
        } else if (currentMode == 1) {
            // The split removed the ">", so it is put back to pass on the complete sample text.
            if (getIsEnableVoiceTracking())
                emit sendCoordinate(group.coordinates, piece + QLatin1Char('>'));
        }
    }
}

void ShureMicHandler::handleMute(const QString &piece)
{
    const bool muted = ShureReplyText::reportsMuted(piece, isMxa310());
    // Several reports can describe the same mute state; only a change reaches the engine.
    if (muted == isAllMuted)
        return;
    isAllMuted = muted;
    emit emitMuteAll(muted);
}

void ShureMicHandler::handleMuteControl(const QString &piece)
{
    QString value = ShureReplyText::muteControlValue(piece);
    if (value.isEmpty()) {
        Util::writeLog(kFunction, QStringLiteral("Since muteControlFunction is empty, assign it to LOCAL"));
        value = QStringLiteral("LOCAL");
    }
    const QString previous = muteControlFunction;
    muteControlFunction = value;
    // Asks on entering LOGIC only, so repeated LOGIC reports cause no further traffic.
    if (value != previous && value == QLatin1String("LOGIC"))
        deliverCommand(kGetLedInState);
}
