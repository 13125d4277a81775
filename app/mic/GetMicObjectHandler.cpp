/*
 * Keeps the connection state that the protocol handlers share: most setters only store a value in
 * a protected field, without checking it or sending anything. A few members do more: a changed
 * brand clears the model, a new poll period reaches an existing timer, and channel entries are
 * parsed into preset indexes. Received text is only parked here until the derived
 * parserMicReplyData() runs. The hooks for starting, stopping and querying do nothing unless a
 * handler overrides them.
 */
#include "mic/GetMicObjectHandler.h"

#include "mic/MicLivenessWatch.h"

#include <QTimer>

GetMicObjectHandler::GetMicObjectHandler(QObject *parent)
    : QObject(parent)
{
}

GetMicObjectHandler::~GetMicObjectHandler() = default;

void GetMicObjectHandler::triggerToParserMicReplyData(QString text)
{
    // Replaces the previous text instead of appending, so each text has to be parsed before the
    // next one is stored.
    replyData = text;
}

void GetMicObjectHandler::setMicIP(QString ip)
{
    micIP = ip;
}

QString GetMicObjectHandler::getMicIP() const
{
    return micIP;
}

void GetMicObjectHandler::setMicAccount(QString user, QString password)
{
    micUsername = user;
    micPassword = password;
}

void GetMicObjectHandler::setChList(QList<QString> list)
{
    chList = list;
}

QList<QString> GetMicObjectHandler::getChList() const
{
    return chList;
}

void GetMicObjectHandler::setBrandName(QString brand)
{
    // Set the brand before the model: a model stored first is lost when the brand then changes.
    // Setting the same brand again keeps the model.
    if (brand != brandName)
        modelName = QLatin1String("");
    brandName = brand;
}

QString GetMicObjectHandler::getBrandName() const
{
    return brandName;
}

void GetMicObjectHandler::setModelName(QString model)
{
    modelName = model;
}

QString GetMicObjectHandler::getModelName() const
{
    return modelName;
}

QString GetMicObjectHandler::getMicData() const
{
    return brandName + QLatin1Char(' ') + modelName;
}

void GetMicObjectHandler::setTriggerPresetTime(int ms)
{
    triggerPresetTime = ms;
}

void GetMicObjectHandler::setChannelCount(int count)
{
    channelCount = count;
}

int GetMicObjectHandler::getChannelCount() const
{
    return channelCount;
}

void GetMicObjectHandler::setConsoleLogEnabled(bool enabled)
{
    consoleLogEnabled = enabled;
}

bool GetMicObjectHandler::getIsEnableVoiceTracking() const
{
    return !isAllMuted;
}

// Stored presets count from 1 and the result from 0: an entry whose part before "#" is "3" gives
// 2. "0", an empty entry and text that is no number all give -1.
int GetMicObjectHandler::getPresetByChannel(int channel) const
{
    if (channel < 0 || channel >= chList.size())
        return -1;
    // Keeping empty parts guarantees at least one element, so first() is valid even for an empty
    // entry.
    const QStringList parts = chList.at(channel).split(QLatin1Char('#'), Qt::KeepEmptyParts,
                                                       Qt::CaseSensitive);
    bool ok = false;
    const int value = parts.first().toInt(&ok, 10);
    return ok ? value - 1 : -1;
}

void GetMicObjectHandler::setTcpSocket(QIODevice *socket)
{
    // Only the pointer is replaced; the previous transport is neither closed nor deleted here. The
    // other transport setters work the same way.
    tcpSocket = socket;
}

void GetMicObjectHandler::setUdpSocket(QUdpSocket *socket)
{
    udpSocket = socket;
}

void GetMicObjectHandler::setTelnetSocket(QTelnet *socket)
{
    telnetSocket = socket;
}

void GetMicObjectHandler::setSshSocket(QSshSocket *socket)
{
    sshSocket = socket;
}

void GetMicObjectHandler::setWebSocket(QWebSocket *socket)
{
    webSocket = socket;
}

void GetMicObjectHandler::noteAnswer()
{
    // The stamp comes from the MicLivenessWatch clock, so an age must be computed against that
    // same clock.
    lastAnswer = MicLivenessWatch::nowMs();
}

int GetMicObjectHandler::answerPeriodMs() const
{
    // A timer that was never created counts as not polling, just like a stopped one.
    return pollTimer && pollTimer->isActive() ? pollInterval : 0;
}

void GetMicObjectHandler::setPollPeriodMs(int ms)
{
    // Stored even without a timer, since answerPeriodMs() reports this field and not the timer's
    // own interval.
    pollInterval = ms;
    if (pollTimer)
        pollTimer->setInterval(ms);
}

void GetMicObjectHandler::setEndpointPort(int value)
{
    endpointPort = value;
}

int GetMicObjectHandler::getEndpointPort() const
{
    // Any value from 0 up counts as set by the engine; a negative one falls back to the handler's
    // own port.
    return endpointPort >= 0 ? endpointPort : port;
}

void GetMicObjectHandler::setDeviceId(int id)
{
    deviceID = id;
}

void GetMicObjectHandler::setFocusedChannel(int channel)
{
    focusedChannel = channel;
}

void GetMicObjectHandler::setAllMuted(bool muted)
{
    isAllMuted = muted;
}

void GetMicObjectHandler::setSentUserName(QString user)
{
    sentUserName = user;
}

void GetMicObjectHandler::setSentPassword(QString password)
{
    sentPassword = password;
}

// Nine bools in a row: the compiler cannot notice a swapped pair, so callers such as
// MicCommandLogSettings::applyTo() must keep exactly this order.
void GetMicObjectHandler::setKeepCommandSwitches(bool shure, bool sennheiser, bool sennheiserTccm,
                                                 bool yamaha, bool clearone, bool nureva,
                                                 bool audioTechnica, bool biamp, bool bosch)
{
    keepShureCommand = shure;
    keepSennheiserCommand = sennheiser;
    keepSennheiserTCCMCommand = sennheiserTccm;
    keepYamahaCommand = yamaha;
    keepClearoneCommand = clearone;
    keepNurevaCommand = nureva;
    keepAudioTechnicaCommand = audioTechnica;
    keepBiampCommand = biamp;
    keepBoschCommand = bosch;
}

void GetMicObjectHandler::startMicSignal()
{
}

void GetMicObjectHandler::stopMicSignal()
{
}

void GetMicObjectHandler::queryAudioLocation()
{
}

void GetMicObjectHandler::setTalkerPositionOnly(bool)
{
}

void GetMicObjectHandler::setChannelPickup(int pickup)
{
    // The base version only records the value; a handler that must act on a change has to override
    // this slot.
    channelPickup = pickup;
}

void GetMicObjectHandler::setCurrentMode(int mode)
{
    currentMode = mode;
}

void GetMicObjectHandler::setChannelIntensityThreshold(int threshold)
{
    channelIntensityThreshold = threshold;
}
