/*
 * Polls a conference system over HTTP for its speaking seats and turns them into channel and focus
 * signals. Starting registers a login record and sends a test request, whose refusal leads to a
 * log-in or to the reuse of another handler's session; polling then runs until stopped. The
 * replies meet in requestFinished, which sorts out failures and passes bodies to
 * parserMicReplyData, and speaker lists end in applySpeakers. The record kept by Util is shared
 * between handlers of one account: its deviceId names the owner, and its sid goes with each GET
 * request.
 */
#include "mic/handlers/BoschHandler.h"
#include "foundation/AppVersion.h"

#include "foundation/ConfiguredSecrets.h"
#include "mic/ReceivedText.h"
#include "net/HttpLinkAccess.h"
#include "net/ReplySizeCap.h"
#include "mic/handlers/MicJsonText.h"
#include "foundation/LogText.h"
#include "foundation/Util.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

// The session id a request was sent with (kept on the reply, never logged).
const char *const kSentSid = "sentSid";

// The surrounding quotes are part of the result, so loginBody adds none of its own: a"b becomes
// "a\"b".
QString jsonString(const QString &text)
{
    // A one-element array gives the escaped string text between "[" and "]".
    const QByteArray compact = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(compact.mid(1, compact.size() - 2));
}

} // namespace

// Sets up both timers but starts neither; polling begins once a session is there, the log-in timer
// with each log-in request.
BoschHandler::BoschHandler(QObject *parent)
    : GetMicObjectHandler(parent)
    , loginPath(QStringLiteral("/api/login"))
    , systemInfoPath(QStringLiteral("/api/system-info"))
    , speakersPath(QStringLiteral("/api/speakers"))
    , ptzTestPath(QStringLiteral("/api/ptztest"))
{
    brandName = QStringLiteral("Bosch");
    port = 80;
    pollInterval = kPollMs;
    networkAccess = createNetworkAccess();
    pollTimer = new QTimer(this);
    pollTimer->setInterval(pollInterval);
    connect(pollTimer, &QTimer::timeout, this, &BoschHandler::sendCheckBosch);
    loginTimer = new QTimer(this);
    loginTimer->setSingleShot(true);
    loginTimer->setInterval(kLoginTimeoutMs);
    connect(loginTimer, &QTimer::timeout, this, &BoschHandler::loginTimedOut);
}

BoschHandler::~BoschHandler()
{
    pollTimer->stop();
    disconnect(pollTimer, &QTimer::timeout, this, &BoschHandler::sendCheckBosch);
    loginTimer->stop();
    // The replies are children of the access object and are found through it. Destroying them
    // could still emit finished, which must not reach a handler that is half torn down.
    const auto replies = findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : replies)
        disconnect(reply, nullptr, this, nullptr);
}

HttpLinkAccess *BoschHandler::createNetworkAccess()
{
    return new HttpLinkAccess(HttpLinkAccess::Shared, this);
}

QString BoschHandler::getAgentName() const
{
    return QStringLiteral("Brena Camvox ") + AppVersion::text();
}

// An empty id stays empty, so the log still shows whether there was a session.
QString BoschHandler::maskSid(const QString &sid)
{
    return sid.isEmpty() ? QString() : QStringLiteral("****");
}

bool BoschHandler::isPolling() const
{
    return pollTimer->isActive();
}

bool BoschHandler::isSpeakersPending() const
{
    return speakersReply && speakersReply->isRunning();
}

// Setting the interval of a running QTimer restarts it with the new value.
void BoschHandler::setPollInterval(int ms)
{
    pollInterval = ms;
    pollTimer->setInterval(ms);
}

void BoschHandler::setLoginTimeout(int ms)
{
    loginTimer->setInterval(ms);
}

QByteArray BoschHandler::loginBody(const QString &user, const QString &password)
{
    QString text = QStringLiteral("{\n");
    text += QStringLiteral("    \"override\": true,\n");
    // Each value goes in by its own arg() call, so a % sign in the password or user name is not
    // taken for a place marker.
    text += QStringLiteral("    \"password\": %1,\n").arg(jsonString(password));
    text += QStringLiteral("    \"username\": %1\n").arg(jsonString(user));
    text += QStringLiteral("}\n");
    return text.toUtf8();
}

// Uses the last blank-separated piece: "Seat 12" gives channel 11. "Seat12", "Seat 0" and "Seat
// 129" give -1, which the caller skips.
int BoschHandler::channelForSeatName(const QString &seatName)
{
    if (seatName.isEmpty())
        return -1;
    const QStringList pieces = seatName.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return -1;
    bool ok = false;
    const int number = pieces.last().toInt(&ok, 10);
    if (!ok || number < 1 || number > 128)
        return -1;
    return number - 1;
}

// The lookup may return the record of another handler with the same account, so the ids have to be
// compared.
bool BoschHandler::ownsRecord() const
{
    return Util::getBoschLogging(deviceID, micIP, micUsername, micPassword).deviceId == deviceID;
}

// A record owned by another handler stays, because that handler still works with its session.
void BoschHandler::removeOwnedRecord()
{
    if (ownsRecord())
        Util::removeBoschLogging(deviceID, micIP, micUsername, micPassword);
}

void BoschHandler::startMicSignal()
{
    // Leaves before any state, timer or record is touched.
    if (Util::checkBoschLogging(micIP, micUsername, micPassword)) {
        emit emitMicNotFound();
        return;
    }
    if (pollTimer->isActive())
        pollTimer->stop();
    speakerChannelList.clear();
    modelName.clear();
    sessionWorked = false;
    // The defaults must be filled in before the record is added, since later lookups use the same
    // user name and password as keys.
    if (micUsername.isEmpty())
        micUsername = BoschLoginRecord::defaultUser();
    if (micPassword.isEmpty())
        micPassword = ConfiguredSecrets::defaultBoschPassword();
    Util::addBoschLogging(deviceID, micIP, micUsername, micPassword);
    // The answer decides how to go on: refused, 404 or no status at all leads to reuseOrLogin.
    httpGetRequest(ptzTestPath);
}

void BoschHandler::stopMicSignal()
{
    pollTimer->stop();
    loginTimer->stop();
    speakerChannelList.clear();
    modelName.clear();
    sessionWorked = false;
    // The record is not removed here, just announced for take-over. A caller that wants no
    // take-over removes it first, as requestFinished does for a refused account.
    if (ownsRecord())
        emit emitFindTakeOverBosch();
    // Requests still under way go with the old access (aborted, their
    // connections closed) and never reach the reply handling.
    const auto replies = networkAccess->findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : replies)
        disconnect(reply, nullptr, this, nullptr);
    // Cleared at once, so that a new start does not take an abandoned request for a pending one.
    speakersReply.clear();
    loginReply.clear();
    // Deleted later, not here: this function can run inside the finished signal of a reply that
    // belongs to this access object.
    networkAccess->deleteLater();
    networkAccess = createNetworkAccess();
}

void BoschHandler::sendCheckBosch()
{
    // A slow answer makes ticks pass unused, so speaker queries do not pile up.
    if (isSpeakersPending())
        return;
    speakersReply = httpGetRequest(speakersPath);
}

QNetworkReply *BoschHandler::httpGetRequest(QString path)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(micIP);
    const int endpoint = getEndpointPort();
    if (endpoint > 0 && endpoint != 80)
        url.setPort(endpoint); // test seam; production uses the default port
    url.setPath(path);
    QNetworkRequest request(url);
    // Looked up anew for each request, so a session renewed by another handler is used from the
    // next poll on. Before a log-in the sid is empty.
    const BoschLoginRecord record = Util::getBoschLogging(deviceID, micIP, micUsername, micPassword);
    request.setRawHeader("Bosch-Sid", record.sid.toLocal8Bit());
    request.setRawHeader("User-Agent", getAgentName().toUtf8());
    request.setRawHeader("Connection", "keep-alive");
    QNetworkReply *reply = networkAccess->get(request);
    // The path tells requestFinished which request was answered; the sid kept beside it shows
    // later whether a refusal concerns the current session.
    reply->setProperty("cmd", path);
    reply->setProperty(kSentSid, record.sid);
    ReplySizeCap::watch(reply, QStringLiteral("BoschHandler"));
    connect(reply, &QNetworkReply::finished, this, &BoschHandler::requestFinished);
    return reply;
}

// Carries no session id, and leaves none on the reply. loginReply and the timer belong together:
// the timer aborts this request if it is still running, and requestFinished ends both.
QNetworkReply *BoschHandler::httpPostRequest()
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(micIP);
    const int endpoint = getEndpointPort();
    if (endpoint > 0 && endpoint != 80)
        url.setPort(endpoint);
    url.setPath(loginPath);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply *reply = networkAccess->post(request, loginBody(micUsername, micPassword));
    reply->setProperty("cmd", loginPath);
    ReplySizeCap::watch(reply, QStringLiteral("BoschHandler"));
    connect(reply, &QNetworkReply::finished, this, &BoschHandler::requestFinished);
    loginReply = reply;
    loginTimer->start();
    return reply;
}

// The abort emits finished with status 0, so an owned record is removed and emitMicNotFound
// follows.
void BoschHandler::loginTimedOut()
{
    // Handled by requestFinished as a log-in without status.
    if (loginReply && loginReply->isRunning())
        loginReply->abort();
}

// Reuses a session only if another handler owns it and the account matches; a record of this
// handler leads to a new log-in even when it has a sid. The flag merely selects a name in the log
// text.
void BoschHandler::reuseOrLogin(bool loginningTexts)
{
    const BoschLoginRecord record = Util::getBoschLogging(deviceID, micIP, micUsername, micPassword);
    const QString name = loginningTexts ? QStringLiteral("boschLoginning") : QStringLiteral("boschData");
    if (!record.sid.isEmpty() && record.deviceId != deviceID
        && record.hasAccount(micIP, micUsername, micPassword)) {
        Util::writeLog(QStringLiteral("requestFinished"),
                       QStringLiteral("@@@@@@!!! directly query model and speakers .. deviceId=%1, %2.deviceId=%3, %2.sid=%4")
                           .arg(deviceID)
                           .arg(name)
                           .arg(record.deviceId)
                           .arg(maskSid(record.sid)),
                       false, TraceHub::MAJOR_MSG);
        // No log-in reply will come on this path, so the model query and the polling have to be
        // started here.
        httpGetRequest(systemInfoPath);
        if (!pollTimer->isActive())
            pollTimer->start();
        return;
    }
    Util::writeLog(QStringLiteral("requestFinished"),
                   QStringLiteral("@@@@@@!!! login first .. deviceId=%1, %2.deviceId=%3")
                       .arg(deviceID)
                       .arg(name)
                       .arg(record.deviceId),
                   false, TraceHub::MAJOR_MSG);
    httpPostRequest();
}

void BoschHandler::requestFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    // The reply is still emitting its signal and cannot be deleted directly.
    reply->deleteLater();
    const QString cmd = reply->property("cmd").toString();
    // Cleared before the reply is handled, because sessionEnded and the poll would otherwise see a
    // request still under way.
    if (reply == loginReply) {
        loginTimer->stop();
        loginReply.clear();
    }
    if (reply == speakersReply)
        speakersReply.clear();
    // Without an HTTP answer the attribute is empty and the status becomes 0.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    // Any HTTP answer, refusals included, shows the device alive.
    if (status != 0)
        noteAnswer();

    if (error != QNetworkReply::NoError) {
        Util::writeLog(QStringLiteral("requestFinished"),
                       QStringLiteral("@@@@@!!!BoschHandler .. QNetworkReply Error: %1, %2 , status_code=%3")
                           .arg(static_cast<int>(error))
                           .arg(reply->errorString())
                           .arg(status),
                       false, TraceHub::MAJOR_MSG);
        const bool authentication = (status == 401 || status == 403
                                     || error == QNetworkReply::AuthenticationRequiredError)
                                    && status != 0 && status != 404;
        // A 404 is treated like no answer: on the test path it still leads to a log-in, elsewhere
        // it ends with emitMicNotFound.
        const bool noStatus = status == 404 || status == 0;
        // Authentication required without any status counts as "no status".
        if (authentication) {
            if (cmd == ptzTestPath) {
                // A refusal of the test request is the normal way into the log-in, not an error of
                // the account.
                reuseOrLogin(true);
            } else if (cmd != loginPath && isOldSession(reply->property(kSentSid).toString())) {
                // Sent before the shared session was renewed (or while it is
                // being renewed): the next poll carries the new one.
            } else if (cmd != loginPath && sessionWorked) {
                // The session has served a speaker query before, so the refusal is taken as its
                // end and not as a wrong account.
                sessionEnded(reply->property(kSentSid).toString());
            } else if (ownsRecord()) {
                // Removed before the stop, so that stopMicSignal finds no owned record and
                // announces no take-over. The account signal follows when the handler is already
                // at rest.
                Util::removeBoschLogging(deviceID, micIP, micUsername, micPassword);
                stopMicSignal();
                emit emitMicAccountNg();
            } else {
                // The refused account is recorded under another handler, whose record is left
                // alone.
                emit emitMicNotFound();
            }
        } else if (noStatus) {
            if (cmd == ptzTestPath) {
                reuseOrLogin(false);
            } else {
                removeOwnedRecord();
                emit emitMicNotFound();
            }
        } else {
            removeOwnedRecord();
            emit emitMicNotFound();
        }
        return;
    }

    // Covers answers such as a redirect, which arrive without a network error.
    if (cmd == ptzTestPath && status >= 300) {
        removeOwnedRecord();
        emit emitMicNotFound();
        return;
    }
    // Set by a successful speaker query sent with a session id; from then on a refusal leads to a
    // new log-in.
    if (cmd == speakersPath && status < 300 && !reply->property(kSentSid).toString().isEmpty())
        sessionWorked = true;
    const QString body = ReceivedText::decodeUpToNul(reply->readAll());
    replyData = body;
    parserMicReplyData(cmd, body);
}

// With a request sent under A, a record that now holds B or an empty sid makes A old. A request
// sent without an id, or a record with deviceId 0, gives false.
bool BoschHandler::isOldSession(const QString &sentSid) const
{
    if (sentSid.isEmpty())
        return false;
    const BoschLoginRecord record = Util::getBoschLogging(deviceID, micIP, micUsername, micPassword);
    return record.deviceId != 0 && record.sid != sentSid;
}

// Replaces a session that was refused after it had worked. One handler should log in for all that
// share the account, so this returns if a log-in is running, here or elsewhere, or a newer sid is
// already recorded.
void BoschHandler::sessionEnded(const QString &refusedSid)
{
    if (loginReply && loginReply->isRunning())
        return;
    const BoschLoginRecord record = Util::getBoschLogging(deviceID, micIP, micUsername, micPassword);
    // Another group of this system and account has a new session already
    // (the next poll carries it), or is logging in for all of them.
    const bool renewed = !record.sid.isEmpty() && record.sid != refusedSid;
    const bool renewing = record.sid.isEmpty() && record.deviceId != 0 && record.deviceId != deviceID;
    if (renewed || renewing)
        return;
    // Ownership comes first, because the sid below is set by deviceID.
    if (record.deviceId == 0)
        Util::addBoschLogging(deviceID, micIP, micUsername, micPassword);
    else if (record.deviceId != deviceID)
        Util::setBoschDeviceId(deviceID, micIP, micUsername, micPassword);
    // Emptying the shared sid makes requests still under way with it count as old, so their
    // refusals start no further log-in.
    Util::setBoschSid(deviceID, QString());
    sid.clear();
    // The new session has to prove itself again: if it is refused before a speaker query succeeds,
    // the account is reported instead of another log-in being tried.
    sessionWorked = false;
    // Polling pauses until the log-in reply brings a new sid and starts it again.
    pollTimer->stop();
    Util::writeLog(QStringLiteral("requestFinished"),
                   QStringLiteral("BoschHandler .. session no longer valid, logging in again .. deviceId=%1")
                       .arg(deviceID),
                   false, TraceHub::MAJOR_MSG);
    httpPostRequest();
}

// Does nothing; replies go through the overload that takes the command and the text.
void BoschHandler::parserMicReplyData()
{
}

// The path of the request and the JSON type together select the handling. A body of the wrong type
// is ignored, except for the log-in, where it ends in emitMicNotFound.
void BoschHandler::parserMicReplyData(QString cmd, QString micdata)
{
    const QJsonDocument document = MicJsonText::parse(micdata);
    if (keepBoschCommand) {
        QString shown = micdata;
        if (cmd == loginPath && document.isObject()) {
            // The raw log-in reply contains the session id, so it is masked before the text is
            // logged.
            const QString replySid = document.object().value(QStringLiteral("sid")).toString();
            if (!replySid.isEmpty())
                shown.replace(replySid, maskSid(replySid));
        }
        Util::writeLog(QStringLiteral("parserMicReplyData"),
                       QStringLiteral("parserMicReplyData .. Bosch .. response=%1, deviceID=%2")
                           .arg(LogText::cut(shown))
                           .arg(deviceID),
                       false, TraceHub::MAJOR_MSG);
    }

    if (document.isArray() && cmd == speakersPath) {
        QList<int> speaking;
        const QJsonArray seats = document.array();
        for (const QJsonValue &seat : seats) {
            const QJsonValue name = seat.toObject().value(QStringLiteral("seatName"));
            // A missing name, or one that is not a text, becomes empty and gives -1, so the seat
            // is left out.
            const int channel = channelForSeatName(name.isString() ? name.toString() : QString());
            if (channel >= 0)
                speaking.append(channel);
        }
        // An empty array counts as silence and switches the channels off; a reply that is not an
        // array leaves them as they are.
        applySpeakers(speaking);
        return;
    }
    if (document.isObject() && cmd == loginPath) {
        const QJsonObject object = document.object();
        if (object.contains(QStringLiteral("sid"))) {
            sid = object.value(QStringLiteral("sid")).toString();
            if (!sid.isEmpty()) {
                // Must be stored before the next request, since httpGetRequest takes the sid from
                // the record.
                Util::setBoschSid(deviceID, sid);
                httpGetRequest(systemInfoPath);
                if (!pollTimer->isActive())
                    pollTimer->start();
            }
            Util::writeLog(QStringLiteral("parserMicReplyData"),
                           QStringLiteral("@@@@@@=====> after login .. deviceId=%1, sid=%2")
                               .arg(deviceID)
                               .arg(maskSid(sid)),
                           false, TraceHub::MAJOR_MSG);
        }
        return;
    }
    if (document.isObject() && cmd == systemInfoPath) {
        // Without a text under this key the model name becomes empty and no ready signal is sent.
        modelName = document.object().value(QStringLiteral("Device Type")).toString();
        if (!modelName.isEmpty())
            emit emitMicModelReady();
        return;
    }
    if (cmd == loginPath)
        emit emitMicNotFound();
}

// Needs a non-empty speakerChannelList, because the last line takes its first element. With
// channel 4 focused but without a preset and 7 speaking with one, the result is 7; if neither has
// a preset, it is whichever is listed first.
int BoschHandler::focusTarget() const
{
    // The focused seat keeps the focus while it speaks and holds a preset;
    // otherwise the first speaking seat with a preset, else the first.
    if (focusedChannel != -1 && speakerChannelList.contains(focusedChannel)
        && getPresetByChannel(focusedChannel) >= 0)
        return focusedChannel;
    for (int channel : speakerChannelList) {
        if (getPresetByChannel(channel) >= 0)
            return channel;
    }
    return speakerChannelList.first();
}

// Compares the new speakers with speakerChannelList, which keeps them in the order they were first
// heard. With the list at 2, 5 and a report of 5, 9, channel 2 goes off, 5 and 9 are reported on,
// and the list becomes 5, 9.
void BoschHandler::applySpeakers(const QList<int> &speaking)
{
    if (speaking.isEmpty()) {
        const QList<int> previous = speakerChannelList;
        for (int channel : previous)
            emit triggerSignalChannel(channel, false);
        if (focusedChannel != -1)
            emit setChannelStateSignal(focusedChannel, 1, QVariant());
        speakerChannelList.clear();
        return;
    }
    // A copy, because the loop removes channels from the list itself.
    const QList<int> previous = speakerChannelList;
    for (int channel : previous) {
        if (!speaking.contains(channel)) {
            emit triggerSignalChannel(channel, false);
            speakerChannelList.removeOne(channel);
        }
    }
    // With voice tracking off, channels that fell silent are still released, but none are added
    // and the focus stays as it is.
    if (!getIsEnableVoiceTracking())
        return;
    for (int channel : speaking) {
        // Repeated on each poll for a seat that goes on speaking, not just at its start.
        emit triggerSignalChannel(channel, true);
        if (!speakerChannelList.contains(channel))
            speakerChannelList.append(channel);
    }
    // The list cannot be empty here: speaking has at least one channel, and the loop has put each
    // of them in.
    const int first = focusTarget();
    // An unchanged target sends no state signals. On a change the old channel is released before
    // the new one gets the focus.
    if (first != focusedChannel) {
        if (focusedChannel != -1)
            emit setChannelStateSignal(focusedChannel, 1, QVariant());
        emit setChannelStateSignal(first, 2, QVariant());
    }
}
