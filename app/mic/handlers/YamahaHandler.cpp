/*
 * Polls a device over a text protocol and turns the meter and mute lines it sends back into
 * channel and mute signals. A timer drives the commands, which depend on the model code; until a
 * product-name answer has set that code, a tick only asks for the name. Received text goes through
 * the framer to the line parser, which stores level, direction or channel in shared fields. A
 * closing channel step then reads those fields and emits the talking or silent report.
 */
#include "mic/handlers/YamahaHandler.h"

#include "foundation/LogText.h"
#include "foundation/Util.h"

#include <QAbstractSocket>
#include <QIODevice>
#include <QTimer>

#include <cmath>

namespace {

const QString kProductAnswer = QStringLiteral("OK devinfo productname ");
const QString kInputLevels = QStringLiteral("NOTIFY mtr RM:InputPort level ");
const QString kOutputLevel = QStringLiteral("NOTIFY mtr RM:OutputPort level ");
const QString kBeamDirection = QStringLiteral("NOTIFY mtr RM:BeamDirection raw ");
const QString kMuteNotice = QStringLiteral("NOTIFY set RM:MicMute/All ");
const QString kMuteAnswer = QStringLiteral("OK get RM:MicMute/All 0 0 ");

// Highest channel a report may name.
constexpr int kLastChannel = 127;

// Meter values arrive as hexadecimal text: "52" gives 82, just enough to count as talking.
// Unreadable text gives 0, which counts as silent.
int hexadecimal(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 16);
    return ok ? value : 0;
}

// The line without the prefix and without any line feed, split at blanks.
QStringList valuesAfter(const QString &line, const QString &prefix)
{
    QString rest = line;
    rest.remove(prefix);
    rest.remove(QLatin1Char('\n'));
    // Empty parts are kept, so the list has at least one entry even when nothing follows the
    // prefix.
    return rest.split(QLatin1Char(' '));
}

} // namespace

YamahaHandler::YamahaHandler(QObject *parent)
    : GetMicObjectHandler(parent)
    , replyFramer(QStringLiteral("\n"), kMaxPartialText, QStringLiteral("parserMicReplyData"),
                  QStringLiteral("parserMicReplyData .. Yamaha .. partial text dropped .. length=%1, deviceID=%2"))
{
    brandName = QStringLiteral("Yamaha");
    port = 49280;
    pollInterval = kCheckIntervalMs;
    pollTimer = new QTimer(this);
    pollTimer->setSingleShot(false);
    pollTimer->setInterval(pollInterval);
    connect(pollTimer, &QTimer::timeout, this, &YamahaHandler::sendCheckYamaha);
}

YamahaHandler::~YamahaHandler()
{
    pollTimer->stop();
    disconnect(pollTimer, &QTimer::timeout, this, &YamahaHandler::sendCheckYamaha);
}

bool YamahaHandler::isChecking() const
{
    return pollTimer->isActive();
}

void YamahaHandler::setCheckInterval(int ms)
{
    pollInterval = ms;
    pollTimer->setInterval(ms);
}

void YamahaHandler::startMicSignal()
{
    // Code -1 makes the first command the product-name question, even after an earlier run had
    // found the model.
    yamahaModel = -1;
    pollTimer->start(pollInterval);
    // The timer first fires after a full interval, so the first question is sent by hand.
    sendCheckYamaha();
}

void YamahaHandler::stopMicSignal()
{
    yamahaModel = -1;
    level = -1;
    azimuth = -1.0f;
    // Drops a half-received line, which would otherwise be joined to the first text after the next
    // start.
    replyFramer.clear();
    pollTimer->stop();
}

void YamahaHandler::write(const QString &command)
{
    if (!tcpSocket)
        return;
    tcpSocket->write(command.toLocal8Bit() + "\r\n");
}

// Model codes: -1 not yet known, 0 RM-CG, 1 RM-CR, 2 RM-TT, 3 any other product. Repeating the
// commands on each tick also means that a question lost for want of a socket is asked again.
void YamahaHandler::sendCheckYamaha()
{
    switch (yamahaModel) {
    case -1:
        write(productNameCommand);
        break;
    case 1:
        write(inputMeterCommand);
        write(muteQueryCommand);
        break;
    case 2:
        write(outputMeterCommand);
        write(muteQueryCommand);
        break;
    case 0:
    case 3:
        write(outputMeterCommand);
        write(beamMeterCommand);
        write(muteQueryCommand);
        break;
    default:
        break;
    }
    // Hands the queued bytes to the system without waiting.
    if (auto *socket = qobject_cast<QAbstractSocket *>(tcpSocket))
        socket->flush();
}

void YamahaHandler::parserMicReplyData()
{
    // The result is empty while no complete line is available, and then nothing is parsed or
    // reported.
    const QString line = replyFramer.take(replyData, deviceID);
    if (!line.isEmpty())
        parseLine(line);
}

void YamahaHandler::parseLine(const QString &line)
{
    if (line == QLatin1String("\n"))
        return;
    if (keepYamahaCommand)
        Util::writeLog(QStringLiteral("parserMicReplyData"),
                       QStringLiteral("parserMicReplyData .. Yamaha .. response=%1, deviceID=%2").arg(LogText::cut(line)).arg(deviceID));
    if (consoleLogEnabled)
        emit emitConsoleLog(QStringLiteral("Received mic data = %1").arg(line));

    if (line.contains(kProductAnswer)) {
        productName(line);
        // Leaves before the channel step, because this line carries no level or direction.
        return;
    }
    if (line.contains(kInputLevels))
        inputLevels(line);
    else if (line.contains(kOutputLevel))
        outputLevel(line);
    else if (line.contains(kBeamDirection))
        beamDirection(line);
    else if (line.contains(kMuteNotice))
        applyMute(line.contains(QLatin1String("ON")));
    else if (line.contains(kMuteAnswer)) {
        // Only a value of exactly 1 means muted; 0, other numbers and unreadable text all mean not
        // muted.
        QString rest = line;
        rest.remove(kMuteAnswer);
        rest.remove(QLatin1Char('\n'));
        bool ok = false;
        const int value = rest.toInt(&ok, 10);
        applyMute(ok && value == 1);
    }
    // Mute lines and unrecognised lines come here too, so they repeat a report from the stored
    // level and channel.
    channelStep();
}

void YamahaHandler::productName(const QString &line)
{
    QString product = line;
    product.remove(kProductAnswer);
    product.remove(QLatin1Char('\n'));
    if (product.contains(QLatin1String("RM-CR")))
        yamahaModel = 1;
    else if (product.contains(QLatin1String("RM-CG")))
        yamahaModel = 0;
    else if (product.contains(QLatin1String("RM-TT")))
        yamahaModel = 2;
    else
        yamahaModel = 3;
    // A model name that is already set is kept; only the model code follows each new answer.
    if (modelName.isEmpty()) {
        product.remove(QLatin1Char('"'));
        modelName = product;
    }
    emit emitMicModelReady();
    // The model code is known now, so the meters are started at once instead of at the next tick.
    sendCheckYamaha();
}

// Finds the loudest input. For "10 52 52" on a model other than RM-CR the levels are 16, 82 and
// 82, and channel 2 wins, because a later equal level does not replace an earlier one. With too
// few values for an RM-CR, level and channel both stay -1, which is reported as silent.
void YamahaHandler::inputLevels(const QString &line)
{
    reportKind = 2;
    azimuth = -1.0f;
    const QStringList values = valuesAfter(line, kInputLevels);
    // RM-CR: the eleventh value is channel 1; others: the first value is.
    const int first = yamahaModel == 1 ? 10 : 0;
    // Maps index 10 to channel 1 for the RM-CR (10 - 9) and index 0 to channel 1 for the others (0
    // + 1).
    const int channelOffset = yamahaModel == 1 ? -9 : 1;
    level = -1;
    currentChannel = -1;
    for (int p = first; p < values.size(); ++p) {
        const int channel = p + channelOffset;
        if (channel > kLastChannel)
            break;
        const int value = hexadecimal(values.at(p));
        if (currentChannel == -1 || value > level) {
            level = value;
            currentChannel = channel;
        }
    }
}

void YamahaHandler::outputLevel(const QString &line)
{
    // Kind 1 holds back the channel step, since this level names no channel; a beam line sets kind
    // 2, and level and direction are then reported together.
    reportKind = 1;
    const QStringList values = valuesAfter(line, kOutputLevel);
    if (values.isEmpty())
        return;
    level = hexadecimal(values.first());
    // The RM-TT is sent no beam command, so its output level is reported directly, as channel 0.
    if (yamahaModel == 2) {
        azimuth = -1.0f;
        reportKind = 2;
        currentChannel = 0;
    }
}

void YamahaHandler::beamDirection(const QString &line)
{
    reportKind = 2;
    const QStringList values = valuesAfter(line, kBeamDirection);
    // The value is half the angle: "2D" is 45 and gives 90 degrees. With fewer than two values the
    // previous direction stays.
    if (values.size() >= 2)
        azimuth = static_cast<float>(2.0 * hexadecimal(values.first()));
}

void YamahaHandler::applyMute(bool muted)
{
    // The device is asked for its mute state on every tick, so only a change is passed on.
    if (muted == isAllMuted)
        return;
    isAllMuted = muted;
    emit emitMuteAll(muted);
}

void YamahaHandler::channelStep()
{
    if (reportKind != 2)
        return;
    // An azimuth of -1 means no direction is known, and the channel set by the level line stands.
    if (azimuth != -1.0f)
        currentChannel = convertAzimuthToChannel(azimuth);

    // Silence clears both the previous and the current channel. Either may be -1, so receivers
    // must cope with that number.
    if (level < kTalkingLevel) {
        emit emitIsSameChannel(false);
        emit triggerSignalChannel(currentChannel, false);
        emit setChannelStateSignal(lastChannel, 1);
        emit setChannelStateSignal(currentChannel, 1);
        emit triggerInitChannel();
        lastChannel = -1;
        return;
    }

    // Only channels 0..127 may be reported as talking.
    if (currentChannel < 0 || currentChannel > kLastChannel) {
        Util::writeLog(QStringLiteral("parserMicReplyData"),
                       QStringLiteral("parserMicReplyData .. Yamaha .. talking report dropped .. channel=%1, deviceID=%2")
                           .arg(currentChannel)
                           .arg(deviceID),
                       false, TraceHub::MINOR_WARNING);
        return;
    }
    emit emitIsSameChannel(currentChannel == focusedChannel);
    emit triggerSignalChannel(lastChannel, false);
    emit setChannelStateSignal(lastChannel, 1);
    emit triggerInitChannel();
    if (getIsEnableVoiceTracking()) {
        emit triggerSignalChannel(currentChannel, true);
        emit setChannelStateSignal(currentChannel, 2);
        lastChannel = currentChannel;
    }
    // With voice tracking on, both channels are equal by now. This runs only when tracking is off
    // and a channel from earlier tracking is still remembered.
    if (lastChannel != currentChannel && lastChannel != -1) {
        emit emitIsSameChannel(false);
        emit triggerSignalChannel(currentChannel, false);
        emit setChannelStateSignal(lastChannel, 1);
    }
}

// Divides the circle into equal sectors numbered from 0, with 0 degrees in the middle of a sector,
// and turns it by half a circle. With 4 channels, azimuth 0 gives 0 + 45 + 180 = 225, and 225 / 90
// rounds down to channel 2; azimuth 200 gives 425, wrapped to 65, so channel 0.
int YamahaHandler::convertAzimuthToChannel(float value)
{
    const int n = channelCount;
    if (n > 0) {
        const float width = 360.0f / static_cast<float>(n);
        float b = value + width / 2.0f;
        if (b > 360.0f)
            b -= 360.0f;
        b = b + 180.0f;
        if (b > 360.0f)
            b -= 360.0f;
        const float c = std::floor(b / width);
        // A sum of exactly 360 is not wrapped and yields n, so it falls through to the log line
        // and channel 0. So does a channel count of 0.
        if (c >= 0.0f && c < static_cast<float>(n))
            return static_cast<int>(c);
    }
    Util::writeLog(QStringLiteral("convertAzimuthToChannel"),
                   QStringLiteral("convertAzimuthToChannel .. Yamaha .. targetChannel=%1, channelNum=%2, azimuth=%3")
                       .arg(0)
                       .arg(n)
                       .arg(QString::number(static_cast<double>(value), 'g', 6)));
    return 0;
}
