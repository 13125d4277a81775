// The engine's tracking interface: the rules object and its wiring, and the
// main window's and the handler's tracking calls, forwarded to the rules.

#include "mic/SocketTcpConnect.h"

#include "mic/GetMicObjectHandler.h"
#include "mic/MicYamahaCheck.h"
#include "mic/VoiceTrackingRules.h"

// Must run before the other methods of this part: they use rules without a null check. The engine
// is passed as the QObject parent, so the rules object is deleted together with it.
void SocketTcpConnect::createTrackingRules()
{
    rules = new VoiceTrackingRules(this);
    using R = VoiceTrackingRules;
    using E = SocketTcpConnect;
    // The rules only emit signals and know nothing of the engine's class; each signal is handed to
    // one engine member here. A new signal of the rules has no effect on the engine until it is
    // connected in this block.
    connect(rules, &R::presetPreparationRequested, this, &E::emitPrepareSetPreset);
    connect(rules, &R::presetRequested, this, &E::emitSetPreset);
    connect(rules, &R::moveDefaultEnabled, this, &E::enableMoveDefault);
    connect(rules, &R::focusedTalkerFinished, this, &E::emitFocusedDeviceFinish);
    connect(rules, &R::audioIndicatorShown, this, &E::emitAudioIndicatorShow);
    connect(rules, &R::audioIndicatorHidden, this, &E::emitAudioIndicatorHide);
    connect(rules, &R::channelLabelFocused, this, &E::emitChannelLabelFocus);
    connect(rules, &R::channelLabelUnfocused, this, &E::emitChannelLabelUnfocus);
    connect(rules, &R::positionCleared, this, &E::emitClearPosition);
    connect(rules, &R::consoleLine, this, &E::emitOutputConsoleLog);

    // The callbacks capture the engine and are evaluated at each call, so the rules see the
    // handler, status and target of that moment and not a copy from set-up time.
    VoiceTrackingRules::Link link;
    link.hasHandler = [this]() { return currentHandler != nullptr; };
    link.isConnected = [this]() { return socketStatus == SocketStatus::Connected; };
    link.target = [this]() { return micBrandInfo; };
    // A channel of -1 means that no channel has the focus. The handler pointer is tested because
    // the focus can be reset while no handler is in use.
    link.focusMoved = [this](int channel) {
        if (currentHandler)
            currentHandler->setFocusedChannel(channel);
    };
    link.channelListBuilt = [this](const QList<QString> &list) {
        if (currentHandler)
            currentHandler->setChList(list);
    };
    // Until this call the link is empty. The rules test each callback before calling it, so their
    // constructor can run without one.
    rules->setLink(std::move(link));
}

// ---- Set-up by the main window ----------------------------------------------

void SocketTcpConnect::setClock(std::shared_ptr<MicClock> newClock)
{
    // A null clock selects the system clock.
    rules->setClock(std::move(newClock));
}

void SocketTcpConnect::setGroupRecord(const PTZDevice &record)
{
    // A record whose did differs from the rules' own deviceID is ignored.
    rules->setGroupRecord(record);
}

void SocketTcpConnect::setDeviceList(const QList<PTZDevice> &list)
{
    // If the list has no record of this group, the rules treat the group as unknown and reject its
    // channels.
    rules->setDeviceList(list);
}

void SocketTcpConnect::initFocusState()
{
    rules->initFocusState();
}

void SocketTcpConnect::stopGoDefaultPresetTimer()
{
    // Stops the countdown in mode 0 only; in other modes it keeps running.
    rules->stopGoDefaultPresetTimer();
}

void SocketTcpConnect::setTriggerTime(int newTriggerPresetTime, int newGoBackDefaultTime,
                                      int newMultipleSpeaker, int newMultipleSpeakerTriggerTime,
                                      int newMultipleSpeakerQuitTime,
                                      int newFarEndSpeakerTriggerTime)
{
    rules->setTriggerTime(newTriggerPresetTime, newGoBackDefaultTime, newMultipleSpeaker,
                          newMultipleSpeakerTriggerTime, newMultipleSpeakerQuitTime,
                          newFarEndSpeakerTriggerTime);
    // Done after the rules took the new options, so the handler gets the trigger time the rules
    // hold.
    if (currentHandler)
        currentHandler->setTriggerPresetTime(rules->triggerPresetTime());
}

int SocketTcpConnect::getTriggerPresetTime() const
{
    return rules->triggerPresetTime();
}

void SocketTcpConnect::setCameraLoginState(bool loggedIn)
{
    // A logged-in camera takes precedence over a USB camera when a preset request is addressed.
    rules->setCameraLoginState(loggedIn);
}

void SocketTcpConnect::setCameraConnectState(bool connected, QString cameraId)
{
    rules->setCameraConnectState(connected, cameraId);
}

void SocketTcpConnect::prepareSetPreset()
{
    rules->prepareSetPreset();
}

void SocketTcpConnect::prepareSetPreset(const QList<PTZDevice> &list)
{
    // An empty list does nothing at all: it neither clears the group nor requests a preset.
    rules->prepareSetPreset(list);
}

QList<QString> SocketTcpConnect::getChList() const
{
    return rules->channelList();
}

bool SocketTcpConnect::isInMultipleSpeakerCM() const
{
    return rules->isInMultipleSpeakerCM();
}

int SocketTcpConnect::getCurrentMode() const
{
    return rules->currentMode();
}

bool SocketTcpConnect::isMultipleSpeakerQuitTimerActive() const
{
    return rules->isMultipleSpeakerQuitTimerActive();
}

bool SocketTcpConnect::isInMultipleSpeakerDS() const
{
    return rules->isInMultipleSpeakerDS();
}

// ---- Reports of the current handler -----------------------------------------------

void SocketTcpConnect::handleChannelStateResult(int triggerChannel, int channelState,
                                                QVariant micData)
{
    // State 1 is off and 2 is on. Other values neither give nor end the focus.
    rules->handleChannelStateResult(triggerChannel, channelState, micData);
}

void SocketTcpConnect::handleSignalResult(int triggerChId, bool signalState)
{
    rules->handleSignalResult(triggerChId, signalState);
}

void SocketTcpConnect::handleFarEndSpeakerResult(bool signalState)
{
    rules->handleFarEndSpeakerResult(signalState);
}

void SocketTcpConnect::restartClearFocusTimer()
{
    // Each call starts the wait afresh. If the calls stop, clearCurrentFocus() ends the focus
    // after the trigger time plus 500 ms, in mode 0.
    rules->restartClearFocusTimer();
}

// ---- Timer actions (run by the rules' own timers) ---------------------------------

void SocketTcpConnect::sendTriggerChannel()
{
    // The rules connect their timers to their own methods, so a call here runs the action at once
    // and leaves the timer as it was.
    rules->sendTriggerChannel();
}

void SocketTcpConnect::sendGoDefaultPreset()
{
    rules->sendGoDefaultPreset();
}

void SocketTcpConnect::farEndSpeakerGoDefaultPreset()
{
    rules->farEndSpeakerGoDefaultPreset();
}

void SocketTcpConnect::multiSpeakerGoDefaultPreset(bool backToPriorityGroup)
{
    rules->multiSpeakerGoDefaultPreset(backToPriorityGroup);
}

void SocketTcpConnect::multipleSpeakerQuitTimerTimeout()
{
    rules->multipleSpeakerQuitTimerTimeout();
}

void SocketTcpConnect::multipleSpeakerDSTimerTimeout()
{
    rules->multipleSpeakerDSTimerTimeout();
}

void SocketTcpConnect::clearCurrentFocus()
{
    rules->clearCurrentFocus();
}

void SocketTcpConnect::sendClearPosition()
{
    rules->sendClearPosition();
}

// ---- Live view ---------------------------------------------------------------------

void SocketTcpConnect::updateChannelState()
{
    rules->updateChannelState();
    // The rules have repainted from their own state by now; a connected Yamaha target is also
    // asked for its state.
    if (micBrandInfo.isYamaha() && socketStatus == SocketStatus::Connected) {
        GetMicObjectHandler *yamaha = handlerFor(micBrandInfo);
        // Without a handler the current one is kept, as the assignment comes after this test.
        if (!yamaha)
            return;
        currentHandler = yamaha;
        // The check call belongs to MicYamahaCheck, so a handler of another class gives null and
        // is skipped. An empty model name also skips it.
        auto *check = dynamic_cast<MicYamahaCheck *>(yamaha);
        if (check && !yamaha->getModelName().isEmpty())
            check->sendCheckYamaha();
    }
}
