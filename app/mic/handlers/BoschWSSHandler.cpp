/*
 * Turns JSON text messages on a WebSocket into microphone signals for each seat. A start sends the
 * log-in and arms a timer. parserMicReplyData() then sorts replies by their operation text, and an
 * accepted log-in leads to the event subscription and the first list request. Each list is reduced
 * to channels and compared with discussionChannelList, the record of seats already taken as
 * speaking, so only differences are handled. The handler reads focusedChannel but does not write
 * it; focus changes are requested through setChannelStateSignal.
 */
#include "mic/handlers/BoschWSSHandler.h"

#include "mic/handlers/BoschHandler.h"
#include "foundation/ConfiguredSecrets.h"
#include "mic/handlers/MicJsonText.h"
#include "foundation/LogText.h"
#include "foundation/Util.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QWebSocket>

namespace {

QString jsonStringContents(const QString &text)
{
    // Serialising a one-element array lets Qt do the escaping. For a"b the compact form is the 8
    // bytes ["a\"b"], and mid(2, 4) leaves a\"b.
    const QByteArray compact = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // ["..."]: drop the brackets and the quotes.
    return QString::fromUtf8(compact.mid(2, compact.size() - 4));
}

} // namespace

BoschWSSHandler::BoschWSSHandler(QObject *parent)
    : GetMicObjectHandler(parent)
{
    brandName = QStringLiteral("Bosch");
    port = 31416;
    checkModelNameTimer = new QTimer(this);
    checkModelNameTimer->setSingleShot(true);
    connect(checkModelNameTimer, &QTimer::timeout, this, &BoschWSSHandler::checkModelName);
}

BoschWSSHandler::~BoschWSSHandler()
{
    checkModelNameTimer->stop();
}

bool BoschWSSHandler::isModelCheckActive() const
{
    return checkModelNameTimer->isActive();
}

void BoschWSSHandler::setModelCheckInterval(int ms)
{
    // Takes effect when authentication() next arms the timer; a check already running keeps its
    // old interval.
    modelCheckMs = ms;
}

QString BoschWSSHandler::loginMessage(const QString &user, const QString &password)
{
    // Substituted once each: a "%2" inside the user name stays as it is.
    return QStringLiteral("{\"messageId\": 1,\"operation\": \"Login\",\"parameters\": {\"user\":\"%1\",\"password\":\"%2\"}}")
        .arg(jsonStringContents(user), jsonStringContents(password));
}

QString BoschWSSHandler::registerEventsMessage()
{
    return QStringLiteral("{\"messageId\": 2,\"operation\": \"RegisterEvents\",\"parameters\": {\"events\":[\"DiscussionListChanged\"]}}");
}

QString BoschWSSHandler::discussionListMessage()
{
    return QStringLiteral("{\"messageId\": 3,\"operation\": \"GetDiscussionList\",\"parameters\": {}}");
}

void BoschWSSHandler::send(const QString &message)
{
    if (webSocket)
        webSocket->sendTextMessage(message);
}

void BoschWSSHandler::startMicSignal()
{
    // A name left from an earlier session would keep checkModelName() silent even if this log-in
    // is not answered.
    modelName.clear();
    discussionChannelList.clear();
    // The user name alone decides: when it is empty, the password is replaced too, even if one was
    // set.
    if (micUsername.isEmpty()) {
        micUsername = BoschLoginRecord::defaultUser();
        micPassword = ConfiguredSecrets::defaultBoschPassword();
    }
    authentication();
}

void BoschWSSHandler::stopMicSignal()
{
    // Clears the state without reporting the listed seats as off.
    modelName.clear();
    discussionChannelList.clear();
    checkModelNameTimer->stop();
}

void BoschWSSHandler::authentication()
{
    // Without a link the check is not armed either, so this path never ends in emitMicNotFound.
    if (!webSocket)
        return;
    send(loginMessage(micUsername, micPassword));
    // A repeated log-in does not extend a check that is already running.
    if (!checkModelNameTimer->isActive()) {
        checkModelNameTimer->setInterval(modelCheckMs);
        checkModelNameTimer->start();
    }
}

void BoschWSSHandler::subscribeDiscussionListChanged()
{
    send(registerEventsMessage());
}

void BoschWSSHandler::getDiscussionList()
{
    send(discussionListMessage());
}

void BoschWSSHandler::checkModelName()
{
    if (modelName.isEmpty())
        emit emitMicNotFound();
}

void BoschWSSHandler::parserMicReplyData()
{
    if (keepBoschCommand)
        Util::writeLog(QStringLiteral("parserMicReplyData"),
                       QStringLiteral("parserMicReplyData .. BoschWSSHandler .. response=%1, deviceID=%2")
                           .arg(LogText::cut(replyData))
                           .arg(deviceID),
                       false, TraceHub::MAJOR_MSG);
    if (consoleLogEnabled)
        emit emitConsoleLog(QStringLiteral("Received mic data = %1").arg(replyData));

    const QJsonDocument document = MicJsonText::parse(replyData);
    if (!document.isObject() || document.object().isEmpty())
        return;
    const QJsonObject object = document.object();
    const QJsonValue operationValue = object.value(QStringLiteral("operation"));
    const QJsonValue parametersValue = object.value(QStringLiteral("parameters"));
    // Replies are told apart by operation, not by messageId, so a message lacking either part
    // cannot be assigned and is dropped.
    if (!operationValue.isString() || !parametersValue.isObject())
        return;
    const QString operation = operationValue.toString();
    const QJsonObject parameters = parametersValue.toObject();

    if (operation == QLatin1String("Login")) {
        const QJsonValue loggedIn = parameters.value(QStringLiteral("loggedIn"));
        // The model check keeps running here, so a malformed log-in reply can still end in
        // emitMicNotFound.
        if (!loggedIn.isBool())
            return;
        // Stopped for a refusal as well; otherwise the account report would be followed by a
        // not-found report.
        checkModelNameTimer->stop();
        if (loggedIn.toBool()) {
            // Set before the signal so that a receiver can already read the name.
            modelName = QStringLiteral("DICENTIS Conference System");
            emit emitMicModelReady();
            // Subscribing comes before asking for the list, so a change between the two requests
            // is announced rather than missed.
            subscribeDiscussionListChanged();
            getDiscussionList();
        } else {
            emit emitMicAccountNg();
        }
    } else if (operation == QLatin1String("event")) {
        const QJsonValue events = parameters.value(QStringLiteral("events"));
        if (!events.isArray())
            return;
        const QJsonArray list = events.toArray();
        for (const QJsonValue &event : list) {
            if (event.isString() && event.toString() == QLatin1String("DiscussionListChanged")) {
                getDiscussionList();
                // One request is enough for a message, because the reply carries the list that
                // replaces the previous one.
                break;
            }
        }
    } else if (operation == QLatin1String("GetDiscussionList")) {
        const QJsonValue discussion = parameters.value(QStringLiteral("discussionList"));
        // A missing list leaves the known seats as they are, whereas an empty array goes on and
        // ends all of them.
        if (!discussion.isArray())
            return;
        QList<int> speaking;
        const QJsonArray entries = discussion.toArray();
        for (const QJsonValue &entry : entries) {
            if (!entry.isObject())
                continue;
            const QJsonObject seat = entry.toObject();
            if (!seat.contains(QStringLiteral("screenLine")) || !seat.contains(QStringLiteral("microphoneState")))
                continue;
            // Going through QVariant also accepts a number: a screenLine of 12 becomes "12" and
            // then channel 11.
            const QString screenLine = seat.value(QStringLiteral("screenLine")).toVariant().toString();
            const QString state = seat.value(QStringLiteral("microphoneState")).toVariant().toString();
            if (screenLine.isEmpty() || state != QLatin1String("on"))
                continue;
            const int channel = BoschHandler::channelForSeatName(screenLine);
            if (channel >= 0)
                speaking.append(channel);
        }
        handleDiscussionListChanged(speaking);
    }
}

void BoschWSSHandler::handleDiscussionListChanged(const QList<int> &channels)
{
    // Both differences are worked out before any seat is handled, because
    // handleDiscussionChannel() changes discussionChannelList. With 3 and 5 known and 5 and 9
    // arriving, 3 has ended and 9 has started.
    QList<int> ended;
    for (int channel : qAsConst(discussionChannelList)) {
        if (!channels.contains(channel))
            ended.append(channel);
    }
    QList<int> started;
    for (int channel : channels) {
        if (!discussionChannelList.contains(channel))
            started.append(channel);
    }
    // Ended seats go first, so the focus is handed on among seats that are still speaking before
    // new ones join.
    for (int channel : qAsConst(ended))
        handleDiscussionChannel(channel, false);
    for (int channel : qAsConst(started))
        handleDiscussionChannel(channel, true);
}

void BoschWSSHandler::handleDiscussionChannel(int channel, bool on)
{
    if (channel < 0 || channel >= channelCount)
        return;
    if (on) {
        // The seat is not recorded here, so a later list counts it as started again once voice
        // tracking is on. Switching off is not held back by this setting.
        if (!getIsEnableVoiceTracking())
            return;
        emit triggerSignalChannel(channel, true);
        // A focused channel with a preset keeps the focus. Without one it yields: with 4 focused
        // and 7 starting, 4 gets state 1 and then 7 gets state 2.
        if (focusedChannel == -1) {
            emit setChannelStateSignal(channel, 2, QVariant());
        } else if (channel != focusedChannel && getPresetByChannel(focusedChannel) == -1) {
            emit setChannelStateSignal(focusedChannel, 1, QVariant());
            emit setChannelStateSignal(channel, 2, QVariant());
        }
        if (!discussionChannelList.contains(channel))
            discussionChannelList.append(channel);
        return;
    }
    emit triggerSignalChannel(channel, false);
    // Removed before the successor is chosen, so the ended seat cannot be picked again.
    discussionChannelList.removeAll(channel);
    if (channel != focusedChannel)
        return;
    emit setChannelStateSignal(channel, 1, QVariant());
    if (discussionChannelList.isEmpty())
        return;
    // The earliest recorded seat is the fallback, and the first one with a preset wins over it.
    // With 2, 6 and 9 listed and presets on 6 and 9, the focus goes to 6.
    int next = discussionChannelList.first();
    for (int candidate : qAsConst(discussionChannelList)) {
        if (getPresetByChannel(candidate) >= 0) {
            next = candidate;
            break;
        }
    }
    emit setChannelStateSignal(next, 2, QVariant());
}
