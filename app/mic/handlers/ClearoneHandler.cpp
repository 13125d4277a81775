/*
 * Runs a telnet text session and turns beam reports into channel signals. A repeating timer sends
 * the report request, while parserMicReplyData() sorts incoming text by key words into log-in
 * prompts, model, labels and reports. An accepted log-in asks for the model, the model reply
 * starts the label queries for the units, and a complete set of labels starts polling.
 * sentUserName and sentPassword double as the log-in progress, and isClearoneReady marks that a
 * beam report has been handled.
 */
#include "mic/handlers/ClearoneHandler.h"

#include "foundation/ConfiguredSecrets.h"
#include "foundation/LogText.h"
#include "foundation/Util.h"
#include "mic/QTelnet.h"
#include "mic/handlers/ClearoneAccountText.h"

#include <QTimer>

#include <algorithm>

namespace {

const QString kDefaultUserName = QStringLiteral("clearone");

} // namespace

ClearoneHandler::ClearoneHandler(QObject *parent)
    : GetMicObjectHandler(parent)
{
    brandName = QStringLiteral("Clearone");
    port = 23;
    pollInterval = handlerTimes.pollMs;
    pollTimer = new QTimer(this);
    pollTimer->setSingleShot(false);
    pollTimer->setInterval(pollInterval);
    connect(pollTimer, &QTimer::timeout, this, &ClearoneHandler::sendCheckClearone);
}

ClearoneHandler::~ClearoneHandler()
{
    pollTimer->stop();
    for (QPointer<QTimer> &timer : unitTimers) {
        if (timer)
            timer->stop();
        timer.clear();
    }
    bnnItems.clear();
    isClearoneReady = false;
    sentUserName.clear();
    sentPassword.clear();
    stackDiscoverySeen = false;
}

void ClearoneHandler::setTimes(const Times &times)
{
    handlerTimes = times;
    // On a running timer, setInterval() restarts the period with the new length. The other times
    // are read when their timers are next armed.
    pollInterval = times.pollMs;
    pollTimer->setInterval(pollInterval);
}

bool ClearoneHandler::isPolling() const
{
    return pollTimer->isActive();
}

void ClearoneHandler::startMicSignal()
{
    Util::writeLog(QStringLiteral("startMicSignal"), QStringLiteral("ClearoneHandler .. startMicSignal"));
    // Calling this while polling is allowed: the period starts over and one request goes out at
    // once. handleUnitLabels() relies on that to send several requests in a row.
    pollTimer->stop();
    pollTimer->start(pollInterval);
    sendCheckClearone();
}

void ClearoneHandler::stopMicSignal()
{
    pollTimer->stop();
    // Forgetting the sent account makes the next user name prompt count as a first one instead of
    // a refusal. modelName and bnnItems are kept.
    isClearoneReady = false;
    sentUserName.clear();
    sentPassword.clear();
}

void ClearoneHandler::sendCheckClearone()
{
    sendCommand(requestBeamReportCmd);
}

void ClearoneHandler::sendCommand(const QString &text)
{
    if (!telnetSocket)
        return;
    QByteArray bytes = text.toLocal8Bit();
    // Anything from the first NUL onwards is not sent.
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    telnetSocket->sendData(bytes);
}

QString ClearoneHandler::effectiveUserName() const
{
    return micUsername.isEmpty() ? kDefaultUserName : micUsername;
}

QString ClearoneHandler::effectivePassword() const
{
    // The password falls back on its own, so a configured user name with an empty password is
    // paired with the default password.
    return micPassword.isEmpty() ? ConfiguredSecrets::defaultClearOnePassword() : micPassword;
}

QString ClearoneHandler::maskedText(const QString &text) const
{
    // The sent texts are included because the configured account may have changed since it went
    // out, while the device can still echo the old one.
    return ClearoneAccountText::masked(text, {micUsername, micPassword, sentUserName, sentPassword,
                                              effectiveUserName(), effectivePassword()});
}

void ClearoneHandler::parserMicReplyData()
{
    const QString text = replyData;
    if (keepClearoneCommand)
        Util::writeLog(QStringLiteral("parserMicReplyData"),
                       QStringLiteral("parserMicReplyData .. Clearone .. socketData=%1, username=%2, password=%3, deviceID=%4")
                           .arg(LogText::cut(maskedText(text)), ClearoneAccountText::mask(), ClearoneAccountText::mask())
                           .arg(deviceID));
    if (consoleLogEnabled)
        emit emitConsoleLog(QStringLiteral("Received mic data = %1").arg(maskedText(text)));

    // The first match wins, so text holding both prompts is answered with the user name. An empty
    // reply counts as acceptance only after both account texts went out; at other times it is
    // ignored.
    if (text.contains(QLatin1String("Username"))) {
        handleUserNamePrompt();
    } else if (text.contains(QLatin1String("Password"))) {
        handlePasswordPrompt();
    } else if (text.isEmpty() && !sentUserName.isEmpty() && !sentPassword.isEmpty()) {
        handleAccountAccepted();
    } else if (text.contains(QLatin1String("UNIT MODEL"))) {
        handleUnitModel(text);
    } else if (text.contains(QLatin1String("LEVEL LABEL"))) {
        handleUnitLabels(text);
    } else if (text.contains(QLatin1String("BEAMREPORT"))) {
        handleBeamReport(text);
    } else if (text.contains(QLatin1String("STACK DISCOVERY ID"))) {
        // Only changes the timing of a refusal: handleUserNamePrompt() then reports it after a
        // delay.
        stackDiscoverySeen = true;
    }
}

void ClearoneHandler::handleUserNamePrompt()
{
    if (!sentUserName.isEmpty()) {
        // Asked again after a user name went out: the log-in failed.
        if (stackDiscoverySeen) {
            // With the handler as context object, the delayed report is dropped if the handler is
            // destroyed first.
            QTimer::singleShot(handlerTimes.stackDiscoveryAccountNgMs, this, [this]() {
                emit emitMicAccountNg();
                stackDiscoverySeen = false;
            });
        } else {
            emit emitMicAccountNg();
        }
        // sentUserName stays set, so the account is not sent again until stopMicSignal() or an
        // accepted log-in clears it.
        return;
    }
    const QString name = effectiveUserName();
    sendMicAccount(0, name);
    sentUserName = name;
    // Labels of an earlier session would otherwise block new ones, since listed units are skipped.
    bnnItems.clear();
}

void ClearoneHandler::handlePasswordPrompt()
{
    // No refusal is detected here; a rejected password shows up as another user name prompt.
    const QString password = effectivePassword();
    sendMicAccount(1, password);
    sentPassword = password;
}

void ClearoneHandler::handleAccountAccepted()
{
    Util::writeLog(QStringLiteral("parserMicReplyData"),
                   QStringLiteral("clearone mic account is ok with %1:%2 .. deviceId=%3")
                       .arg(ClearoneAccountText::mask(), ClearoneAccountText::mask())
                       .arg(deviceID));
    // Left in place, these would turn each later empty reply into another acceptance and the next
    // user name prompt into a refusal.
    sentUserName.clear();
    sentPassword.clear();
    sendCommand(requestDspModelNameCmd);
    Util::writeLog(QStringLiteral("parserMicReplyData"),
                   QStringLiteral("send requestDspModelNameCmd=%1").arg(requestDspModelNameCmd));
}

void ClearoneHandler::handleUnitModel(const QString &text)
{
    if (modelName.isEmpty()) {
        // "UNIT MODEL X" splits into an empty piece and "X", which becomes the name. If the blank
        // after the marker is missing there is one piece, and "NULL" keeps the name non-empty so
        // the model is reported only once.
        const QStringList pieces = text.split(QStringLiteral("UNIT MODEL "), Qt::KeepEmptyParts);
        modelName = pieces.size() > 1 ? pieces.at(1) : QStringLiteral("NULL");
        emit emitMicModelReady();
    }
    // Runs for a repeated model reply too, which refreshes the labels.
    startUnitQueries();
}

void ClearoneHandler::startUnitQueries()
{
    // An earlier batch keeps running; its timers stay children of the handler.
    for (int slot = 0; slot < kUnitCount; ++slot) {
        auto *timer = new QTimer(this);
        timer->setSingleShot(true);
        // The slot tracks the newest timer only; an older one is still reached through the pointer
        // its lambda captured.
        unitTimers[slot] = timer;
        connect(timer, &QTimer::timeout, this, [this, slot, timer]() { queryUnit(slot, timer); });
        // Spreads the queries out: slot 0 fires without delay, slot 3 after three spacings.
        timer->start(slot * handlerTimes.unitQuerySpacingMs);
    }
}

void ClearoneHandler::queryUnit(int slot, QTimer *timer)
{
    const QString unitId = QString::number(kFirstUnitId + slot);
    // handleUnitLabels() skips listed units, so the old entry must go before a fresh label can be
    // taken in.
    removeBnnItem(unitId);
    sendCommand(QStringLiteral("EP BMA360 %1 LEVEL LABEL\n").arg(unitId));
    // A later batch may already have put its own timer in this slot, and that one must stay
    // tracked.
    if (unitTimers[slot] == timer)
        unitTimers[slot].clear();
    // This runs inside the timer's own timeout signal, so deletion has to wait for the event loop.
    timer->deleteLater();
}

void ClearoneHandler::handleUnitLabels(const QString &text)
{
    const QStringList pieces = text.split(QStringLiteral("EP BMA360 "), Qt::KeepEmptyParts);
    // Piece 0 is whatever precedes the first marker. From "EP BMA360 5 LEVEL LABEL Front" piece 1
    // gives the fields 5, LEVEL, LABEL and Front, so the id is field 0 and the label field 3. A
    // label containing blanks keeps its first word only.
    for (int i = 1; i < pieces.size(); ++i) {
        const QStringList fields = pieces.at(i).split(QLatin1Char(' '), Qt::KeepEmptyParts);
        if (fields.size() < 4)
            continue;
        const QString unitId = fields.at(0);
        if (getBnnList().contains(unitId))
            continue;
        // Ids come from received text, so the cap bounds the list; the flag limits the warning to
        // one for each handler.
        if (bnnItems.size() >= kMaxBnnItems) {
            if (!loggedBnnOverflow) {
                loggedBnnOverflow = true;
                Util::writeLog(QStringLiteral("parserMicReplyData"),
                               QStringLiteral("ClearoneHandler .. too many units, further level labels dropped .. deviceID=%1")
                                   .arg(deviceID),
                               false, TraceHub::MINOR_WARNING);
            }
            continue;
        }
        bnnItems.append(BnnItem{unitId, fields.at(3)});
        // Testing for equality acts at the moment the list reaches the full count, not for units
        // added beyond it.
        if (bnnItems.size() != kUnitCount)
            continue;
        // All ten units are listed: one beam report command per labelled unit.
        const QList<BnnItem> items = bnnItems;
        for (const BnnItem &item : items) {
            // Once a beam report has arrived, polling is known to work and further starts are
            // unnecessary.
            if (isClearoneReady)
                break;
            if (!item.label.isEmpty())
                startMicSignal();
        }
    }
}

void ClearoneHandler::handleBeamReport(const QString &text)
{
    const QStringList fields = text.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    if (fields.size() < 7)
        return;
    QString bits;
    // Bit groups sit in fields 6, 9, 12 and so on, and only those of exactly 12 characters count.
    // Each is reversed so that its last character becomes its lowest channel: a field 6 of
    // 000000000001 gives 100000000000, which is channel 0 on.
    for (int i = 6; i < fields.size(); i += 3) {
        if (fields.at(i).size() == 12)
            bits += reverseString(fields.at(i));
    }
    if (keepClearoneCommand)
        Util::writeLog(QStringLiteral("parserMicReplyData"),
                       QStringLiteral("Clearone .. allChannelString=%1, focusOnChannel=%2")
                           .arg(bits)
                           .arg(focusedChannel));
    // Raised for the first usable report, and again only after stopMicSignal() has reset the flag.
    if (!isClearoneReady) {
        emit emitClearoneReady();
        isClearoneReady = true;
    }
    handleAllChannelString(bits);
}

void ClearoneHandler::sendMicAccount(int micAccountType, QString text)
{
    Util::writeLog(QStringLiteral("sendMicAccount"),
                   QStringLiteral("sendMicAccount .. micAccountType=%1, deviceID=%2")
                       .arg(micAccountType)
                       .arg(deviceID));
    // The line break is added after cleaning, so it is the only one on the line. The account type
    // merely selects the log text.
    sendCommand(ClearoneAccountText::lineSafe(text) + QLatin1Char('\n'));
    if (micAccountType == 0)
        Util::writeLog(QStringLiteral("sendMicAccount"),
                       QStringLiteral("write username to clearone microphone .. %1")
                           .arg(ClearoneAccountText::mask()));
    else
        Util::writeLog(QStringLiteral("sendMicAccount"),
                       QStringLiteral("write password to clearone microphone .. %1")
                           .arg(ClearoneAccountText::mask()));
}

QStringList ClearoneHandler::getBnnList() const
{
    QStringList list;
    list.reserve(bnnItems.size());
    for (const BnnItem &item : bnnItems)
        list.append(item.unitId);
    return list;
}

void ClearoneHandler::removeBnnItem(QString unitId)
{
    // Stopping at the first match is enough, because handleUnitLabels() does not list an id twice.
    for (int i = 0; i < bnnItems.size(); ++i) {
        if (bnnItems.at(i).unitId == unitId) {
            bnnItems.removeAt(i);
            return;
        }
    }
}

QString ClearoneHandler::reverseString(QString text) const
{
    std::reverse(text.begin(), text.end());
    return text;
}

void ClearoneHandler::reportChannel(int channel, bool on)
{
    emit setChannelStateSignal(channel, on ? 2 : 1, QVariant());
    emit triggerSignalChannel(channel, on);
}

void ClearoneHandler::handleAllChannelString(QString bits)
{
    // Only channels 0..127 exist; further bits name no channel.
    if (bits.size() > kMaxChannels)
        bits.truncate(kMaxChannels);
    const int length = bits.size();
    // Kept as a copy so that all branches below judge the same channel, even if a signal changes
    // focusedChannel.
    const int focused = focusedChannel;
    int presetChannel = -1;
    // Finds the lowest channel with a preset, whether or not it is speaking.
    for (int channel = 0; channel < length; ++channel) {
        if (getPresetByChannel(channel) >= 0) {
            presetChannel = channel;
            break;
        }
    }

    if (focused == -1) {
        emit emitIsSameChannel(false);
    } else if (presetChannel != -1 && getPresetByChannel(focused) < 0) {
        emit emitIsSameChannel(false);
        reportChannel(focused, false);
    } else if (focused >= 0 && focused < length && bits.at(focused) == QLatin1Char('1')) {
        if (getIsEnableVoiceTracking()) {
            emit emitIsSameChannel(true);
            reportChannel(focused, true);
        }
    } else {
        // Reached when the focused channel is silent or lies beyond the received bits; an empty
        // string therefore switches it off.
        emit emitIsSameChannel(false);
        reportChannel(focused, false);
    }

    // The preset channel is reported ahead of the remaining ones.
    if (presetChannel != -1)
        handleEmitSignals(bits, presetChannel);

    for (int channel = 0; channel < length; ++channel) {
        // The focus may change while the engine handles the reports above.
        if (channel == presetChannel || channel == focusedChannel)
            continue;
        handleEmitSignals(bits, channel);
    }
}

void ClearoneHandler::handleEmitSignals(QString bits, int channel)
{
    if (channel < 0 || channel >= bits.size() || channel >= kMaxChannels)
        return;
    if (bits.at(channel) == QLatin1Char('1')) {
        // Voice tracking holds back only the on report; a silent channel is reported off
        // regardless.
        if (getIsEnableVoiceTracking())
            reportChannel(channel, true);
    } else {
        reportChannel(channel, false);
    }
}
