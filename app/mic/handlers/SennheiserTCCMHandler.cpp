/*
 * Polls a microphone over HTTPS and turns its direction, level and mute answers into channel
 * signals. Start requests the identity, and a matching product starts the poll timer. Each tick
 * sends up to three requests, collects their bodies and parses them in a fixed order, whatever
 * order they arrive in. pendingReplies allows one request per path, and the tick number tells
 * replies of the open tick from late ones. A level with a readable peak triggers the evaluation in
 * processMicDirection; stop aborts whatever is still under way.
 */
#include "mic/handlers/SennheiserTCCMHandler.h"
#include "foundation/AppVersion.h"

#include "mic/ReceivedText.h"
#include "net/ReplySizeCap.h"
#include "mic/handlers/MicJsonNumber.h"
#include "mic/handlers/MicJsonText.h"
#include "foundation/LogText.h"
#include "foundation/Util.h"
#include "net/CertificatePinGuard.h"
#include "net/HttpLinkAccess.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

// The paths are more than addresses: they are also the keys of pendingReplies and tickBodies and
// the cmd by which the parser chooses its branch.
const char *const SennheiserTCCMHandler::kIdentityPath = "/api/device/identity";
const char *const SennheiserTCCMHandler::kDirectionPath = "/api/audio/inputs/microphone/beam/direction";
const char *const SennheiserTCCMHandler::kLevelPath = "/api/audio/inputs/microphone/level";
const char *const SennheiserTCCMHandler::kMutePath = "/api/audio/outputs/global/mute";

namespace {

// The number of the poll tick a request was sent in (0: not a poll).
const char *const kTick = "tick";

bool isRunning(const QPointer<QNetworkReply> &reply)
{
    // The QPointer turns null once the reply is deleted, so a stale entry counts as not running.
    return reply && reply->isRunning();
}

} // namespace

SennheiserTCCMHandler::SennheiserTCCMHandler(QObject *parent)
    : GetMicObjectHandler(parent)
    , identityPath(QString::fromLatin1(kIdentityPath))
    , directionPath(QString::fromLatin1(kDirectionPath))
    , levelPath(QString::fromLatin1(kLevelPath))
    , mutePath(QString::fromLatin1(kMutePath))
{
    brandName = QStringLiteral("Sennheiser TCCM");
    port = 443;
    pollInterval = kPollMs;
    micUsername.clear();
    micPassword.clear();
    networkAccess = new HttpLinkAccess(HttpLinkAccess::Shared, this);
    pollTimer = new QTimer(this);
    pollTimer->setInterval(pollInterval);
    // The timer is only connected here. Polling begins in the parser, after the identity has been
    // accepted.
    connect(pollTimer, &QTimer::timeout, this, &SennheiserTCCMHandler::sendCheckDeviceAzimuth);
    // One identity time-out per handler, restarted by every start, so an
    // earlier start cannot cancel the identity request of a later one.
    identityTimer = new QTimer(this);
    identityTimer->setSingleShot(true);
    identityTimer->setInterval(kIdentityTimeoutMs);
    connect(identityTimer, &QTimer::timeout, this, &SennheiserTCCMHandler::requestModelTimeout);
}

SennheiserTCCMHandler::~SennheiserTCCMHandler()
{
    pollTimer->stop();
    identityTimer->stop();
    // Replies under way are cut off from this handler, so a late finished signal cannot reach
    // replyFinished while the members are being destroyed.
    for (const QPointer<QNetworkReply> &reply : qAsConst(pendingReplies)) {
        if (reply)
            disconnect(reply, nullptr, this, nullptr);
    }
}

bool SennheiserTCCMHandler::isPolling() const
{
    return pollTimer->isActive();
}

bool SennheiserTCCMHandler::isPending(const QString &path) const
{
    // True from the moment a request is entered until replyFinished removes it, so also for a
    // reply that has ended but is not yet handled.
    return pendingReplies.contains(path);
}

bool SennheiserTCCMHandler::isIdentityTimerActive() const
{
    return identityTimer->isActive();
}

void SennheiserTCCMHandler::setPollInterval(int ms)
{
    pollInterval = ms;
    pollTimer->setInterval(ms);
}

void SennheiserTCCMHandler::setIdentityTimeout(int ms)
{
    identityTimer->setInterval(ms);
}

QString SennheiserTCCMHandler::getAgentName() const
{
    return QStringLiteral("Brena Camvox ") + AppVersion::text();
}

void SennheiserTCCMHandler::resetSequence()
{
    if (pollTimer->isActive())
        pollTimer->stop();
    // The identity request is aborted here for start and stop alike, which lets a new start send
    // its own. Polls are left running at this point; stopMicSignal aborts them itself.
    const QPointer<QNetworkReply> identity = pendingReplies.value(identityPath);
    if (isRunning(identity))
        identity->abort(); // its completion removes it from pendingReplies
    TCCMReplyStage = 0;
    currentChannel = -1;
    lastChannel = -1;
    modelName.clear();
    // Replies of an open tick still under way are parsed when they come.
    ++tick;
    // With the number raised and both collections empty, keepForTick returns false for replies of
    // the old tick, so replyFinished parses each of them on its own.
    tickWaiting.clear();
    tickBodies.clear();
}

void SennheiserTCCMHandler::startMicSignal()
{
    resetSequence();
    certificateRefused = false;
    // An identity request still listed after the reset has not been completed yet. No second one
    // is sent beside it, which keeps one request per path.
    if (pendingReplies.contains(identityPath))
        return;
    pendingReplies.insert(identityPath, httpGetRequest(identityPath));
    // start() also restarts a timer left running by an earlier start, so the new request gets the
    // full time.
    identityTimer->start();
}

void SennheiserTCCMHandler::stopMicSignal()
{
    resetSequence();
    // A poll left hanging by a device that stopped answering would block
    // its path after the link comes back: every request still under way
    // goes with the stop (their completion removes them, as cancelled).
    const QList<QPointer<QNetworkReply>> underWay = pendingReplies.values();
    // The loop runs over a copy of the values because abort() leads to replyFinished, which
    // removes entries from pendingReplies.
    for (const QPointer<QNetworkReply> &reply : underWay) {
        // One that already failed finishes by itself.
        if (isRunning(reply) && reply->error() == QNetworkReply::NoError)
            reply->abort();
    }
    TCCMAzimuthValue = 0;
    TCCMElevationValue = 0;
    TCCMPeakValue = 0.0;
}

void SennheiserTCCMHandler::requestModelTimeout()
{
    // The timer is not stopped when the identity arrives or the handler is stopped. A time-out
    // that finds no running request therefore has to end here without a report.
    const QPointer<QNetworkReply> identity = pendingReplies.value(identityPath);
    if (!isRunning(identity))
        return;
    // The abort finishes the reply as cancelled, an error replyFinished does not report as not
    // found. The signal below is the one report of the time-out.
    identity->abort();
    emit emitMicNotFound();
}

void SennheiserTCCMHandler::sendIfIdle(const QString &path)
{
    // A path whose last request is still open is skipped in this tick, so a slow device does not
    // pile up requests. It is not added to tickWaiting either, so the tick does not wait for a
    // reply that carries an older number.
    if (pendingReplies.contains(path))
        return;
    QNetworkReply *reply = httpGetRequest(path);
    reply->setProperty(kTick, tick);
    pendingReplies.insert(path, reply);
    tickWaiting.append(path);
}

void SennheiserTCCMHandler::sendCheckDeviceAzimuth()
{
    // The previous tick is closed before the number changes, so what it collected is still parsed.
    // Example: in tick 7 direction and level arrive but mute hangs. Tick 8 first parses those two,
    // then asks for direction and level again. The late mute reply still carries 7 and is parsed
    // alone.
    closeTick();
    ++tick;
    sendIfIdle(directionPath);
    sendIfIdle(levelPath);
    sendIfIdle(mutePath);
}

// Returns true when the reply belongs to the open tick and was taken over, so the caller must not
// parse it. A null body marks a failed request: it counts as arrived but leaves nothing to parse.
bool SennheiserTCCMHandler::keepForTick(QNetworkReply *reply, const QString &cmd, const QString *body)
{
    if (reply->property(kTick).toInt() != tick || !tickWaiting.contains(cmd))
        return false;
    tickWaiting.removeAll(cmd);
    if (body)
        tickBodies.insert(cmd, *body);
    // The last awaited reply closes the tick at once, so the evaluation need not wait for the next
    // timer event.
    if (tickWaiting.isEmpty())
        closeTick();
    return true;
}

void SennheiserTCCMHandler::closeTick()
{
    // A level whose direction has not come has nothing to be evaluated with.
    if (tickWaiting.contains(directionPath))
        tickBodies.remove(levelPath);
    tickWaiting.clear();
    // The bodies are moved out before parsing because the parser emits signals. A connected slot
    // may stop or start the handler, which clears tickBodies while this loop is running.
    const QMap<QString, QString> bodies = tickBodies;
    tickBodies.clear();
    // Direction goes before level because the level triggers the evaluation and needs the azimuth
    // of the same tick. Mute comes last, so a change in it affects the evaluation of the next
    // level.
    for (const QString &path : {directionPath, levelPath, mutePath}) {
        if (!bodies.contains(path))
            continue;
        replyData = bodies.value(path);
        parserMicReplyData(path, replyData);
    }
}

QNetworkReply *SennheiserTCCMHandler::httpGetRequest(QString path)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(micIP);
    const int endpoint = getEndpointPort();
    // Port 443 is the https default and is left out of the URL. An endpoint port of zero or less
    // also falls back to it.
    if (endpoint > 0 && endpoint != 443)
        url.setPort(endpoint);
    url.setPath(path);
    QNetworkRequest request(url);
    // The credentials go with every request from the start, so no reply has to ask for them first.
    const QByteArray credentials = (micUsername + QLatin1Char(':') + micPassword).toUtf8().toBase64();
    request.setRawHeader("Authorization", QByteArray("Basic ") + credentials);
    request.setRawHeader("User-Agent", getAgentName().toUtf8());
    request.setRawHeader("Connection", "keep-alive");
    // prepare works on the request and so has to run before get(); the two watch calls need the
    // reply that get() returns.
    CertificatePinGuard::prepare(&request);
    QNetworkReply *reply = networkAccess->get(request);
    // The finished signal carries no arguments, so the path travels as a property and
    // replyFinished reads it back.
    reply->setProperty("cmd", path);
    CertificatePinGuard::watch(reply, QStringLiteral("SennheiserTCCMHandler"));
    ReplySizeCap::watch(reply, QStringLiteral("SennheiserTCCMHandler"));
    connect(reply, &QNetworkReply::finished, this, &SennheiserTCCMHandler::replyFinished);
    return reply;
}

void SennheiserTCCMHandler::replyFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    const QString cmd = reply->property("cmd").toString();
    // The entry is removed only if it still holds this reply, so a newer request for the same path
    // stays listed.
    if (pendingReplies.value(cmd) == reply)
        pendingReplies.remove(cmd);
    // The reply is still emitting its signal here, so its deletion is left to the event loop.
    reply->deleteLater();
    // Any HTTP answer, refusals included, shows the device alive.
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        noteAnswer();

    const QNetworkReply::NetworkError error = reply->error();
    if (error != QNetworkReply::NoError) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A refused account ends the polling, as each further tick would send the same credentials
        // again. stopMicSignal aborts the other requests, and their completion comes back into
        // this slot; this reply has already left pendingReplies by then.
        if (status == 401 || status == 403 || error == QNetworkReply::AuthenticationRequiredError) {
            stopMicSignal();
            emit emitMicAccountNg();
            return;
        }
        // A failed reply of the tick is in, with nothing to parse.
        keepForTick(reply, cmd, nullptr);
        // Stored before emitMicNotFound, so a connected slot can already read the reason.
        certificateRefused = CertificatePinGuard::wasRefused(reply);
        // Other errors, such as a cancelled request, end without a signal, and the poll timer goes
        // on if it is running.
        if (error == QNetworkReply::ConnectionRefusedError || error == QNetworkReply::HostNotFoundError
            || error == QNetworkReply::UnknownNetworkError || error == QNetworkReply::ContentNotFoundError
            || error == QNetworkReply::SslHandshakeFailedError) {
            // A certificate other than the pinned one ends the handshake:
            // the device counts as not found, with the refused certificate
            // as the reason (the guard logged both fingerprints).
            emit emitMicNotFound();
        }
        return;
    }
    const QString body = ReceivedText::decodeUpToNul(reply->readAll());
    // Identity replies and late poll replies are not part of the open tick and are parsed at once.
    if (keepForTick(reply, cmd, &body))
        return;
    replyData = body;
    parserMicReplyData(cmd, body);
}

// Without a path the text cannot be assigned to a request, so this overload just logs replyData.
// The overload with the path does the parsing.
void SennheiserTCCMHandler::parserMicReplyData()
{
    if (keepSennheiserTCCMCommand)
        Util::writeLog(QStringLiteral("parserMicReplyData"),
                       QStringLiteral("parserMicReplyData .. SennheiserTCCM .. response=%1, deviceID=%2")
                           .arg(LogText::cut(replyData))
                           .arg(deviceID));
}

void SennheiserTCCMHandler::parserMicReplyData(QString cmd, QString micdata)
{
    if (keepSennheiserTCCMCommand)
        Util::writeLog(QStringLiteral("parserMicReplyData"),
                       QStringLiteral("parserMicReplyData .. SennheiserTCCM .. response=%1, deviceID=%2")
                           .arg(LogText::cut(micdata))
                           .arg(deviceID));
    if (consoleLogEnabled)
        emit emitConsoleLog(QStringLiteral("Received mic data = %1").arg(micdata));

    const QJsonDocument document = MicJsonText::parse(micdata);
    if (!document.isObject())
        return;
    const QJsonObject object = document.object();
    if (cmd == identityPath) {
        // Any other product is ignored: polling does not start and no model is reported.
        if (object.contains(QStringLiteral("product"))
            && object.value(QStringLiteral("product")).toString().contains(QLatin1String("TCCM"),
                                                                             Qt::CaseInsensitive)) {
            // Starting a running timer would restart its interval, so a repeated identity reply
            // leaves it alone.
            if (!pollTimer->isActive())
                pollTimer->start();
            emit emitMicModelReady();
        }
    } else if (cmd == directionPath) {
        if (object.contains(QStringLiteral("azimuth"))) {
            // Stage 1 marks a direction that waits for its level. The position is stored but not
            // evaluated yet.
            TCCMReplyStage = 1;
            TCCMAzimuthValue = MicJsonNumber::wholeNumber(object.value(QStringLiteral("azimuth")));
            TCCMElevationValue = MicJsonNumber::wholeNumber(object.value(QStringLiteral("elevation")));
        }
    } else if (cmd == levelPath) {
        // The peak is a decimal level; a peak that is no number is not
        // evaluated (a silent room must not count as talking).
        double peak = 0.0;
        if (object.contains(QStringLiteral("peak"))
            && MicJsonNumber::decimal(object.value(QStringLiteral("peak")), &peak)) {
            // The stage has to be 2 before the call, or processMicDirection returns at once. A
            // level without a usable peak changes neither the stage nor the stored peak.
            TCCMReplyStage = 2;
            TCCMPeakValue = peak;
            processMicDirection();
        }
    } else if (cmd == mutePath) {
        if (object.contains(QStringLiteral("enabled"))) {
            const bool muted = object.value(QStringLiteral("enabled")).toBool();
            // The mute state is polled at each tick, so only a change is signalled.
            if (muted != isAllMuted) {
                isAllMuted = muted;
                emit emitMuteAll(muted);
            }
        }
    }
}

void SennheiserTCCMHandler::switchOffLastAndFocused()
{
    if (lastChannel != -1) {
        emit triggerSignalChannel(lastChannel, false);
        emit setChannelStateSignal(lastChannel, 1);
        lastChannel = -1;
    }
    // The focused channel is switched off as well because it need not be the last talker. The
    // local copy keeps both signals on the same channel if a slot moves the focus in between.
    const int focused = focusedChannel;
    if (focused != -1) {
        emit triggerSignalChannel(focused, false);
        emit setChannelStateSignal(focused, 1);
    }
}

void SennheiserTCCMHandler::processMicDirection()
{
    if (TCCMReplyStage != 2)
        return;
    // Both values must match: azimuth 0 with another elevation is an ordinary direction and is
    // converted to a channel. The fields hold whole numbers, so the comparison is exact.
    if (TCCMAzimuthValue == 0 && TCCMElevationValue == 90) {
        Util::writeLog(QStringLiteral("processMicDirection"),
                       QStringLiteral("TCCMAzimuthValue == 0 && TCCMElevationValue == 90, trigger far end speaker"));
        TCCMReplyStage = 0;
        emit emitIsSameChannel(false);
        switchOffLastAndFocused();
        emit triggerFarEndSpeakerSignal(true);
        return;
    }
    emit triggerFarEndSpeakerSignal(false);
    // currentChannel follows the beam even in silence, while lastChannel holds the channel
    // reported as talking.
    currentChannel = convertAzimuthToChannel(static_cast<float>(TCCMAzimuthValue));
    // A peak equal to the limit counts as talking.
    if (TCCMPeakValue < kSilencePeak) {
        emit emitIsSameChannel(false);
        switchOffLastAndFocused();
    } else {
        emit emitIsSameChannel(currentChannel == focusedChannel);
        // With lastChannel 1 and currentChannel 3, channel 1 is switched off before 3 is switched
        // on. If the talker stays on one channel, it is signalled on again with each level.
        if (lastChannel != -1 && lastChannel != currentChannel) {
            emit triggerSignalChannel(lastChannel, false);
            emit setChannelStateSignal(lastChannel, 1);
            lastChannel = -1;
        }
        // While all microphones are muted no channel is switched on, and lastChannel does not take
        // the new channel.
        if (!isAllMuted) {
            emit triggerSignalChannel(currentChannel, true);
            emit setChannelStateSignal(currentChannel, 2);
            lastChannel = currentChannel;
        }
    }
    // Each level is evaluated once; the next one sets the stage to 2 again.
    TCCMReplyStage = 0;
}

int SennheiserTCCMHandler::convertAzimuthToChannel(float azimuth)
{
    const int n = channelCount;
    // A negative sector means that the azimuth fits no channel. It is logged and replaced by
    // channel 0, so the result can be used as a channel without a check.
    const int channel = MicJsonNumber::azimuthSector(azimuth, n);
    if (channel >= 0)
        return channel;
    Util::writeLog(QStringLiteral("convertAzimuthToChannel"),
                   QStringLiteral("convertAzimuthToChannel .. SennheiserTCCM .. targetChannel=%1, channelNum=%2, "
                                  "azimuth=%3")
                       .arg(0)
                       .arg(n)
                       .arg(QString::number(static_cast<double>(azimuth), 'g', 6)));
    return 0;
}
