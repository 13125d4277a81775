// Options the main window sets, getters it reads, and the relays that turn a
// handler's report into a signal stamped with the group's id.

#include "mic/SocketTcpConnect.h"

#include "mic/GetMicObjectHandler.h"
#include "mic/VoiceTrackingRules.h"
#include "foundation/Util.h"

#include <QDebug>
#include <QMetaObject>
#include <QTimer>

#if __has_include("mic/handlers/BiampHandler.h")
#include "mic/handlers/BiampHandler.h"
#define CAMVOX_HAS_BIAMP_HANDLER 1
#endif
#if __has_include("mic/handlers/NurevaHandler.h")
#include "mic/handlers/NurevaHandler.h"
#define CAMVOX_HAS_NUREVA_HANDLER 1
#endif

void SocketTcpConnect::setCurrentMode(int mode)
{
    rules->setCurrentMode(mode);
    if (currentHandler)
        currentHandler->setCurrentMode(mode);
}

void SocketTcpConnect::setChannelPickup(int pickup, bool resetFocus)
{
    channelPickup = pickup;
    if (!currentHandler)
        return;
    if (micBrandInfo.isBiamp()) {
        currentHandler->setChannelPickup(pickup);
        initFocusState();
        return;
    }
    if (resetFocus)
        initFocusState();
    currentHandler->setChannelPickup(pickup);
}

void SocketTcpConnect::setTalkerPositionOnly(bool enabled)
{
    talkerPositionOnly = enabled;
    if (currentHandler)
        currentHandler->setTalkerPositionOnly(enabled);
}

void SocketTcpConnect::setChannelIntensityThreshold(int threshold)
{
    channelIntensityThreshold = threshold;
    if (currentHandler)
        currentHandler->setChannelIntensityThreshold(threshold);
}

void SocketTcpConnect::setConsoleLogEnabled(bool enabled)
{
    rules->setConsoleLogEnabled(enabled);
    if (currentHandler)
        currentHandler->setConsoleLogEnabled(enabled);
}

void SocketTcpConnect::setMicAccountData(QString user, QString password)
{
    micUsername = user;
    micPassword = password;
}

void SocketTcpConnect::queryAudioLocation()
{
    if (!micBrandInfo.isShure() || !currentHandler)
        return;
    initFocusState();
    currentHandler->queryAudioLocation();
}

void SocketTcpConnect::reconfigChannelUi()
{
    rules->reconfigChannelUi();
}

namespace {

enum class CoverageCall { On, Off, Done };

// The Nureva handler's coverage operations. Another handler class (a test's)
// offers them as invokable methods of the same names.
void forwardToNureva(GetMicObjectHandler *handler, CoverageCall call, int channel)
{
#ifdef CAMVOX_HAS_NUREVA_HANDLER
    if (auto *nureva = qobject_cast<NurevaHandler *>(handler)) {
        switch (call) {
        case CoverageCall::On: nureva->micChannelOn(channel); break;
        case CoverageCall::Off: nureva->micChannelOff(channel); break;
        case CoverageCall::Done: nureva->voiceTrackingDone(channel); break;
        }
        return;
    }
#endif
    const char *method = call == CoverageCall::On    ? "micChannelOn"
                         : call == CoverageCall::Off ? "micChannelOff"
                                                     : "voiceTrackingDone";
    if (!QMetaObject::invokeMethod(handler, method, Qt::DirectConnection, Q_ARG(int, channel)))
        qDebug() << "SocketTcpConnect: the Nureva handler offers no" << method;
}

} // namespace

void SocketTcpConnect::micChannelOn(int channel)
{
    if (currentHandler && micBrandInfo.isNureva())
        forwardToNureva(currentHandler, CoverageCall::On, channel);
}

void SocketTcpConnect::micChannelOff(int channel)
{
    if (currentHandler && micBrandInfo.isNureva())
        forwardToNureva(currentHandler, CoverageCall::Off, channel);
}

void SocketTcpConnect::voiceTrackingDone(int channel)
{
    if (currentHandler && micBrandInfo.isNureva())
        forwardToNureva(currentHandler, CoverageCall::Done, channel);
}

int SocketTcpConnect::getDeviceId() const
{
    return deviceID;
}

int SocketTcpConnect::getSocketStatus() const
{
    return static_cast<int>(socketStatus);
}

bool SocketTcpConnect::getIsChannelFocused() const
{
    return rules->isChannelFocused();
}

bool SocketTcpConnect::getIsMuteAll() const
{
    return rules->isMuteAll();
}

bool SocketTcpConnect::getIsMuteChannelPage(QMap<int, bool> &map, bool &flag)
{
    if (rules->isMuteAll() || !micBrandInfo.isBiamp() || !currentHandler)
        return false;
#ifdef CAMVOX_HAS_BIAMP_HANDLER
    if (auto *biamp = qobject_cast<BiampHandler *>(currentHandler)) {
        biamp->getChannelMuteMap(map, flag);
        return true;
    }
#endif
    // Another handler class (a test's) offers the operation as an invokable
    // method of the same name; without it the group has no mute pages.
    if (currentHandler != handlerFor(micBrandInfo))
        return false;
    return QMetaObject::invokeMethod(currentHandler, "getChannelMuteMap", Qt::DirectConnection,
                                     QArgument<QMap<int, bool> &>("QMap<int,bool>&", map),
                                     QArgument<bool &>("bool&", flag));
}

bool SocketTcpConnect::isBosch() const
{
    return micBrandInfo.isBoschHttp();
}

QString SocketTcpConnect::getMicUsername() const
{
    return micUsername;
}

QString SocketTcpConnect::getMicPassword() const
{
    return micPassword;
}

// ---- Reports of the current handler -------------------------------------------

void SocketTcpConnect::clearoneReady()
{
    if (micBrandInfo.isClearoneTelnet())
        emit connectSocketState(deviceID, true);
}

void SocketTcpConnect::biampReady()
{
    if (micBrandInfo.isBiamp())
        emit connectSocketState(deviceID, true);
}

void SocketTcpConnect::nurevaReady()
{
    if (!micBrandInfo.isNureva())
        return;
    emit connectSocketState(deviceID, true);
    if (currentHandler && !currentHandler->getModelName().isEmpty()) {
        setDeviceList(rules->deviceList());
        emit emitMicModelReady(currentHandler->getMicData(), deviceID);
    }
}

void SocketTcpConnect::nurevaCoordinate(float x, float y, bool micChannelOn)
{
    if (micBrandInfo.isNureva())
        emit emitNurevaCoordinate(deviceID, x, y, micChannelOn);
}

void SocketTcpConnect::nurevaNoResponse()
{
    if (micBrandInfo.isNureva())
        webSocketClosed();
}

void SocketTcpConnect::handleUpdateInit()
{
    rules->handlerReinitialised();
}

void SocketTcpConnect::enableAutoFocus()
{
    Util::writeLog(QStringLiteral("enableAutoFocus"),
                   QStringLiteral("set supportAutoFocus() deviceID =%1, true").arg(deviceID));
    emit supportAutoFocus(deviceID, true);
}

void SocketTcpConnect::deliverCoordinate(QStringList list, QString content)
{
    emit sendCoordinate(list, deviceID, content);
}

void SocketTcpConnect::handleMuteAll(bool muteAll)
{
    rules->setMuteAll(muteAll);
    emit emitMuteAll(muteAll, deviceID);
}

void SocketTcpConnect::handleMuteChannelPage(bool isMute, int channelPageIndex, bool enableMutePage)
{
    emit emitMuteChannelPage(deviceID, isMute, channelPageIndex, enableMutePage);
}

void SocketTcpConnect::setIsSameChannel(bool same)
{
    rules->setIsSameChannel(same);
}

void SocketTcpConnect::micModelReady()
{
    if (micBrandInfo.isSennheiserUdp())
        udpIdentityTimer->stop();
    if (!micBrandInfo.isClearoneTelnet() && !micBrandInfo.isNureva() && !micBrandInfo.isBiamp())
        emit connectSocketState(deviceID, true);
    if (!currentHandler || currentHandler->getModelName().isEmpty())
        return;
    setDeviceList(rules->deviceList());
    emit emitMicModelReady(currentHandler->getMicData(), deviceID);
}

void SocketTcpConnect::micAccountNg()
{
    if (currentHandler)
        emit emitMicAccountNg(deviceID);
}

void SocketTcpConnect::micNotFound()
{
    handleDisconnected();
    connectToNextBrand();
}

void SocketTcpConnect::atMulticastInfo(QString ip, int port)
{
    Util::writeLog(QStringLiteral("atMulticastInfo"),
                   QStringLiteral("atMulticastInfo .. multicastIp=%1, multicastPort=%2").arg(ip).arg(port));
    startMulticast(ip, port);
}

void SocketTcpConnect::datagramReceived(QString text)
{
    if (!currentHandler)
        return;
    currentHandler->triggerToParserMicReplyData(text);
    currentHandler->parserMicReplyData();
}

void SocketTcpConnect::findTakeOverBosch()
{
    emit emitFindTakeOverBosch(deviceID);
}

void SocketTcpConnect::consoleLog(QString log)
{
    emit emitOutputConsoleLog(deviceID, log);
}
