/*
 * Turns the text lines of a microphone array into channel reports. startMicSignal asks for the
 * name, the name reply starts the poll timer, and the answers to each tick come back through
 * parserMicReplyData and parseLine. A beam reply becomes a channel, reported with state 2 when on
 * and state 1 when off. lastChannel holds the channel last reported on, or -1, and ties one report
 * to the next; isAllMuted decides both what is polled and how beam replies are read.
 */
#include "mic/handlers/ClearoneTcpHandler.h"

#include "foundation/LogText.h"
#include "foundation/Util.h"

#include <QIODevice>
#include <QTimer>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");
const QString kNameQuery = QStringLiteral("NAME\r\n");
const QString kBeamQuery = QStringLiteral("BEAMREPORT\r\n");
const QString kMuteQuery = QStringLiteral("MUTE 1 V\r\n");
const QString kNoBeam = QStringLiteral("BEAMREPORT 000000000000\r\n");

} // namespace

ClearoneTcpHandler::ClearoneTcpHandler(QObject *parent)
    : GetMicObjectHandler(parent)
    , replyFramer(QStringLiteral("\n"), kMaxPartialText, QStringLiteral("parserMicReplyData"),
                  QStringLiteral("ClearoneTcpHandler .. partial text dropped .. length=%1, deviceID=%2"))
{
    brandName = QStringLiteral("Clearone");
    port = 3603;
    pollInterval = 1000;
    pollTimer = new QTimer(this);
    pollTimer->setSingleShot(false);
    pollTimer->setInterval(pollInterval);
    connect(pollTimer, &QTimer::timeout, this, &ClearoneTcpHandler::sendCheckDeviceStatus);
}

ClearoneTcpHandler::~ClearoneTcpHandler()
{
    pollTimer->stop();
}

void ClearoneTcpHandler::setPollInterval(int ms)
{
    // Kept as well as set on the timer, because handleName starts the timer with pollInterval.
    pollInterval = ms;
    pollTimer->setInterval(ms);
}

bool ClearoneTcpHandler::isPolling() const
{
    return pollTimer->isActive();
}

void ClearoneTcpHandler::startMicSignal()
{
    pollCount = 0;
    // The timer is not started here but in handleName, so no beam or mute query goes out before
    // the name is known.
    if (modelName.isEmpty())
        deliverCommand(kNameQuery);
}

void ClearoneTcpHandler::stopMicSignal()
{
    pollCount = 0;
    // With a name still stored, the next startMicSignal would send no query, and polling resumes
    // only on a name reply.
    modelName.clear();
    currentChannel = -1;
    lastChannel = -1;
    replyFramer.clear();
    if (pollTimer->isActive())
        pollTimer->stop();
}

void ClearoneTcpHandler::sendCheckDeviceStatus()
{
    const int n = ++pollCount;
    // During a mute the beam query is left out until handleMute sees the mute end.
    if (isAllMuted) {
        deliverCommand(kMuteQuery);
        return;
    }
    // The count is raised first: ticks 1 and 2 send the beam query alone, tick 3 sends the mute
    // query ahead of it.
    if (n % 3 == 0)
        deliverCommand(kMuteQuery);
    deliverCommand(kBeamQuery);
}

void ClearoneTcpHandler::deliverCommand(const QString &command)
{
    if (command.isEmpty() || !tcpSocket)
        return;
    // Commands queue in order in the socket; nothing waits for them.
    tcpSocket->write(command.toUtf8());
}

void ClearoneTcpHandler::parserMicReplyData()
{
    const QString received = replyData;
    if (keepClearoneCommand)
        Util::writeLog(QStringLiteral("parserMicReplyData"),
                       QStringLiteral("parserMicReplyData .. ClearoneTcpHandler .. response=%1, deviceID=%2")
                           .arg(LogText::cut(received))
                           .arg(deviceID));
    if (consoleLogEnabled)
        emit emitConsoleLog(QStringLiteral("Received mic data = %1").arg(received));

    const QString line = replyFramer.take(received, deviceID);
    if (!line.isEmpty())
        parseLine(line);
}

void ClearoneTcpHandler::parseLine(const QString &line)
{
    // Drops echoed queries. An echoed mute query lacks the final 1 and would read as unmuted; an
    // echoed beam query would read as silence.
    if (line == kLineEnd || line == kMuteQuery || line == kBeamQuery)
        return;
    if (line.contains(QLatin1String("Command timeout")) || line.contains(QLatin1String("Argument error"))
        || line.contains(QLatin1String("Command not recognized")))
        return;
    // The name is tested first, so a name that happens to contain MUTE still reaches handleName.
    if (line.contains(QLatin1String("NAME")))
        handleName(line);
    else if (line.contains(QLatin1String("MUTE")))
        handleMute(line);
    else if (line.contains(QLatin1String("BEAMREPORT")))
        handleBeam(line);
}

void ClearoneTcpHandler::handleName(const QString &line)
{
    QString name = line;
    name.remove(QStringLiteral("NAME "));
    name.remove(kLineEnd);
    if (name.isEmpty())
        return;
    modelName = name;
    emit emitMicModelReady();
    // A repeated name reply must not restart a running poll period.
    if (!pollTimer->isActive())
        pollTimer->start(pollInterval);
}

void ClearoneTcpHandler::handleMute(const QString &line)
{
    const bool muted = line.contains(QLatin1String("MUTE 1 V 1"));
    if (muted == isAllMuted)
        return;
    isAllMuted = muted;
    emit emitMuteAll(muted);
    if (muted) {
        emit emitIsSameChannel(false);
        emit triggerInitChannel();
        // Cleared so that a later silence does not switch the old channel off again.
        currentChannel = -1;
        lastChannel = -1;
    }
}

void ClearoneTcpHandler::handleBeam(const QString &line)
{
    if (isAllMuted) {
        currentChannel = -1;
        handleSilence();
        return;
    }
    currentChannel = convertBeamToChannel(line);
    if (currentChannel < 0) {
        handleSilence();
        return;
    }
    const int channel = currentChannel;
    emit emitIsSameChannel(channel == focusedChannel);
    // The old channel goes off before the new one comes on: a move from 3 to 5 sends 3 with state
    // 1, then 5 with state 2.
    if (lastChannel != channel && lastChannel != -1) {
        emit triggerSignalChannel(lastChannel, false);
        emit setChannelStateSignal(lastChannel, 1, QVariant());
        lastChannel = -1;
    }
    emit triggerSignalChannel(channel, true);
    emit setChannelStateSignal(channel, 2, QVariant());
    lastChannel = channel;
}

void ClearoneTcpHandler::handleSilence()
{
    emit emitIsSameChannel(false);
    if (lastChannel != -1) {
        emit triggerSignalChannel(lastChannel, false);
        emit setChannelStateSignal(lastChannel, 1, QVariant());
    }
    // The engine may have cleared the focus in answer to the reports above.
    const int focused = focusedChannel;
    // With lastChannel 3 and focus 5 both are switched off; with focus 3 the reports above already
    // covered it. lastChannel must keep its value until this test is done.
    if (focused != -1 && (lastChannel == -1 || focused != lastChannel)) {
        emit triggerSignalChannel(focused, false);
        emit setChannelStateSignal(focused, 1, QVariant());
    }
    lastChannel = -1;
}

int ClearoneTcpHandler::convertBeamToChannel(const QString &line) const
{
    if (line.isEmpty() || !line.contains(QLatin1String("BEAMREPORT")) || line == kNoBeam)
        return -1;
    QString bits = line;
    bits.remove(QStringLiteral("BEAMREPORT "));
    bits.remove(kLineEnd);
    if (bits.count(QLatin1Char('1')) != 1)
        return -1;
    // For the bits 000000000100 the 1 is at index 9 of 12, so the channel is 12 - 1 - 9 = 2.
    const int channel = bits.size() - 1 - bits.indexOf(QLatin1Char('1'));
    // Only channels 0..127 exist.
    return channel < kMaxChannels ? channel : -1;
}
