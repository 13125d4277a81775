/*
 * Drives one Sennheiser device from a poll timer and turns its JSON replies into channel signals.
 * A tick asks for the identity until modelName is filled; after that it sends the beam queries
 * over TCP, or over UDP the subscriptions when needSubscribe is set. Replies enter through
 * parserMicReplyData, which joins cut TCP text, and parseText picks the parser by modelName. Beam
 * values collect in fields until a peak sets the reply stage to 2 and handleTCC2Channel evaluates
 * them, while EW-DX texts lead to handleEWDXChannel. Start and stop both reset this state, so a
 * new connection begins with the identity again.
 */
#include "mic/handlers/SennheiserTCC2Handler.h"

#include "mic/handlers/MicJsonNumber.h"
#include "mic/handlers/MicJsonText.h"
#include "foundation/LogText.h"
#include "foundation/Util.h"

#include <QHostAddress>
#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimer>
#include <QUdpSocket>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Text that is no JSON object gives an empty object. Callers then find no keys and leave their
// state as it was.
QJsonObject parseObject(const QString &text)
{
    const QJsonDocument document = MicJsonText::parse(text);
    return document.isObject() ? document.object() : QJsonObject();
}

// The whole number of a key once a prefix (any letter case) is removed.
bool numberAfterRemoving(const QString &key, const QString &prefix, QString *rest, int *number)
{
    // Example: the key "RX3" with the prefix "rx" leaves "3" and gives the number 3. "tx3" with
    // the same prefix stays "tx3", fails the conversion and leaves both out parameters untouched.
    QString text = key;
    text.remove(prefix, Qt::CaseInsensitive);
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        return false;
    *rest = text;
    *number = value;
    return true;
}

} // namespace

// The queries are built once and sent unchanged by each tick. The framer ends a reply at "\n",
// which also fits replies that end with CR LF. The timer is set up here but stays stopped until
// startMicSignal.
SennheiserTCC2Handler::SennheiserTCC2Handler(QObject *parent)
    : GetMicObjectHandler(parent)
    , replyFramer(QStringLiteral("\n"), kMaxPartialText, QStringLiteral("parserMicReplyData"),
                  QStringLiteral("parserMicReplyData .. Sennheiser .. partial text too long, dropped .. "
                                 "length=%1, deviceID=%2"))
{
    brandName = QStringLiteral("Sennheiser");
    port = 45;
    pollInterval = kPollMs;
    azimuthCommand = QStringLiteral("{\"m\":{\"beam\":{\"azimuth\":null}}}") + kCrLf;
    elevationCommand = QStringLiteral("{\"m\":{\"beam\":{\"elevation\":null}}}") + kCrLf;
    peakCommand = QStringLiteral("{\"m\":{\"in1\":{\"peak\":null}}}") + kCrLf;
    muteCommand = QStringLiteral("{\"audio\":{\"mute\":null}}") + kCrLf;
    identityCommand = QStringLiteral("{\"device\":{\"identity\":{\"product\":null}}}") + kCrLf;
    pollTimer = new QTimer(this);
    pollTimer->setInterval(pollInterval);
    connect(pollTimer, &QTimer::timeout, this, &SennheiserTCC2Handler::sendCheckDeviceAzimuth);
}

SennheiserTCC2Handler::~SennheiserTCC2Handler()
{
    if (pollTimer->isActive())
        pollTimer->stop();
}

QString SennheiserTCC2Handler::rxMuteSubscription()
{
    // The lifetime of 60 in the three subscription texts belongs to the 60000 ms default of
    // subscriptionPeriodMs. Change them together, or answerPeriodMs no longer matches the
    // subscriptions.
    return QStringLiteral("{\"osc\":{\"state\":{\"subscribe\":[{\"#\":{\"min\":0,\"max\":0,\"count\":1000,"
                          "\"lifetime\":60},\"rx*\":{\"mute\":null}}]}}}")
        + kCrLf;
}

QString SennheiserTCC2Handler::matesActiveSubscription()
{
    return QStringLiteral("{\"osc\":{\"state\":{\"subscribe\":[{\"#\":{\"min\":0,\"max\":0,\"count\":1000,"
                          "\"lifetime\":60},\"mates\":{\"active\":null}}]}}}")
        + kCrLf;
}

QString SennheiserTCC2Handler::txMuteSubscription()
{
    return QStringLiteral("{\"osc\":{\"state\":{\"subscribe\":[{\"#\":{\"min\":0,\"max\":0,\"count\":1000,"
                          "\"lifetime\":60},\"mates\":{\"tx*\":{\"mute\":null}}}]}}}")
        + kCrLf;
}

QString SennheiserTCC2Handler::stateCloseText()
{
    // A fragment to search for, not a command: it has no outer braces and no CR LF, so parseEwdx
    // can find it inside a longer text. The match is literal, so a reply with spaces between the
    // tokens would not be found.
    return QStringLiteral("\"osc\":{\"state\":{\"close\":true}}");
}

bool SennheiserTCC2Handler::isPolling() const
{
    return pollTimer->isActive();
}

void SennheiserTCC2Handler::setPollInterval(int ms)
{
    // The interval is held in the field and in the timer, so both are set. A running timer goes on
    // with the new value.
    pollInterval = ms;
    pollTimer->setInterval(ms);
}

// Clearing modelName makes the next tick ask for the identity, and clearing the framer keeps half
// a line of the old connection from being joined with the first text of the new one. lastChannel
// is left alone, so an evaluation after a restart can still switch that channel off.
void SennheiserTCC2Handler::resetConnectionState()
{
    TCC2ReplyStage = 0;
    modelName.clear();
    TCC2AzimuthValue.clear();
    TCC2ElevationValue.clear();
    TCC2PeakValue.clear();
    needSubscribe = false;
    activeTxChannels.clear();
    rxMuteMap.clear();
    replyFramer.clear();
}

void SennheiserTCC2Handler::startMicSignal()
{
    // The reset comes first so that the first tick meets an empty modelName. That tick fires one
    // poll interval after the start, not at once.
    resetConnectionState();
    pollTimer->start();
}

void SennheiserTCC2Handler::stopMicSignal()
{
    resetConnectionState();
    pollTimer->stop();
}

// Builds the nested object from the innermost key outwards, with null as the innermost value. The
// path mates, tx3, mute first gives {"mute":null}, then wraps it in tx3 and last in mates:
// {"mates":{"tx3":{"mute":null}}}. An empty path gives {}.
QString SennheiserTCC2Handler::getTxCommand(const QStringList &path) const
{
    QJsonValue value = QJsonValue::Null;
    QJsonObject object;
    for (int i = path.size() - 1; i >= 0; --i) {
        QJsonObject level;
        level.insert(path.at(i), value);
        object = level;
        value = level;
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) + kCrLf;
}

int SennheiserTCC2Handler::answerPeriodMs() const
{
    const int polling = GetMicObjectHandler::answerPeriodMs();
    // A base period of zero or less is passed on for both families. A positive one is replaced for
    // EW-DX, because after the identity its ticks send nothing unless a subscription has to be
    // renewed.
    return polling > 0 && isEWDXSystem() ? subscriptionPeriodMs : polling;
}

bool SennheiserTCC2Handler::isEWDXSystem() const
{
    // False while the model is still unknown, so callers that must tell "unknown" from "TCC2"
    // check modelName first. Any other non-empty product name is handled as a TCC2.
    return modelName.contains(QLatin1String("EWDX"), Qt::CaseInsensitive);
}

void SennheiserTCC2Handler::deliverUdpCommand(const QString &command)
{
    // An empty command or a missing UDP socket is skipped quietly, so parseRxMute can call this
    // without a check of its own. The target is built from micIP and the endpoint port at every
    // send.
    if (command.isEmpty() || !udpSocket)
        return;
    udpSocket->writeDatagram(command.toUtf8(), QHostAddress(micIP), static_cast<quint16>(getEndpointPort()));
}

// Needs a non-null tcpSocket; sendCheckDeviceAzimuth checks it before calling.
void SennheiserTCC2Handler::writeTcp(const QString &text)
{
    // Write failures are ignored: the next tick sends again.
    tcpSocket->write(text.toUtf8());
}

void SennheiserTCC2Handler::sendCheckDeviceAzimuth()
{
    // The TCP socket decides first, and UDP is used when there is none. Without either socket the
    // tick does nothing.
    if (tcpSocket) {
        if (modelName.isEmpty()) {
            writeTcp(identityCommand);
        } else {
            // Peak goes after azimuth and elevation because its reply triggers the evaluation.
            // Asked first, and answered in that order, the peak would be combined with the
            // direction of the previous tick.
            writeTcp(azimuthCommand);
            writeTcp(elevationCommand);
            writeTcp(peakCommand);
            writeTcp(muteCommand);
        }
    } else if (udpSocket) {
        if (modelName.isEmpty()) {
            deliverUdpCommand(identityCommand);
        } else if (needSubscribe) {
            // The flag is cleared before sending, so the subscriptions go out once and not at
            // every tick. A report that a subscription ended sets it again, and then all three are
            // renewed together.
            needSubscribe = false;
            deliverUdpCommand(rxMuteSubscription());
            deliverUdpCommand(matesActiveSubscription());
            deliverUdpCommand(txMuteSubscription());
        }
    }
}

void SennheiserTCC2Handler::parserMicReplyData()
{
    if (keepSennheiserCommand)
        Util::writeLog(QStringLiteral("parserMicReplyData"),
                       QStringLiteral("parserMicReplyData .. Sennheiser .. response=%1, deviceID=%2")
                           .arg(LogText::cut(replyData))
                           .arg(deviceID));
    if (consoleLogEnabled)
        emit emitConsoleLog(QStringLiteral("Received mic data = %1").arg(replyData));

    // Without a TCP socket the text is parsed as it came, since a UDP datagram arrives whole and
    // needs no joining.
    if (!tcpSocket) {
        parseText(replyData);
        return;
    }
    // The TCP stream may cut a reply: keep the piece until its line end.
    const QString text = replyFramer.take(replyData, deviceID);
    // An empty result means that no complete line has arrived yet.
    if (!text.isEmpty())
        parseText(text);
}

void SennheiserTCC2Handler::parseText(const QString &text)
{
    if (text == kCrLf)
        return;
    // Until the model is known, texts are tried as identity replies and otherwise dropped, because
    // the two families need different parsers.
    if (modelName.isEmpty()) {
        parseIdentity(text);
        return;
    }
    if (!isEWDXSystem())
        parseTcc2(text);
    else
        parseEwdx(text);
}

void SennheiserTCC2Handler::parseIdentity(const QString &text)
{
    // The cheap word search spares a JSON parse for other texts. Each level that is missing
    // returns with modelName still empty, so the next tick repeats the request.
    if (!text.contains(QLatin1String("identity")))
        return;
    const QJsonObject object = parseObject(text);
    if (object.isEmpty())
        return;
    const QJsonObject device = object.value(QStringLiteral("device")).toObject();
    if (device.isEmpty())
        return;
    const QJsonObject identity = device.value(QStringLiteral("identity")).toObject();
    if (identity.isEmpty())
        return;
    modelName = identity.value(QStringLiteral("product")).toString();
    emit emitMicModelReady();
    // The subscriptions are not sent from here; the flag leaves them to the next tick.
    if (isEWDXSystem())
        needSubscribe = true;
}

// Cuts the raw value out of the text after the first marker. In {"m":{"beam":{"azimuth":120}}} the
// marker azimuth": is followed by 120 and the closing "}}}", which gives "120". Being a text
// search, it also works on several JSON lines in one text, which would not parse as one document.
// Without the marker it returns false and leaves *value unchanged.
bool SennheiserTCC2Handler::valueAfterMarker(const QString &text, const QString &keyWord, QString *value)
{
    const QString marker = keyWord + QStringLiteral("\":");
    const int at = text.indexOf(marker);
    if (at < 0)
        return false;
    const int start = at + marker.size();
    int end = text.size();
    const int closing = text.indexOf(QLatin1String("}}}"), start);
    if (closing >= 0)
        end = qMin(end, closing);
    // A second marker before the closing braces ends the value too. With neither of them the rest
    // of the text is taken, and the later number conversion decides whether it is usable.
    const int again = text.indexOf(marker, start);
    if (again >= 0)
        end = qMin(end, again);
    *value = text.mid(start, end - start);
    return true;
}

void SennheiserTCC2Handler::parseTcc2(const QString &text)
{
    // A text with an error is dropped whole, so stored values and the reply stage stay as they
    // were.
    if (text.contains(QLatin1String("error")))
        return;
    // Mute is read before the channel evaluation at the end, so a text that carries both mute and
    // peak is judged with the new mute state. Only a change is signalled.
    if (text.contains(QLatin1String("mute"))) {
        const bool muted = text.contains(QLatin1String("true"));
        if (muted != isAllMuted) {
            isAllMuted = muted;
            emit emitMuteAll(muted);
        }
    }
    // A key word without its marker leaves the stored value as it was.
    if (text.contains(QLatin1String("azimuth"))) {
        // Stage 1 means that a direction is in and a peak is awaited. Peak is checked later and
        // sets stage 2, so a text with both is evaluated at once. A peak without a new azimuth is
        // evaluated with the stored direction.
        TCC2ReplyStage = 1;
        valueAfterMarker(text, QStringLiteral("azimuth"), &TCC2AzimuthValue);
    }
    if (text.contains(QLatin1String("elevation")))
        valueAfterMarker(text, QStringLiteral("elevation"), &TCC2ElevationValue);
    if (text.contains(QLatin1String("peak"))) {
        TCC2ReplyStage = 2;
        valueAfterMarker(text, QStringLiteral("peak"), &TCC2PeakValue);
    }
    handleTCC2Channel();
}

void SennheiserTCC2Handler::switchOffLast()
{
    // Setting lastChannel to -1 makes a second call do nothing, so one talker is switched off
    // once.
    if (lastChannel != -1) {
        emit triggerSignalChannel(lastChannel, false);
        emit setChannelStateSignal(lastChannel, 1);
        lastChannel = -1;
    }
}

void SennheiserTCC2Handler::handleTCC2Channel()
{
    // This runs after every beam text, so texts that bring no peak have to stop here.
    if (TCC2ReplyStage != 2)
        return;
    // Comparing floats with == works here because 315 and 90 are exact as floats. An empty value
    // converts to 0 and does not match.
    if (TCC2AzimuthValue.toFloat() == 315.0f && TCC2ElevationValue.toFloat() == 90.0f) {
        Util::writeLog(QStringLiteral("handleTCC2Channel"),
                       QStringLiteral("TCC2AzimuthValue.toFloat() == 315.0f && TCC2ElevationValue.toFloat() == "
                                      "90.0f, trigger far end speaker"));
        TCC2ReplyStage = 0;
        emit emitIsSameChannel(false);
        switchOffLast();
        // The focused channel may differ from the last talker, so it is switched off separately.
        // The local copy keeps both signals on one channel even if a connected slot moves the
        // focus in between.
        const int focused = focusedChannel;
        if (focused != -1) {
            emit triggerSignalChannel(focused, false);
            emit setChannelStateSignal(focused, 1);
        }
        emit triggerFarEndSpeakerSignal(true);
        return;
    }
    emit triggerFarEndSpeakerSignal(false);
    // currentChannel follows the beam even when the peak turns out to be silent or unreadable.
    // lastChannel is the one that was reported as talking.
    currentChannel = convertAzimuthToChannel(TCC2AzimuthValue.toFloat());

    // The peak is a decimal level; a value that is no number is not
    // evaluated (a silent room must not count as talking).
    double peak = 0.0;
    if (!MicJsonNumber::decimalText(TCC2PeakValue, &peak)) {
        TCC2ReplyStage = 0;
        return;
    }
    // The limit itself counts as talking: -44.0 goes to the else branch, -44.5 is silence.
    if (peak < kSilencePeak) {
        emit emitIsSameChannel(false);
        switchOffLast();
        const int focused = focusedChannel;
        if (focused != -1) {
            emit triggerSignalChannel(focused, false);
            emit setChannelStateSignal(focused, 1);
        }
    } else {
        emit emitIsSameChannel(currentChannel == focusedChannel);
        // With lastChannel 2 and currentChannel 5, channel 2 is switched off before 5 is switched
        // on and stored. The same channel again is signalled on again without an off in between.
        if (lastChannel != -1 && lastChannel != currentChannel)
            switchOffLast();
        if (!isAllMuted) {
            emit triggerSignalChannel(currentChannel, true);
            emit setChannelStateSignal(currentChannel, 2);
            lastChannel = currentChannel;
        }
    }
    TCC2ReplyStage = 0;
}

int SennheiserTCC2Handler::convertAzimuthToChannel(float azimuth)
{
    const int n = channelCount;
    // A negative sector means the azimuth could not be placed among the channels. It is logged and
    // becomes channel 0, so callers get no negative channel.
    const int channel = MicJsonNumber::azimuthSector(azimuth, n);
    if (channel >= 0)
        return channel;
    Util::writeLog(QStringLiteral("convertAzimuthToChannel"),
                   QStringLiteral("convertAzimuthToChannel .. SennheiserTCC2 .. targetChannel=%1, channelNum=%2, "
                                  "azimuth=%3")
                       .arg(0)
                       .arg(n)
                       .arg(QString::number(static_cast<double>(azimuth), 'g', 6)));
    return 0;
}

void SennheiserTCC2Handler::parseEwdx(const QString &text)
{
    // Subscription texts are sorted out first because they can contain words such as mates, active
    // and mute, which the checks below would take for device states.
    if (text.contains(QLatin1String("osc"))) {
        if (text.contains(QLatin1String("310"))) {
            if (text.contains(QLatin1String("active")) || text.contains(QLatin1String("tx"))
                || text.contains(QLatin1String("rx")))
                needSubscribe = true;
        } else if (text.contains(stateCloseText())) {
            needSubscribe = true;
        }
        return;
    }
    // At most one of the three parsers runs for a text, and the first matching branch wins.
    if (text.contains(QLatin1String("mates")) && text.contains(QLatin1String("active")))
        parseMatesActive(text);
    else if (text.contains(QLatin1String("rx")) && text.contains(QLatin1String("mute")))
        parseRxMute(text);
    else if (text.contains(QLatin1String("mates")) && text.contains(QLatin1String("tx"))
             && text.contains(QLatin1String("mute")))
        parseTxMute(text);
}

void SennheiserTCC2Handler::parseMatesActive(const QString &text)
{
    const QJsonObject mates = parseObject(text).value(QStringLiteral("mates")).toObject();
    if (mates.isEmpty())
        return;
    const QJsonValue active = mates.value(QStringLiteral("active"));
    if (!active.isArray())
        return;
    const QJsonArray list = active.toArray();
    // An unchanged list needs no work. The stored list is replaced before the loop because the
    // loop compares against the new one.
    if (list == EWDXActiveMates)
        return;
    EWDXActiveMates = list;
    // The loop runs over a copy because handleEWDXChannel removes entries from activeTxChannels.
    const QList<int> channels = activeTxChannels;
    for (int channel : channels) {
        // Channels count from 0 and the device from 1: channel 0 is looked up as "mates/tx1". A
        // channel missing from the list is switched off; newly listed ones wait for their mute
        // report.
        const QJsonValue entry(QStringLiteral("mates/tx") + QString::number(channel + 1));
        if (!EWDXActiveMates.contains(entry))
            handleEWDXChannel(channel, true);
    }
}

void SennheiserTCC2Handler::parseRxMute(const QString &text)
{
    const QJsonObject object = parseObject(text);
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        QString rest;
        int number = 0;
        if (!numberAfterRemoving(it.key(), QStringLiteral("rx"), &rest, &number))
            continue;
        const QJsonObject value = it.value().toObject();
        if (!value.contains(QStringLiteral("mute")))
            continue;
        const int channel = number - 1;
        // Receivers beyond any group's channels are not tracked (bounded map).
        if (number < 1 || channel >= kMaxChannels)
            continue;
        const bool mute = value.value(QStringLiteral("mute")).toBool();
        // The first report of a receiver is stored as a starting value. Reactions begin with the
        // next one.
        if (!rxMuteMap.contains(channel)) {
            rxMuteMap.insert(channel, mute);
            continue;
        }
        rxMuteMap.insert(channel, mute);
        // An open receiver does not prove that its transmitter is on, so the transmitter is asked
        // and parseTxMute decides on the reply. For "rx3" the question goes to "tx3", which is
        // channel 2. A muted receiver switches its active channel off directly.
        if (!mute)
            deliverUdpCommand(getTxCommand({QStringLiteral("mates"), QStringLiteral("tx") + rest,
                                            QStringLiteral("mute")}));
        else if (activeTxChannels.contains(channel))
            handleEWDXChannel(channel, true);
    }
}

void SennheiserTCC2Handler::parseTxMute(const QString &text)
{
    const QJsonObject mates = parseObject(text).value(QStringLiteral("mates")).toObject();
    for (auto it = mates.constBegin(); it != mates.constEnd(); ++it) {
        QString rest;
        int number = 0;
        if (!numberAfterRemoving(it.key(), QStringLiteral("tx"), &rest, &number))
            continue;
        const QJsonObject value = it.value().toObject();
        if (!value.contains(QStringLiteral("mute")))
            continue;
        const int channel = number - 1;
        // A muted receiver overrides its transmitter's switch. A receiver that has not reported
        // yet counts as not muted.
        if (rxMuteMap.value(channel, false))
            continue;
        handleEWDXChannel(channel, value.value(QStringLiteral("mute")).toBool());
    }
}

void SennheiserTCC2Handler::handleEWDXChannel(int channel, bool mute)
{
    // Catches numbers the callers let through, such as "tx0", which becomes channel -1, and
    // channels beyond the current group.
    if (channel < 0 || channel >= channelCount || channel >= kMaxChannels)
        return;
    if (mute) {
        emit triggerSignalChannel(channel, false);
        // Removed before a successor is chosen, so the channel cannot follow itself. One removal
        // is enough because channels are added without duplicates.
        activeTxChannels.removeOne(channel);
        if (channel == focusedChannel) {
            emit setChannelStateSignal(channel, 1);
            if (!activeTxChannels.isEmpty()) {
                // The focus passes to the first active channel for which getPresetByChannel gives
                // 0 or more, else to the one active longest. With 1 and 6 left and a preset for 6
                // alone, 6 gets state 2; with no preset at all, 1 does.
                int next = activeTxChannels.first();
                for (int candidate : qAsConst(activeTxChannels)) {
                    if (getPresetByChannel(candidate) >= 0) {
                        next = candidate;
                        break;
                    }
                }
                emit setChannelStateSignal(next, 2);
            }
        }
        return;
    }
    // Mute-all blocks switching on but not switching off, which was handled above.
    if (isAllMuted)
        return;
    emit triggerSignalChannel(channel, true);
    const int focused = focusedChannel;
    // A focused channel with a preset keeps its state when another transmitter opens; one without
    // a preset gives way. The new channel is recorded below in either case, so it can take over
    // once the focused one mutes.
    if (focused == -1) {
        emit setChannelStateSignal(channel, 2);
    } else if (channel != focused && getPresetByChannel(focused) < 0) {
        emit setChannelStateSignal(focused, 1);
        emit setChannelStateSignal(channel, 2);
    }
    if (!activeTxChannels.contains(channel))
        activeTxChannels.append(channel);
}
