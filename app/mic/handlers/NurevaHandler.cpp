/*
 * Exchanges JSON messages with a sound-locating device over a web socket and turns its replies
 * into channel or coordinate signals. sendCheckNureva sends the requests; parserMicReplyData looks
 * at error codes first, then passes location replies to handleAudioLocation, which ends in
 * reportTalking, reportSilence or a coordinate signal. An offline error arms a timer that leads
 * back to sendCheckNureva. isStartMicSignal records that readiness was announced, while
 * currentChannel and lastChannel carry the state from one report to the next.
 */
#include "mic/handlers/NurevaHandler.h"

#include "mic/handlers/MicJsonNumber.h"
#include "mic/handlers/MicJsonText.h"
#include "foundation/LogText.h"
#include "foundation/Util.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUuid>
#include <QWebSocket>

namespace {

const QString kInfoRequest = QStringLiteral("v1/devices/info");
const QString kAudioLocationRequest = QStringLiteral("v1/devices/audioLocation");

} // namespace

NurevaHandler::NurevaHandler(QObject *parent)
    : GetMicObjectHandler(parent)
{
    brandName = QStringLiteral("Nureva");
    port = 8931;
    checkNurevaTimer = new QTimer(this);
    checkNurevaTimer->setInterval(kRetryMs);
    // Single shot: once it fires, sendCheckNureva asks again, and a further offline reply is what
    // arms the next wait.
    checkNurevaTimer->setSingleShot(true);
    connect(checkNurevaTimer, &QTimer::timeout, this, &NurevaHandler::sendCheckNureva);
    noResponseTimer = new QTimer(this);
    noResponseTimer->setInterval(kRetryMs);
    noResponseTimer->setSingleShot(true);
    connect(noResponseTimer, &QTimer::timeout, this, &NurevaHandler::nurevaNoResponse);
}

NurevaHandler::~NurevaHandler()
{
    isStartMicSignal = false;
    checkNurevaTimer->stop();
    noResponseTimer->stop();
}

bool NurevaHandler::isRetryArmed() const
{
    return checkNurevaTimer->isActive();
}

void NurevaHandler::setRetryInterval(int ms)
{
    checkNurevaTimer->setInterval(ms);
}

QString NurevaHandler::requestText(const QString &request, const QString &requestId) const
{
    // The values go in without JSON escaping, so they must hold no quote or backslash. The
    // three-argument arg() fills all places in one pass, so a percent sign in a value is not taken
    // for a place marker.
    return QStringLiteral("{\"request\": \"%1\",\"requestId\": \"%2\",\"clientId\": \"%3\"}")
        .arg(request, requestId, QStringLiteral("BrenaCMVX_") + QString::number(deviceID));
}

void NurevaHandler::startMicSignal()
{
    Util::writeLog(QStringLiteral("startMicSignal"), QStringLiteral("NurevaHandler .. startMicSignal"));
    sendCheckNureva();
}

void NurevaHandler::stopMicSignal()
{
    // Reset so that the first good reply after the next start announces readiness again. modelName
    // is kept, so that start does not ask for the model a second time.
    isStartMicSignal = false;
    checkNurevaTimer->stop();
    noResponseTimer->stop();
}

void NurevaHandler::sendRequest(const QString &request, const QString &requestId)
{
    if (!webSocket)
        return;
    webSocket->sendTextMessage(requestText(request, requestId));
    webSocket->flush();
}

void NurevaHandler::sendCheckNureva()
{
    // Both requests of one round carry the same id.
    const QString requestId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (modelName.isEmpty())
        sendRequest(kInfoRequest, requestId);
    sendRequest(kAudioLocationRequest, requestId);
    // A direct call, as from startMicSignal, can come while a retry is pending; stopping it avoids
    // a second round of requests.
    if (checkNurevaTimer->isActive())
        checkNurevaTimer->stop();
}

void NurevaHandler::nurevaNoResponse()
{
    emit emitNurevaNoResponse();
}

void NurevaHandler::parserMicReplyData()
{
    if (replyData.isEmpty())
        return;
    if (keepNurevaCommand)
        Util::writeLog(QStringLiteral("parserMicReplyData"),
                       QStringLiteral("parserMicReplyData .. Nureva .. socketData=%1, deviceID=%2")
                           .arg(LogText::cut(replyData))
                           .arg(deviceID));
    if (consoleLogEnabled)
        emit emitConsoleLog(QStringLiteral("Received mic data = %1").arg(replyData));

    const QJsonDocument document = MicJsonText::parse(replyData);
    // Malformed text and text with a repeated member name give a null document and are ignored
    // here.
    if (!document.isObject() || document.object().isEmpty())
        return;
    const QJsonObject message = document.object();

    // A message without this member gives an empty array and skips the loop. Codes not tested
    // below are passed over, and the message is still handled by its request name.
    const QJsonArray errors = message.value(QStringLiteral("errors")).toArray();
    for (const QJsonValue &entry : errors) {
        const int statusCode = MicJsonNumber::wholeNumber(entry.toObject().value(QStringLiteral("statusCode")));
        if (statusCode == 11001 || statusCode == 11003) {
            Util::writeLog(QStringLiteral("parserMicReplyData"),
                           QStringLiteral("Nureva is offline .. statusCode=%1, isStartMicSignal=%2")
                               .arg(statusCode)
                               .arg(isStartMicSignal ? 1 : 0));
            if (isStartMicSignal)
                emit emitNurevaOffline();
            // Further offline replies leave a running timer alone, otherwise a steady stream of
            // them would keep pushing the retry back.
            if (!checkNurevaTimer->isActive())
                checkNurevaTimer->start();
            return;
        }
        if (statusCode == 11004) {
            if (!isAllMuted) {
                isAllMuted = true;
                emit emitMuteAll(true);
            }
            if (!isStartMicSignal) {
                emit emitNurevaReady();
                isStartMicSignal = true;
            }
            // Leaves before the request is looked at, because handleAudioLocation would take the
            // message as the end of the mute.
            return;
        }
    }

    const QString request = message.value(QStringLiteral("request")).toString();
    if (request == kAudioLocationRequest) {
        handleAudioLocation(message);
    } else if (request == kInfoRequest) {
        // A reply without a model leaves the name empty, so the next sendCheckNureva asks for it
        // again.
        modelName = message.value(QStringLiteral("body")).toObject().value(QStringLiteral("model")).toString();
        emit emitMicModelReady();
    }
}

void NurevaHandler::handleAudioLocation(const QJsonObject &message)
{
    if (!isStartMicSignal) {
        emit emitNurevaReady();
        isStartMicSignal = true;
    }
    const QJsonObject body = message.value(QStringLiteral("body")).toObject();
    const int azimuth = MicJsonNumber::wholeNumber(body.value(QStringLiteral("azimuth")));
    double powerLevel = 0.0;
    if (!MicJsonNumber::decimal(body.value(QStringLiteral("powerLevel")), &powerLevel))
        powerLevel = 0.0;
    float x = 0.0f;
    float y = 0.0f;
    const QJsonObject coordinates = body.value(QStringLiteral("coordinates")).toObject();
    if (!coordinates.isEmpty()) {
        x = static_cast<float>(MicJsonNumber::wholeNumber(coordinates.value(QStringLiteral("x"))));
        y = static_cast<float>(MicJsonNumber::wholeNumber(coordinates.value(QStringLiteral("y"))));
    }

    // Only pickup 0 derives a channel from the azimuth. Pickup 1 reports the scaled coordinates,
    // 25 becoming 2.5, and other values report currentChannel as it already stands.
    if (channelPickup != 0) {
        x /= 10.0f;
        y /= 10.0f;
    } else {
        currentChannel = convertAzimuthToChannel(static_cast<float>(azimuth));
    }

    // A location reply ends the mute, and listeners hear of that before the channel or coordinate
    // report.
    if (isAllMuted) {
        isAllMuted = false;
        emit emitMuteAll(false);
    }

    if (channelPickup == 1) {
        emit emitNurevaCoordinate(x, y, powerLevel > kTalkingPower);
        return;
    }
    // A level equal to the threshold counts as silence.
    if (powerLevel > kTalkingPower)
        reportTalking();
    else
        reportSilence();
}

void NurevaHandler::reportTalking()
{
    emit emitIsSameChannel(currentChannel == focusedChannel);
    // Sent without a check, so receivers must accept -1 when no channel was on. The on signals
    // come last: if the same channel keeps talking, it is switched off and then on again.
    emit triggerSignalChannel(lastChannel, false);
    emit setChannelStateSignal(lastChannel, 1, QVariant());
    emit triggerInitChannel();
    emit triggerSignalChannel(currentChannel, true);
    emit setChannelStateSignal(currentChannel, 2, QVariant());
    lastChannel = currentChannel;
}

void NurevaHandler::reportSilence()
{
    emit emitIsSameChannel(false);
    emit triggerSignalChannel(currentChannel, false);
    // A silent reply can carry a different azimuth from the last talking one, so with last 2 and
    // current 4 both get state 1.
    emit setChannelStateSignal(lastChannel, 1, QVariant());
    emit setChannelStateSignal(currentChannel, 1, QVariant());
    emit triggerInitChannel();
    lastChannel = -1;
}

void NurevaHandler::micChannelOn(int channel)
{
    currentChannel = channel;
    reportTalking();
}

void NurevaHandler::micChannelOff(int channel)
{
    currentChannel = channel;
    reportSilence();
}

void NurevaHandler::voiceTrackingDone(int channel)
{
    currentChannel = channel;
    // Signals go out only if a different channel was on before; otherwise the call just stores the
    // channel.
    if (lastChannel != channel && lastChannel != -1) {
        emit emitIsSameChannel(false);
        emit triggerSignalChannel(channel, false);
        emit setChannelStateSignal(lastChannel, 1, QVariant());
    }
}

int NurevaHandler::convertAzimuthToChannel(float azimuth)
{
    const int n = channelCount;
    if (n > 0) {
        const float width = 360.0f / static_cast<float>(n);
        // Doubling the angle spreads -90 up to but not including 90 degrees over all channels.
        // With 8 channels the width is 45: azimuth 30 gives 240 / 45 = 5.33, channel 5, while 90
        // gives 8, which is out of range.
        const float sector = (azimuth + azimuth + 180.0f) / width;
        const int channel = MicJsonNumber::sectorIndex(static_cast<double>(sector), n);
        if (channel >= 0)
            return channel;
    }
    // Reached for an angle outside that span or a channel count of 0 or less. The result 0 is also
    // a valid channel, so this log line is what tells the two cases apart.
    Util::writeLog(QStringLiteral("convertAzimuthToChannel"),
                   QStringLiteral("convertAzimuthToChannel .. Nureva .. targetChannel=%1, channelNum=%2, azimuth=%3")
                       .arg(0)
                       .arg(n)
                       .arg(QString::number(static_cast<double>(azimuth), 'g', 6)));
    return 0;
}

int NurevaHandler::getRetryInterval() const
{
    return checkNurevaTimer->interval();
}
