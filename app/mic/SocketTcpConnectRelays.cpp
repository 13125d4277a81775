// Options the main window sets, getters it reads, and the relays that turn a
// handler's report into a signal stamped with the group's id.

#include "mic/SocketTcpConnect.h"

#include "mic/GetMicObjectHandler.h"
#include "mic/MicCoverageAreas.h"
#include "mic/MicMutePages.h"
#include "mic/VoiceTrackingRules.h"
#include "foundation/Util.h"

#include <QDebug>
#include <QTimer>

// The mode goes to the rules even while no handler is current, so it can be set before a link
// exists; a current handler is told in the same call.
void SocketTcpConnect::setCurrentMode(int mode)
{
    rules->setCurrentMode(mode);
    if (currentHandler)
        currentHandler->setCurrentMode(mode);
}

// The pickup is stored before the handler check, so a value set with no handler current is still
// kept in channelPickup. The focus state is reset only when there is a handler.
void SocketTcpConnect::setChannelPickup(int pickup, bool resetFocus)
{
    channelPickup = pickup;
    if (!currentHandler)
        return;
    // Biamp ignores resetFocus: even with resetFocus false the focus state is reset, and only
    // after the handler has the new pickup. For the other brands the reset is optional and comes
    // before the handler is told, so the two orders must not be merged.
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

bool SocketTcpConnect::isConsoleLogEnabled() const
{
    return rules->consoleLogEnabled();
}

// Only stores the account and starts no log-in. The SSH attempt reads these fields when it starts,
// and the telnet reader hands them to the handler before each text it parses.
void SocketTcpConnect::setMicAccountData(QString user, QString password)
{
    micUsername = user;
    micPassword = password;
}

// Does nothing for a brand other than Shure or without a handler. The focus state is reset before
// the query, so the reset cannot wipe what the answer brings.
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

// Names the operation, so that the three public calls share one cast and one log message for a
// handler that lacks the interface.
enum class CoverageCall { On, Off, Done };

// The coverage operations of the Nureva handler (MicCoverageAreas).
void forwardToNureva(GetMicObjectHandler *handler, CoverageCall call, int channel)
{
    // The cast asks the object itself whether it implements the coverage interface; a handler that
    // does not gives null, and the call ends with a debug line instead of a failure.
    auto *areas = dynamic_cast<MicCoverageAreas *>(handler);
    if (!areas) {
        const char *method = call == CoverageCall::On    ? "micChannelOn"
                             : call == CoverageCall::Off ? "micChannelOff"
                                                         : "voiceTrackingDone";
        qDebug() << "SocketTcpConnect: the Nureva handler offers no" << method;
        return;
    }
    switch (call) {
    case CoverageCall::On: areas->micChannelOn(channel); break;
    case CoverageCall::Off: areas->micChannelOff(channel); break;
    case CoverageCall::Done: areas->voiceTrackingDone(channel); break;
    }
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

// The return value says whether map and flag were filled: on false this method has not touched
// them, so the caller must not read them as an answer. Mute-all takes precedence over the mute
// pages.
bool SocketTcpConnect::getIsMuteChannelPage(QMap<int, bool> &map, bool &flag)
{
    if (rules->isMuteAll() || !micBrandInfo.isBiamp() || !currentHandler)
        return false;
    // Only the Biamp target's own handler answers (the current handler is
    // another brand's while the target changed under a live link); a handler
    // without mute pages leaves the group without them.
    auto *pages = dynamic_cast<MicMutePages *>(currentHandler);
    if (!pages || currentHandler != handlerFor(micBrandInfo))
        return false;
    pages->getChannelMuteMap(map, flag);
    return true;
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
    // ClearOne, Biamp and Nureva go online through their own ready reports, which micModelReady()
    // leaves out. The brand check drops a report that arrives after the target has moved to
    // another brand.
    if (micBrandInfo.isClearoneTelnet())
        reportOnline();
}

void SocketTcpConnect::biampReady()
{
    if (micBrandInfo.isBiamp())
        reportOnline();
}

void SocketTcpConnect::nurevaReady()
{
    if (!micBrandInfo.isNureva())
        return;
    reportOnline();
    // Being online does not depend on a model name: with an empty name the group is already
    // reported online, and only the model signal and the channel list refresh are left out.
    if (currentHandler && !currentHandler->getModelName().isEmpty()) {
        rules->refreshChannelList();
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
    // Silence noticed by the handler takes the same path as a closed WebSocket.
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
    // The rules are updated before the signal, so a directly connected receiver that calls
    // getIsMuteAll() reads the new value.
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
    // The device has identified itself, so the identity time-out must not fire on this link any
    // more.
    if (micBrandInfo.isSennheiserUdp())
        udpIdentityTimer->stop();
    // These three brands can report a model here without being shown online by it; for them only
    // the model part below applies.
    if (!micBrandInfo.isClearoneTelnet() && !micBrandInfo.isNureva() && !micBrandInfo.isBiamp())
        reportOnline();
    if (!currentHandler || currentHandler->getModelName().isEmpty())
        return;
    rules->refreshChannelList();
    emit emitMicModelReady(currentHandler->getMicData(), deviceID);
}

void SocketTcpConnect::micAccountNg()
{
    // A report without a current handler is ignored. Repeated ones restart the retry timer, but
    // only the first of an episode emits the account signal: two refusals in a row give one signal
    // and two timer starts.
    if (currentHandler)
        refuseAccount();
}

void SocketTcpConnect::micNotFound()
{
    // Checked first because refuseTrust() already runs the disconnection handling and moves to the
    // next target; without the return both would happen twice and a target would be skipped.
    if (currentHandler && currentHandler->isCertificateRefused()) {
        refuseTrust(MicRefusal::Certificate);
        return;
    }
    // A device no longer found at all is shown as such, unless its
    // certificate or host key was refused (then the other targets of the
    // cycle are tried, slowly, under that state).
    if (refusal == MicRefusal::Account)
        clearRefusal();
    // The link is ended while micBrandInfo still names the target that failed; only then is the
    // next one chosen.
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
    // Once the multicast stream has begun, its end ends the link.
    multicastHeard = true;
    // Noted before parsing, so the datagram counts as a sign of life whatever the parser makes of
    // its text.
    heardFromDevice();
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
