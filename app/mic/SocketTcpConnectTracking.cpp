// Tracking state machine: focus, trigger, go-to-Preset-0, far-end and
// multiple-speaker rules, preset requests.

#include "mic/SocketTcpConnect.h"

#include "mic/GetMicObjectHandler.h"
#include "mic/MicClock.h"
#include "mic/MicYamahaCheck.h"
#include "mic/TrackingTimer.h"
#include "foundation/Util.h"

#include <climits>

namespace {

constexpr int kChannelOff = 1;
constexpr int kChannelOn = 2;

// Multiple-speaker codes.
constexpr int kCmEveryTrigger = 0x11;
constexpr int kCmPresetTriggers = 0x41;
constexpr int kDsEveryChannel = 0x21;
constexpr int kDsPresetChannels = 0x81;
constexpr int kCmSegments = 3;
// Longest talker history kept for the CM count; entries further back than
// both windows are dropped anyway.
constexpr int kTalkerHistoryCap = 256;

constexpr int kClearFocusExtraMs = 500;

bool isLinkedRecord(const PTZDevice &device)
{
    return device.linkState == QLatin1String("true")
           && (device.remoteControl.isEmpty() || device.remoteControl == QLatin1String("false"));
}

} // namespace

// ---- Set-up by the main window ----------------------------------------------

void SocketTcpConnect::setClock(std::shared_ptr<MicClock> newClock)
{
    if (!newClock)
        newClock = std::shared_ptr<MicClock>(&MicClock::system(), [](MicClock *) {});
    clock = std::move(newClock);
    for (TrackingTimer *timer : {goDefaultPresetTimer, farEndSpeakerTimer, triggerTimer,
                                 multipleSpeakerQuitTimer, multipleSpeakerDSTimer, clearFocusTimer})
        timer->setClock(clock.get());
}

void SocketTcpConnect::setTriggerTime(int newTriggerPresetTime, int newGoBackDefaultTime,
                                      int newMultipleSpeaker, int newMultipleSpeakerTriggerTime,
                                      int newMultipleSpeakerQuitTime,
                                      int newFarEndSpeakerTriggerTime)
{
    const bool goDefaultWasRunning = goDefaultPresetTimer->isActive();
    goDefaultPresetTimer->stop();
    multipleSpeakerQuitTimer->stop();

    triggerPresetTime = newTriggerPresetTime;
    clearFocusTime = int(qBound<qint64>(0, qint64(newTriggerPresetTime) + kClearFocusExtraMs, INT_MAX));
    clearFocusTimer->setInterval(clearFocusTime);
    goBackDefaultTime = newGoBackDefaultTime;
    farEndSpeakerTriggerTime = newFarEndSpeakerTriggerTime;
    multipleSpeaker = newMultipleSpeaker;
    multipleSpeakerTriggerTime = newMultipleSpeakerTriggerTime;
    multipleSpeakerQuitTime = newMultipleSpeakerQuitTime;
    goDefaultPresetTimer->setInterval(goBackDefaultTime);
    farEndSpeakerTimer->setInterval(farEndSpeakerTriggerTime);
    multipleSpeakerQuitTimer->setInterval(multipleSpeakerQuitTime);

    if (socketStatus == 2) {
        if (inMultipleSpeakerCM)
            multipleSpeakerQuitTimerTimeout();
        checkMultipleSpeakerDS();
    } else if (inMultipleSpeakerCM) {
        // The quit timer was stopped above; a CM mode left running without it
        // would block every talker until the next change while connected.
        multipleSpeakerQuitTimer->start();
    }
    // Coordinates mode starts no countdown of its own: keep one that ran.
    if (goDefaultWasRunning && currentMode == 1 && goBackDefaultTime > 0)
        goDefaultPresetTimer->start();

    if (currentHandler)
        currentHandler->setTriggerPresetTime(triggerPresetTime);
}

void SocketTcpConnect::setCameraLoginState(bool loggedIn)
{
    cameraLoginState = loggedIn;
}

void SocketTcpConnect::setCameraConnectState(bool connected, QString cameraId)
{
    usbCameraState = connected;
    cameraID = cameraId;
}

// ---- Channel lookups ------------------------------------------------------------

const PTZDevice *SocketTcpConnect::findDevice(int deviceId) const
{
    for (const PTZDevice &device : deviceList) {
        if (static_cast<qint64>(device.did) == static_cast<qint64>(deviceId))
            return &device;
    }
    return nullptr;
}

bool SocketTcpConnect::isTriggerChannelValid(int deviceId, int channel) const
{
    const PTZDevice *device = findDevice(deviceId);
    if (!device)
        return false;
    bool ok = false;
    const int count = device->chNum.toInt(&ok, 10);
    return ok && channel < count;
}

int SocketTcpConnect::getPresetByChannel(int channel) const
{
    if (channel < 0 || channel >= chList.size())
        return -1;
    bool ok = false;
    const int value = chList.at(channel).section(QLatin1Char('#'), 0, 0).toInt(&ok, 10);
    return ok ? value - 1 : -1;
}

bool SocketTcpConnect::isPolledTarget() const
{
    const MicBrandInfo &t = micBrandInfo;
    return t.is(MicBrandInfo::kSennheiser, 45) || t.isSennheiserTccm() || t.isYamaha()
           || t.isClearoneTelnet() || t.isClearoneTcp() || t.isNureva();
}

bool SocketTcpConnect::acceptsReportedChannel(int channel, const char *function)
{
    if (channel >= 0 && channel < PTZDevice::kChannelCount)
        return true;
    if (!loggedChannelOutOfRange) {
        loggedChannelOutOfRange = true;
        Util::writeLog(QLatin1String(function),
                       QStringLiteral("%1 .. channel out of range, report dropped .. channel=%2, "
                                      "micBrandName=%3, port=%4, deviceID=%5")
                           .arg(QLatin1String(function))
                           .arg(channel)
                           .arg(micBrandInfo.micBrandName)
                           .arg(micBrandInfo.port)
                           .arg(deviceID),
                       false, TraceHub::MINOR_WARNING);
    }
    return false;
}

// ---- Reports of the current handler -----------------------------------------------

void SocketTcpConnect::handleChannelStateResult(int triggerChannel, int channelState,
                                                QVariant micData)
{
    if (channelState == kChannelOn && !acceptsReportedChannel(triggerChannel, "handleChannelStateResult"))
        return;
    if (isPolledTarget() && triggerChannel == focusChannelId && !isSameChannel)
        triggerTimer->stop();
    setChannelState(triggerChannel, channelState, micData);
}

void SocketTcpConnect::moveFocusTo(int channel)
{
    focusChannelId = channel;
    isChannelFocused = channel != -1;
    if (currentHandler)
        currentHandler->setFocusedChannel(channel);
}

void SocketTcpConnect::setChannelState(int channel, int state, const QVariant &micData)
{
    if (!currentHandler || !isTriggerChannelValid(deviceID, channel))
        return;

    if (state == kChannelOff) {
        if (isChannelFocused && channel == focusChannelId) {
            if (!isSameChannel) {
                emit emitChannelLabelUnfocus(channel, deviceID, micData);
                if (currentMode == 0)
                    triggerTimer->stop();
                moveFocusTo(-1);
            }
            emit emitFocusedDeviceFinish(deviceID, cameraID, cameraIp);
        }
    } else if (state == kChannelOn) {
        if (currentMode == 0)
            goDefaultPresetTimer->stop();
        if (!isChannelFocused && !inMultipleSpeakerCM && !inMultipleSpeakerDS) {
            moveFocusTo(channel);
            if (currentMode == 0) {
                triggerTimer->setInterval(triggerPresetTime);
                triggerTimer->start();
            }
            emit emitChannelLabelFocus(channel, deviceID, micData);
        }
    }

    startGoDefaultCountdownWhenIdle();
}

void SocketTcpConnect::startGoDefaultCountdownWhenIdle()
{
    if (focusChannelId == -1 && currentMode == 0 && goBackDefaultTime > 0
        && !goDefaultPresetTimer->isActive()) {
        goDefaultPresetTimer->setInterval(goBackDefaultTime);
        goDefaultPresetTimer->start();
    }
}

void SocketTcpConnect::handleSignalResult(int triggerChId, bool signalState)
{
    if (signalState) {
        if (!acceptsReportedChannel(triggerChId, "handleSignalResult"))
            return;
        emit emitAudioIndicatorShow(triggerChId, deviceID);
        if (!activeChannelList.contains(triggerChId))
            activeChannelList.append(triggerChId);
    } else {
        emit emitAudioIndicatorHide(triggerChId, deviceID);
        activeChannelList.removeAll(triggerChId);
    }
    checkMultipleSpeakerDS();
}

void SocketTcpConnect::handleFarEndSpeakerResult(bool signalState)
{
    if (!(micBrandInfo.isSennheiserTcp() || micBrandInfo.isSennheiserTccm()))
        return;
    if (farEndSpeakerTriggerTime <= 0)
        return;
    if (signalState) {
        if (currentMode == 0)
            goDefaultPresetTimer->stop();
        initFocusState();
        if (!farEndSpeakerTimer->isActive()) {
            farEndSpeakerTimer->setInterval(farEndSpeakerTriggerTime);
            farEndSpeakerTimer->start();
        }
        return;
    }
    farEndSpeakerTimer->stop();
    if (farEndPresetSent) {
        emit emitFocusedDeviceFinish(deviceID, cameraID, cameraIp);
        farEndPresetSent = false;
    }
}

void SocketTcpConnect::restartClearFocusTimer()
{
    clearFocusTimer->stop();
    clearFocusTimer->setInterval(clearFocusTime);
    clearFocusTimer->start();
}

void SocketTcpConnect::clearCurrentFocus()
{
    if (currentMode != 0 || focusChannelId < 0)
        return;
    const int channel = focusChannelId;
    handleSignalResult(channel, false);
    handleChannelStateResult(channel, kChannelOff, QVariant());
}

// ---- Trigger and preset requests -----------------------------------------------------

void SocketTcpConnect::sendTriggerChannel()
{
    switch (multipleSpeaker) {
    case 0:
        talkerHistory.clear();
        inMultipleSpeakerCM = false;
        emit emitPrepareSetPreset(deviceID);
        break;
    case kDsEveryChannel:
    case kDsPresetChannels:
        if (!inMultipleSpeakerDS)
            emit emitPrepareSetPreset(deviceID);
        break;
    case kCmEveryTrigger:
    case kCmPresetTriggers: {
        if (currentMode != 0
            || (multipleSpeaker == kCmPresetTriggers && getPresetByChannel(focusChannelId) < 0)) {
            emit emitPrepareSetPreset(deviceID);
            break;
        }
        const bool wasInCm = inMultipleSpeakerCM;
        countMultipleSpeakerTrigger();
        if (!wasInCm)
            emit emitPrepareSetPreset(deviceID);
        break;
    }
    default:
        emit emitPrepareSetPreset(deviceID);
        break;
    }
}

void SocketTcpConnect::prepareSetPreset(QList<PTZDevice> list)
{
    if (list.isEmpty())
        return;
    setDeviceList(list);
    if (currentMode != 0)
        return;

    const int preset = getPresetByChannel(focusChannelId);
    const PTZDevice *device = findDevice(deviceID);
    if (!device || preset < 0 || !isTriggerChannelValid(deviceID, focusChannelId))
        return;

    Util::writeLog(QStringLiteral("prepareSetPreset"),
                   QStringLiteral("!!#prepareSetPreset .. cameraLoginState=%1, cameraIp=%2, micIp=%3, "
                                  "usbCameraState=%4, cameraID=%5, deviceID=%6, linkState=%7, "
                                  "triggerPresetTime=%8, presetValue=%9, focusChannelId=%10")
                       .arg(cameraLoginState ? 1 : 0)
                       .arg(cameraIp, micIp)
                       .arg(usbCameraState ? 1 : 0)
                       .arg(cameraID)
                       .arg(deviceID)
                       .arg(device->linkState)
                       .arg(triggerPresetTime)
                       .arg(preset)
                       .arg(focusChannelId));
    if (!isLinkedRecord(*device))
        return;

    QString requestCameraId;
    QString requestCameraIp;
    if (!addressCamera(&requestCameraId, &requestCameraIp))
        return;
    emit emitSetPreset(deviceID, requestCameraId, requestCameraIp, focusChannelId, preset, false);
}

bool SocketTcpConnect::addressCamera(QString *requestCameraId, QString *requestCameraIp)
{
    if (cameraLoginState) {
        cameraID.clear();
        *requestCameraId = QString();
        *requestCameraIp = cameraIp;
        return true;
    }
    if (usbCameraState) {
        cameraIp.clear();
        *requestCameraId = cameraID;
        *requestCameraIp = QString();
        return true;
    }
    return false;
}

bool SocketTcpConnect::requestPresetZero(const QString &function, const QString &consoleText,
                                         int channel, bool flag)
{
    Util::writeLog(function, QStringLiteral("SocketTcpConnect .. %1 .. cameraIp=%2, cameraID=%3")
                                 .arg(function, cameraIp, cameraID));
    if (consoleLogEnabled)
        emit emitOutputConsoleLog(deviceID, consoleText);
    emit enableMoveDefault(deviceID);
    QString requestCameraId;
    QString requestCameraIp;
    if (!addressCamera(&requestCameraId, &requestCameraIp))
        return false;
    emit emitSetPreset(deviceID, requestCameraId, requestCameraIp, channel, 0, flag);
    return true;
}

void SocketTcpConnect::sendGoDefaultPreset()
{
    requestPresetZero(QStringLiteral("sendGoDefaultPreset"), QStringLiteral("Time to go to Preset 0."),
                      -1, true);
}

void SocketTcpConnect::multiSpeakerGoDefaultPreset(bool backToPriorityGroup)
{
    requestPresetZero(QStringLiteral("multiSpeakerGoDefaultPreset"),
                      QStringLiteral("Multiple speakers go to Preset 0."), -1, backToPriorityGroup);
}

void SocketTcpConnect::farEndSpeakerGoDefaultPreset()
{
    if (requestPresetZero(QStringLiteral("farEndSpeakerGoDefaultPreset"),
                          QStringLiteral("Far end speaker go to Preset 0."), -2, false))
        farEndPresetSent = true;
}

// ---- Multiple speakers ---------------------------------------------------------------

void SocketTcpConnect::countMultipleSpeakerTrigger()
{
    const qint64 now = clock->nowMs();
    talkerHistory.append(TalkerEntry{focusChannelId, now});

    // Entries further back than both windows can no longer change a count.
    const qint64 keep = qMax(qMax(multipleSpeakerTriggerTime, multipleSpeakerQuitTime), 0);
    while (talkerHistory.size() > 1
           && (now - talkerHistory.first().atMs >= keep || talkerHistory.size() > kTalkerHistoryCap))
        talkerHistory.removeFirst();

    const qint64 window = inMultipleSpeakerCM ? multipleSpeakerQuitTime : multipleSpeakerTriggerTime;
    int segments = 1;
    for (int i = talkerHistory.size() - 1; i > 0 && segments < kCmSegments; --i) {
        const TalkerEntry &newer = talkerHistory.at(i);
        const TalkerEntry &older = talkerHistory.at(i - 1);
        if (newer.channel == older.channel)
            continue;
        if (now - older.atMs >= window)
            break;
        ++segments;
    }
    if (segments < kCmSegments)
        return;

    if (inMultipleSpeakerCM) {
        // Talkers keep changing inside CM: it lasts another quit time.
        multipleSpeakerQuitTimer->setInterval(multipleSpeakerQuitTime);
        multipleSpeakerQuitTimer->start();
        return;
    }
    inMultipleSpeakerCM = true;
    multipleSpeakerQuitTimer->setInterval(multipleSpeakerQuitTime);
    multipleSpeakerQuitTimer->start();
    Util::writeLog(QStringLiteral("sendTriggerChannel"),
                   QStringLiteral("((((Enter multiple speaker mode: back to preset 0))))"));
    const TalkerEntry latest = talkerHistory.last();
    talkerHistory.clear();
    talkerHistory.append(latest);
    if (focusChannelId >= 0)
        handleChannelStateResult(focusChannelId, kChannelOff, QVariant());
    multiSpeakerGoDefaultPreset(true);
}

bool SocketTcpConnect::isMultipleSpeakerDSCondition() const
{
    if (currentMode != 0)
        return false;
    if (multipleSpeaker != kDsEveryChannel && multipleSpeaker != kDsPresetChannels)
        return false;
    if (activeChannelList.size() < 2)
        return false;
    int qualifying = 0;
    for (int channel : activeChannelList) {
        if (!isTriggerChannelValid(deviceID, channel))
            continue;
        if (multipleSpeaker == kDsPresetChannels && getPresetByChannel(channel) < 0)
            continue;
        if (++qualifying >= 2)
            return true;
    }
    return false;
}

void SocketTcpConnect::checkMultipleSpeakerDS()
{
    if (!isMultipleSpeakerDSCondition()) {
        stopMultipleSpeakerDSTimer();
        return;
    }
    if (!inMultipleSpeakerDS && !multipleSpeakerDSTimer->isActive())
        multipleSpeakerDSTimer->start();
}

void SocketTcpConnect::stopMultipleSpeakerDSTimer()
{
    multipleSpeakerDSTimer->stop();
    if (!inMultipleSpeakerDS)
        return;
    inMultipleSpeakerDS = false;
    if (!isChannelFocused && currentMode == 0 && !activeChannelList.isEmpty())
        handleChannelStateResult(activeChannelList.first(), kChannelOn, QVariant());
}

void SocketTcpConnect::multipleSpeakerDSTimerTimeout()
{
    inMultipleSpeakerDS = true;
    if (focusChannelId >= 0 && currentMode == 0)
        handleChannelStateResult(focusChannelId, kChannelOff, QVariant());
    multiSpeakerGoDefaultPreset(true);
}

void SocketTcpConnect::multipleSpeakerQuitTimerTimeout()
{
    Util::writeLog(QStringLiteral("multipleSpeakerQuitTimerTimeout"),
                   QStringLiteral("((((Quit multiple speaker mode - CM))))"));
    inMultipleSpeakerCM = false;
    talkerHistory.clear();
    if (currentMode == 1)
        sendClearPosition();
}

void SocketTcpConnect::sendClearPosition()
{
    if (currentMode == 0)
        return;
    emit emitClearPosition(deviceID);
    emit emitFocusedDeviceFinish(deviceID, cameraID, cameraIp);
}

// ---- Live view ---------------------------------------------------------------------

void SocketTcpConnect::updateChannelState()
{
    Util::writeLog(QStringLiteral("updateChannelState"),
                   QStringLiteral("updateChannelState .. deviceID=%1, micBrandName=%2, port=%3, isMuteAll=%4")
                       .arg(deviceID)
                       .arg(micBrandInfo.micBrandName)
                       .arg(micBrandInfo.port)
                       .arg(isMuteAll ? 1 : 0));
    if (!isMuteAll) {
        for (int channel : qAsConst(activeChannelList))
            emit emitAudioIndicatorShow(channel, deviceID);
        if (focusChannelId != -1 && isTriggerChannelValid(deviceID, focusChannelId))
            emit emitChannelLabelFocus(focusChannelId, deviceID, QVariant());
    }
    if (micBrandInfo.isYamaha() && socketStatus == 2) {
        GetMicObjectHandler *yamaha = handlerFor(micBrandInfo);
        if (!yamaha)
            return;
        currentHandler = yamaha;
        auto *check = dynamic_cast<MicYamahaCheck *>(yamaha);
        if (check && !yamaha->getModelName().isEmpty())
            check->sendCheckYamaha();
    }
}
