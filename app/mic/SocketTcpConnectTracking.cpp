// Tracking state machine: focus, trigger, go-to-Preset-0, far-end and
// multiple-speaker rules, preset requests.
//
// So far this holds the parts the connection side relies on (the timing
// values, the camera addressing state, the device list refresh of a preset
// answer); the rules that turn channel reports into focus and preset requests
// are added here.

#include "SocketTcpConnect.h"

#include <QTimer>

void SocketTcpConnect::setTriggerTime(int newTriggerPresetTime, int newGoBackDefaultTime,
                                      int newMultipleSpeaker, int newMultipleSpeakerTriggerTime,
                                      int newMultipleSpeakerQuitTime,
                                      int newFarEndSpeakerTriggerTime)
{
    triggerPresetTime = newTriggerPresetTime;
    goBackDefaultTime = newGoBackDefaultTime;
    multipleSpeaker = newMultipleSpeaker;
    multipleSpeakerTriggerTime = newMultipleSpeakerTriggerTime;
    multipleSpeakerQuitTime = newMultipleSpeakerQuitTime;
    farEndSpeakerTriggerTime = newFarEndSpeakerTriggerTime;
}

void SocketTcpConnect::prepareSetPreset(QList<PTZDevice> list)
{
    if (list.isEmpty())
        return;
    setDeviceList(list);
}

void SocketTcpConnect::updateChannelState()
{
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

void SocketTcpConnect::handleChannelStateResult(int triggerChannel, int channelState,
                                                QVariant micData)
{
    Q_UNUSED(triggerChannel)
    Q_UNUSED(channelState)
    Q_UNUSED(micData)
}

void SocketTcpConnect::handleSignalResult(int triggerChId, bool signalState)
{
    Q_UNUSED(triggerChId)
    Q_UNUSED(signalState)
}

void SocketTcpConnect::handleFarEndSpeakerResult(bool signalState)
{
    Q_UNUSED(signalState)
}

void SocketTcpConnect::restartClearFocusTimer()
{
}

void SocketTcpConnect::sendTriggerChannel()
{
}

void SocketTcpConnect::sendGoDefaultPreset()
{
}

void SocketTcpConnect::farEndSpeakerGoDefaultPreset()
{
}

void SocketTcpConnect::multipleSpeakerQuitTimerTimeout()
{
}

void SocketTcpConnect::multipleSpeakerDSTimerTimeout()
{
}

void SocketTcpConnect::clearCurrentFocus()
{
}
