// The voice-tracking rules: focus, trigger, go-to-Preset-0, far-end and
// multiple-speaker rules, preset requests and the live-channel repaint.

#include "mic/VoiceTrackingRules.h"

#include "foundation/Util.h"
#include "mic/MicClock.h"
#include "mic/TrackingTimer.h"

#include <climits>

namespace {

// The two channel states the rules act on. A report with another value only reaches the check for
// the idle countdown.
constexpr int kChannelOff = 1;
constexpr int kChannelOn = 2;

// Multiple-speaker codes.
constexpr int kCmEveryTrigger = 0x11;
// Like the code above, but a trigger counts only when the focused channel has a preset.
constexpr int kCmPresetTriggers = 0x41;
// DS looks at channels that are active at the same time, whereas CM looks at talkers changing one
// after another.
constexpr int kDsEveryChannel = 0x21;
// As above, but only channels with a preset count.
constexpr int kDsPresetChannels = 0x81;
// Three segments mean two changes of talker: channels 0, 1, 0 are enough, a third channel is not
// needed.
constexpr int kCmSegments = 3;
// Longest talker history kept for the CM count; entries further back than
// both windows are dropped anyway.
constexpr int kTalkerHistoryCap = 256;

// Puts the clear-focus time behind the trigger time, so the trigger can fire first: 2000 ms gives
// 2500 ms.
constexpr int kClearFocusExtraMs = 500;
// Two talkers must overlap this long before DS begins, so a short interjection does not move the
// camera.
constexpr int kDsHoldMs = 1000;
// Interval of the quit timer until setTriggerTime() replaces it.
constexpr int kMultipleSpeakerWindowMs = 5000;

bool isLinkedRecord(const PTZDevice &device)
{
    // Both fields are texts compared exactly. An empty remoteControl counts as "false"; any other
    // text makes the record unfit for preset requests.
    return device.linkState == QLatin1String("true")
           && (device.remoteControl.isEmpty() || device.remoteControl == QLatin1String("false"));
}

} // namespace

VoiceTrackingRules::VoiceTrackingRules(QObject *parent)
    : QObject(parent)
{
    goDefaultPresetTimer = makeTimer("goDefaultPresetTimer", 0, &VoiceTrackingRules::sendGoDefaultPreset);
    farEndSpeakerTimer = makeTimer("farEndSpeakerTimer", 0, &VoiceTrackingRules::farEndSpeakerGoDefaultPreset);
    triggerTimer = makeTimer("triggerTimer", triggerTimeMs, &VoiceTrackingRules::sendTriggerChannel);
    multipleSpeakerQuitTimer = makeTimer("multipleSpeakerQuitTimer", kMultipleSpeakerWindowMs,
                                         &VoiceTrackingRules::multipleSpeakerQuitTimerTimeout);
    multipleSpeakerDSTimer = makeTimer("multipleSpeakerDSTimer", kDsHoldMs,
                                       &VoiceTrackingRules::multipleSpeakerDSTimerTimeout);
    clearFocusTimer = makeTimer("clearFocusTimer", clearFocusTime, &VoiceTrackingRules::clearCurrentFocus);
    // Selects the system clock, so clock is not null when countMultipleSpeakerTrigger() reads the
    // time.
    setClock(nullptr);
}

VoiceTrackingRules::~VoiceTrackingRules() = default;

TrackingTimer *VoiceTrackingRules::makeTimer(const char *name, int intervalMs,
                                             void (VoiceTrackingRules::*action)())
{
    // The timer is a child of the rules and is deleted with them. All timers are made here, so
    // each timeout has exactly one connection to its action.
    auto *timer = new TrackingTimer(QLatin1String(name), intervalMs, this);
    connect(timer, &TrackingTimer::timeout, this, action);
    return timer;
}

// ---- Set-up --------------------------------------------------------------------

void VoiceTrackingRules::setLink(Link newLink)
{
    link = std::move(newLink);
}

void VoiceTrackingRules::setClock(std::shared_ptr<MicClock> newClock)
{
    // The system clock is not owned by the rules, so the shared pointer gets a deleter that does
    // nothing.
    if (!newClock)
        newClock = std::shared_ptr<MicClock>(&MicClock::system(), [](MicClock *) {});
    clock = std::move(newClock);
    for (TrackingTimer *timer : {goDefaultPresetTimer, farEndSpeakerTimer, triggerTimer,
                                 multipleSpeakerQuitTimer, multipleSpeakerDSTimer, clearFocusTimer})
        timer->setClock(clock.get());
}

void VoiceTrackingRules::setGroup(int deviceId, const QString &newCameraIp, const QString &newMicIp)
{
    // The stored record is not touched. If its did no longer matches, findDevice() returns null
    // until the record of the new group is set.
    deviceID = deviceId;
    cameraIp = newCameraIp;
    micIp = newMicIp;
}

void VoiceTrackingRules::setChannelCount(int count)
{
    // Sets how many indicators and labels initFocusState() resets; it does not decide which
    // channels are valid.
    channelCount = qBound(0, count, PTZDevice::kChannelCount);
}

void VoiceTrackingRules::setGroupRecord(const PTZDevice &record)
{
    if (static_cast<qint64>(record.did) != static_cast<qint64>(deviceID))
        return;
    group = record;
    groupKnown = true;
    buildChannelList();
}

void VoiceTrackingRules::setDeviceList(const QList<PTZDevice> &list)
{
    for (const PTZDevice &record : list) {
        if (static_cast<qint64>(record.did) == static_cast<qint64>(deviceID)) {
            setGroupRecord(record);
            return;
        }
    }
    // The group is missing from the list, so findDevice() returns null and channel reports are
    // dropped from here on.
    groupKnown = false;
    group = PTZDevice();
    buildChannelList();
}

void VoiceTrackingRules::refreshChannelList()
{
    buildChannelList();
}

void VoiceTrackingRules::buildChannelList()
{
    if (const PTZDevice *device = findDevice(deviceID)) {
        QList<QString> values;
        values.reserve(PTZDevice::kChannelCount);
        // The record numbers its channels from 1, the list from 0: reported channel 0 finds the
        // value of channel(1).
        for (int n = 1; n <= PTZDevice::kChannelCount; ++n)
            values.append(device->channel(n));
        chList = values;
    }
    // Reported for an unknown group as well; chList then still holds the values of the last known
    // record.
    if (link.channelListBuilt)
        link.channelListBuilt(chList);
}

bool VoiceTrackingRules::isMultipleSpeakerQuitTimerActive() const
{
    return multipleSpeakerQuitTimer && multipleSpeakerQuitTimer->isActive();
}

bool VoiceTrackingRules::hasHandler() const
{
    return link.hasHandler && link.hasHandler();
}

MicBrandInfo VoiceTrackingRules::target() const
{
    return link.target ? link.target() : MicBrandInfo();
}

// ---- Options and camera state -------------------------------------------------------

void VoiceTrackingRules::setTriggerTime(int newTriggerPresetTime, int newGoBackDefaultTime,
                                        int newMultipleSpeaker, int newMultipleSpeakerTriggerTime,
                                        int newMultipleSpeakerQuitTime, int newFarEndSpeakerTriggerTime)
{
    // Read before the stop below, as the last step must know whether a countdown was running.
    const bool goDefaultWasRunning = goDefaultPresetTimer->isActive();
    goDefaultPresetTimer->stop();
    multipleSpeakerQuitTimer->stop();

    // A trigger timer that is already running keeps its old interval. The new time applies from
    // the next focus on, when setChannelState() sets it.
    triggerTimeMs = newTriggerPresetTime;
    // Added in 64 bits because the sum may exceed an int. The result is held between 0 and
    // INT_MAX: -800 gives -300 and so 0.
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

    if (link.isConnected && link.isConnected()) {
        // New options end a running CM at once instead of leaving it with times from the old
        // settings.
        if (inMultipleSpeakerCM)
            multipleSpeakerQuitTimerTimeout();
        // The option may have switched DS on or off, so the active channels are judged again
        // without waiting for a report.
        checkMultipleSpeakerDS();
    } else if (inMultipleSpeakerCM) {
        // The quit timer was stopped above; a CM mode left running without it
        // would block every talker until the next change while connected.
        multipleSpeakerQuitTimer->start();
    }
    // Coordinates mode starts no countdown of its own: keep one that ran.
    if (goDefaultWasRunning && mode == 1 && goBackDefaultTime > 0)
        goDefaultPresetTimer->start();
}

void VoiceTrackingRules::setCurrentMode(int newMode)
{
    // Changes the mode only. Timers and focus stay as they are, and the timer actions test the
    // mode where it matters to them.
    mode = newMode;
}

void VoiceTrackingRules::setConsoleLogEnabled(bool enabled)
{
    consoleOn = enabled;
}

void VoiceTrackingRules::setCameraLoginState(bool loggedIn)
{
    cameraLoginState = loggedIn;
}

void VoiceTrackingRules::setCameraConnectState(bool connected, const QString &cameraId)
{
    // The state and the id belong together: addressCamera() uses cameraID as the address once this
    // state is set.
    usbCameraState = connected;
    cameraID = cameraId;
}

void VoiceTrackingRules::setUsbCameraState(bool connected)
{
    usbCameraState = connected;
}

// ---- Channel lookups ------------------------------------------------------------

const PTZDevice *VoiceTrackingRules::findDevice(int deviceId) const
{
    if (groupKnown && static_cast<qint64>(group.did) == static_cast<qint64>(deviceId))
        return &group;
    return nullptr;
}

bool VoiceTrackingRules::isTriggerChannelValid(int deviceId, int channel) const
{
    const PTZDevice *device = findDevice(deviceId);
    if (!device)
        return false;
    bool ok = false;
    // Channels count from 0, so a chNum of "8" admits channels up to 7. Text that is no decimal
    // number makes every channel invalid.
    const int count = device->chNum.toInt(&ok, 10);
    return ok && channel < count;
}

int VoiceTrackingRules::getPresetByChannel(int channel) const
{
    if (channel < 0 || channel >= chList.size())
        return -1;
    bool ok = false;
    // The preset number is the text before the first "#" and counts from 1, the result from 0:
    // "3#x" gives 2. Empty text, other text and "0" all give -1, so callers test for a value below
    // 0.
    const int value = chList.at(channel).section(QLatin1Char('#'), 0, 0).toInt(&ok, 10);
    return ok ? value - 1 : -1;
}

bool VoiceTrackingRules::isPolledTarget() const
{
    const MicBrandInfo t = target();
    return t.is(MicBrandInfo::kSennheiser, 45) || t.isSennheiserTccm() || t.isYamaha()
           || t.isClearoneTelnet() || t.isClearoneTcp() || t.isNureva();
}

bool VoiceTrackingRules::acceptsReportedChannel(int channel, const char *function)
{
    if (channel >= 0 && channel < PTZDevice::kChannelCount)
        return true;
    // Logged once per connection, since linkUp() clears the flag; a handler that repeats a bad
    // report would otherwise fill the log.
    if (!loggedChannelOutOfRange) {
        loggedChannelOutOfRange = true;
        const MicBrandInfo t = target();
        Util::writeLog(QLatin1String(function),
                       QStringLiteral("%1 .. channel out of range, report dropped .. channel=%2, "
                                      "micBrandName=%3, port=%4, deviceID=%5")
                           .arg(QLatin1String(function))
                           .arg(channel)
                           .arg(t.micBrandName)
                           .arg(t.port)
                           .arg(deviceID),
                       false, TraceHub::MINOR_WARNING);
    }
    return false;
}

// ---- Reports of the current handler -----------------------------------------------

void VoiceTrackingRules::handleChannelStateResult(int triggerChannel, int channelState,
                                                  const QVariant &micData)
{
    // Only on reports are tested for range. An off report passes, so it can always end a focus.
    if (channelState == kChannelOn && !acceptsReportedChannel(triggerChannel, "handleChannelStateResult"))
        return;
    // On these targets a report for the focused channel stops a pending trigger whatever its
    // state, unless sameChannel is set.
    if (isPolledTarget() && triggerChannel == focusChannel && !sameChannel)
        triggerTimer->stop();
    setChannelState(triggerChannel, channelState, micData);
}

void VoiceTrackingRules::moveFocusTo(int channel)
{
    // The number, the flag and the handler's copy change together here, so that no one acts on an
    // outdated focus.
    focusChannel = channel;
    channelFocused = channel != -1;
    if (link.focusMoved)
        link.focusMoved(channel);
}

void VoiceTrackingRules::setChannelState(int channel, int state, const QVariant &micData)
{
    // The whole report is dropped, including the countdown check at the end.
    if (!hasHandler() || !isTriggerChannelValid(deviceID, channel))
        return;

    if (state == kChannelOff) {
        if (channelFocused && channel == focusChannel) {
            // With sameChannel set the channel keeps its focus and a pending trigger goes on; only
            // the finished signal below is sent.
            if (!sameChannel) {
                emit channelLabelUnfocused(channel, deviceID, micData);
                // A talker who stops early moves no camera: with a trigger time of 2000 ms, an off
                // after 1200 ms cancels the request.
                if (mode == 0)
                    triggerTimer->stop();
                moveFocusTo(-1);
            }
            emit focusedTalkerFinished(deviceID, cameraID, cameraIp);
        }
    } else if (state == kChannelOn) {
        // Any valid channel that comes on cancels the way back to Preset 0, even one that gets no
        // focus.
        if (mode == 0)
            goDefaultPresetTimer->stop();
        // The first talker keeps the focus; others are ignored until it is released. In CM and DS
        // nobody gets it, because the camera is meant to stay on Preset 0.
        if (!channelFocused && !inMultipleSpeakerCM && !inMultipleSpeakerDS) {
            moveFocusTo(channel);
            if (mode == 0) {
                triggerTimer->setInterval(triggerTimeMs);
                triggerTimer->start();
            }
            emit channelLabelFocused(channel, deviceID, micData);
        }
    }

    // Runs after off and on alike. In CM or DS an on report stops the countdown above but takes no
    // focus, so this starts it again with the full time.
    startGoDefaultCountdownWhenIdle();
}

void VoiceTrackingRules::startGoDefaultCountdownWhenIdle()
{
    // The test for a running timer keeps repeated off reports from pushing the return back. A
    // goBackDefaultTime of 0 turns the return off.
    if (focusChannel == -1 && mode == 0 && goBackDefaultTime > 0 && !goDefaultPresetTimer->isActive()) {
        goDefaultPresetTimer->setInterval(goBackDefaultTime);
        goDefaultPresetTimer->start();
    }
}

void VoiceTrackingRules::handleSignalResult(int triggerChId, bool signalState)
{
    if (signalState) {
        // Only on reports are tested here, so an off report can always remove a channel from the
        // list.
        if (!acceptsReportedChannel(triggerChId, "handleSignalResult"))
            return;
        emit audioIndicatorShown(triggerChId, deviceID);
        // The list holds a channel once, in the order the channels became active. The DS count and
        // the choice of the next talker both rely on this.
        if (!activeChannelList.contains(triggerChId))
            activeChannelList.append(triggerChId);
    } else {
        emit audioIndicatorHidden(triggerChId, deviceID);
        activeChannelList.removeAll(triggerChId);
    }
    // Each change of the list can begin or end DS.
    checkMultipleSpeakerDS();
}

void VoiceTrackingRules::handleFarEndSpeakerResult(bool signalState)
{
    const MicBrandInfo t = target();
    if (!(t.isSennheiserTcp() || t.isSennheiserTccm()))
        return;
    // A time of 0 or less turns the far-end rule off.
    if (farEndSpeakerTriggerTime <= 0)
        return;
    if (signalState) {
        if (mode == 0)
            goDefaultPresetTimer->stop();
        // The far end takes over, so local channels lose focus and indicators before the wait
        // begins.
        initFocusState();
        // Repeated on reports leave the running wait alone; otherwise it would never end while the
        // far end talks.
        if (!farEndSpeakerTimer->isActive()) {
            farEndSpeakerTimer->setInterval(farEndSpeakerTriggerTime);
            farEndSpeakerTimer->start();
        }
        return;
    }
    farEndSpeakerTimer->stop();
    // The finished signal is sent only if a far-end preset was requested. A far end that falls
    // silent before the timer fires leaves the camera alone.
    if (farEndPresetSent) {
        emit focusedTalkerFinished(deviceID, cameraID, cameraIp);
        farEndPresetSent = false;
    }
}

void VoiceTrackingRules::restartClearFocusTimer()
{
    clearFocusTimer->stop();
    clearFocusTimer->setInterval(clearFocusTime);
    clearFocusTimer->start();
}

void VoiceTrackingRules::setIsSameChannel(bool same)
{
    sameChannel = same;
}

void VoiceTrackingRules::setMuteAll(bool muted)
{
    // Set before reconfigChannelUi(), which draws nothing while muteAll is true.
    muteAll = muted;
    if (!muted) {
        reconfigChannelUi();
        return;
    }
    // Unlike startGoDefaultCountdownWhenIdle(), this does not ask for a free focus: muting starts
    // the countdown even while a channel holds it.
    if (goBackDefaultTime > 0 && !goDefaultPresetTimer->isActive() && mode == 0) {
        goDefaultPresetTimer->setInterval(goBackDefaultTime);
        goDefaultPresetTimer->start();
    }
}

void VoiceTrackingRules::handlerReinitialised()
{
    // A handler that comes back on the same channel keeps its focus and its pending trigger.
    if (sameChannel || mode != 0)
        return;
    triggerTimer->stop();
    initFocusState();
}

void VoiceTrackingRules::clearCurrentFocus()
{
    if (mode != 0 || focusChannel < 0)
        return;
    const int channel = focusChannel;
    // Acts out the two off reports that did not arrive: first the signal, then the channel state.
    // Focus, indicators and countdown thus follow the usual path.
    handleSignalResult(channel, false);
    handleChannelStateResult(channel, kChannelOff, QVariant());
}

// ---- Link events ---------------------------------------------------------------------

void VoiceTrackingRules::linkUp()
{
    // Lets the new connection log one out-of-range report again.
    loggedChannelOutOfRange = false;
    initFocusState();
    stopGoDefaultPresetTimer();
}

void VoiceTrackingRules::linkLost()
{
    initFocusState();
    focusChannel = -1;
    // Both marks belong to the connection that ended and must not affect the next one.
    sameChannel = false;
    muteAll = false;
}

void VoiceTrackingRules::initFocusState()
{
    channelFocused = false;
    focusChannel = -1;
    if (link.focusMoved)
        link.focusMoved(-1);
    activeChannelList.clear();
    // Every label is reset, not just those known to be lit, so the display matches the empty
    // state. With a channelCount of 0 nothing is emitted. inMultipleSpeakerDS stays as it is until
    // the next DS check.
    for (int channel = 0; channel < channelCount; ++channel) {
        emit audioIndicatorHidden(channel, deviceID);
        emit channelLabelUnfocused(channel, deviceID, QVariant());
    }
}

void VoiceTrackingRules::stopGoDefaultPresetTimer()
{
    if (mode == 0 && goDefaultPresetTimer->isActive())
        goDefaultPresetTimer->stop();
}

void VoiceTrackingRules::shutDown()
{
    // Stops all six timers so that no action fires later. No signals are sent, and the mode flags
    // remain.
    for (TrackingTimer *timer : {goDefaultPresetTimer, farEndSpeakerTimer, triggerTimer,
                                 multipleSpeakerQuitTimer, multipleSpeakerDSTimer, clearFocusTimer})
        timer->stop();
    chList.clear();
    activeChannelList.clear();
}

// ---- Trigger and preset requests -----------------------------------------------------

void VoiceTrackingRules::sendTriggerChannel()
{
    switch (multipleSpeaker) {
    case 0:
        // With the option off, nothing of an earlier CM phase may hold back a talker.
        talkerHistory.clear();
        inMultipleSpeakerCM = false;
        emit presetPreparationRequested(deviceID);
        break;
    case kDsEveryChannel:
    case kDsPresetChannels:
        // During DS the camera stays on Preset 0, so the trigger is swallowed.
        if (!inMultipleSpeakerDS)
            emit presetPreparationRequested(deviceID);
        break;
    case kCmEveryTrigger:
    case kCmPresetTriggers: {
        // A trigger outside mode 0, or from a channel without a preset under the second code, is
        // passed on without being counted.
        if (mode != 0 || (multipleSpeaker == kCmPresetTriggers && getPresetByChannel(focusChannel) < 0)) {
            emit presetPreparationRequested(deviceID);
            break;
        }
        // Read before the count, which may switch CM on. The trigger that enters CM is still
        // passed on; those during CM are not.
        const bool wasInCm = inMultipleSpeakerCM;
        countMultipleSpeakerTrigger();
        if (!wasInCm)
            emit presetPreparationRequested(deviceID);
        break;
    }
    default:
        emit presetPreparationRequested(deviceID);
        break;
    }
}

void VoiceTrackingRules::prepareSetPreset(const QList<PTZDevice> &list)
{
    if (list.isEmpty())
        return;
    // The records must be in place first, as the request reads its preset and link state from
    // them.
    setDeviceList(list);
    prepareSetPreset();
}

void VoiceTrackingRules::prepareSetPreset()
{
    if (mode != 0)
        return;

    // Without a focus the channel is -1 and so is the preset, so a trigger that arrives late
    // requests nothing.
    const int preset = getPresetByChannel(focusChannel);
    const PTZDevice *device = findDevice(deviceID);
    if (!device || preset < 0 || !isTriggerChannelValid(deviceID, focusChannel))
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
                       .arg(triggerTimeMs)
                       .arg(preset)
                       .arg(focusChannel));
    // Comes after the log line, so a request that is refused here still leaves a trace.
    if (!isLinkedRecord(*device))
        return;

    QString requestCameraId;
    QString requestCameraIp;
    if (!addressCamera(&requestCameraId, &requestCameraIp))
        return;
    emit presetRequested(deviceID, requestCameraId, requestCameraIp, focusChannel, preset, false);
}

bool VoiceTrackingRules::addressCamera(QString *requestCameraId, QString *requestCameraIp)
{
    // The login state is asked first, so it wins when a USB camera is connected too. The other
    // address is cleared in its member as well, so later signals carry only the address in use
    // until it is set again.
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
    // No camera can be reached; callers then send no request.
    return false;
}

bool VoiceTrackingRules::requestPresetZero(const QString &function, const QString &consoleText,
                                           int channel, bool flag)
{
    Util::writeLog(function, QStringLiteral("SocketTcpConnect .. %1 .. cameraIp=%2, cameraID=%3")
                                 .arg(function, cameraIp, cameraID));
    if (consoleOn)
        emit consoleLine(deviceID, consoleText);
    // Emitted before the camera is looked up, so it is sent even when the method returns false.
    emit moveDefaultEnabled(deviceID);
    QString requestCameraId;
    QString requestCameraIp;
    if (!addressCamera(&requestCameraId, &requestCameraIp))
        return false;
    // Preset 0 is fixed here. The channel tells the reason: -1 for the normal return and for
    // multiple speakers, -2 for the far end.
    emit presetRequested(deviceID, requestCameraId, requestCameraIp, channel, 0, flag);
    return true;
}

void VoiceTrackingRules::sendGoDefaultPreset()
{
    requestPresetZero(QStringLiteral("sendGoDefaultPreset"), QStringLiteral("Time to go to Preset 0."),
                      -1, true);
}

void VoiceTrackingRules::multiSpeakerGoDefaultPreset(bool backToPriorityGroup)
{
    requestPresetZero(QStringLiteral("multiSpeakerGoDefaultPreset"),
                      QStringLiteral("Multiple speakers go to Preset 0."), -1, backToPriorityGroup);
}

void VoiceTrackingRules::farEndSpeakerGoDefaultPreset()
{
    // Remembered only if the request was sent; handleFarEndSpeakerResult() uses it to decide on
    // the finished signal.
    if (requestPresetZero(QStringLiteral("farEndSpeakerGoDefaultPreset"),
                          QStringLiteral("Far end speaker go to Preset 0."), -2, false))
        farEndPresetSent = true;
}

// ---- Multiple speakers ---------------------------------------------------------------

void VoiceTrackingRules::countMultipleSpeakerTrigger()
{
    const qint64 now = clock->nowMs();
    talkerHistory.append(TalkerEntry{focusChannel, now});

    // Entries further back than both windows can no longer change a count.
    const qint64 keep = qMax(qMax(multipleSpeakerTriggerTime, multipleSpeakerQuitTime), 0);
    // The entry just added always stays, even with a window of 0, so last() below has something to
    // return.
    while (talkerHistory.size() > 1
           && (now - talkerHistory.first().atMs >= keep || talkerHistory.size() > kTalkerHistoryCap))
        talkerHistory.removeFirst();

    const qint64 window = inMultipleSpeakerCM ? multipleSpeakerQuitTime : multipleSpeakerTriggerTime;
    // Walks back from the newest entry and counts changes of talker. With a window of 10000 ms,
    // channel 0 at 0, channel 1 at 3000 and channel 0 at 6000 give three segments and enter CM;
    // channels 0, 0, 1 give two.
    int segments = 1;
    for (int i = talkerHistory.size() - 1; i > 0 && segments < kCmSegments; --i) {
        const TalkerEntry &newer = talkerHistory.at(i);
        const TalkerEntry &older = talkerHistory.at(i - 1);
        if (newer.channel == older.channel)
            continue;
        // Entries are in time order, so once one is too old the rest are as well. An age equal to
        // the window is already outside.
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
    // Keeps only the current talker, so the changes that led into CM are not counted a second time
    // to prolong it.
    const TalkerEntry latest = talkerHistory.last();
    talkerHistory.clear();
    talkerHistory.append(latest);
    // Ends the focus through the normal off path, so label, trigger timer and handler are updated
    // before the camera leaves.
    if (focusChannel >= 0)
        handleChannelStateResult(focusChannel, kChannelOff, QVariant());
    multiSpeakerGoDefaultPreset(true);
}

bool VoiceTrackingRules::isMultipleSpeakerDSCondition() const
{
    if (mode != 0)
        return false;
    if (multipleSpeaker != kDsEveryChannel && multipleSpeaker != kDsPresetChannels)
        return false;
    // Quick exit; the loop below still has to find two channels that qualify.
    if (activeChannelList.size() < 2)
        return false;
    int qualifying = 0;
    for (int channel : activeChannelList) {
        if (!isTriggerChannelValid(deviceID, channel))
            continue;
        // Under this code a channel without a preset is passed over: of active channels 0, 1 and 2
        // with presets on 0 and 2, two qualify.
        if (multipleSpeaker == kDsPresetChannels && getPresetByChannel(channel) < 0)
            continue;
        if (++qualifying >= 2)
            return true;
    }
    return false;
}

void VoiceTrackingRules::checkMultipleSpeakerDS()
{
    if (!isMultipleSpeakerDSCondition()) {
        // Also cancels a hold time that has not run out, so an overlap shorter than 1000 ms never
        // becomes DS.
        stopMultipleSpeakerDSTimer();
        return;
    }
    // A running hold time is not restarted, so a third talker does not delay DS.
    if (!inMultipleSpeakerDS && !multipleSpeakerDSTimer->isActive())
        multipleSpeakerDSTimer->start();
}

void VoiceTrackingRules::stopMultipleSpeakerDSTimer()
{
    multipleSpeakerDSTimer->stop();
    if (!inMultipleSpeakerDS)
        return;
    // Must be cleared before the on report below, since setChannelState() gives no focus during
    // DS.
    inMultipleSpeakerDS = false;
    // The remaining talker was refused the focus during DS and may send no new on report, so one
    // is made here for the channel active longest. It then waits the usual trigger time.
    if (!channelFocused && mode == 0 && !activeChannelList.isEmpty())
        handleChannelStateResult(activeChannelList.first(), kChannelOn, QVariant());
}

void VoiceTrackingRules::multipleSpeakerDSTimerTimeout()
{
    // Set first, so no channel can take the focus that is released next.
    inMultipleSpeakerDS = true;
    if (focusChannel >= 0 && mode == 0)
        handleChannelStateResult(focusChannel, kChannelOff, QVariant());
    multiSpeakerGoDefaultPreset(true);
}

void VoiceTrackingRules::multipleSpeakerQuitTimerTimeout()
{
    Util::writeLog(QStringLiteral("multipleSpeakerQuitTimerTimeout"),
                   QStringLiteral("((((Quit multiple speaker mode - CM))))"));
    // Also reached from setTriggerTime(). No talker is given the focus here; the next on report
    // does that.
    inMultipleSpeakerCM = false;
    talkerHistory.clear();
    // Mode 1 works with positions, so leaving CM clears the stored one.
    if (mode == 1)
        sendClearPosition();
}

void VoiceTrackingRules::sendClearPosition()
{
    // There is no position to clear in mode 0.
    if (mode == 0)
        return;
    emit positionCleared(deviceID);
    emit focusedTalkerFinished(deviceID, cameraID, cameraIp);
}

// ---- Live view ---------------------------------------------------------------------

void VoiceTrackingRules::updateChannelState()
{
    const MicBrandInfo t = target();
    Util::writeLog(QStringLiteral("updateChannelState"),
                   QStringLiteral("updateChannelState .. deviceID=%1, micBrandName=%2, port=%3, isMuteAll=%4")
                       .arg(deviceID)
                       .arg(t.micBrandName)
                       .arg(t.port)
                       .arg(muteAll ? 1 : 0));
    // Nothing is drawn while muted; unmuting repaints through reconfigChannelUi().
    if (muteAll)
        return;
    // Only repeats signals for what is already known. No timer, focus or list changes, so it can
    // be called at any time.
    for (int channel : qAsConst(activeChannelList))
        emit audioIndicatorShown(channel, deviceID);
    // The record may have changed since the focus was given, so the channel is checked again
    // before its label is lit.
    if (focusChannel != -1 && isTriggerChannelValid(deviceID, focusChannel))
        emit channelLabelFocused(focusChannel, deviceID, QVariant());
}

void VoiceTrackingRules::reconfigChannelUi()
{
    if (muteAll)
        return;
    for (int channel : qAsConst(activeChannelList))
        emit audioIndicatorShown(channel, deviceID);
    // focusChannel is meaningful only while this flag is set.
    if (channelFocused)
        emit channelLabelFocused(focusChannel, deviceID, QVariant());
}
