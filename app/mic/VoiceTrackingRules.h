#pragma once

#include "foundation/PTZDevice.h"
#include "mic/MicBrandInfo.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class MicClock;
class TrackingTimer;

// The voice-tracking rules of one group.
//
// Decides which channel holds the focus, waits the trigger time before it
// asks for that channel's camera preset, sends the camera to Preset 0 after
// silence, for a far-end talker or when several people talk at once
// (multiple-speaker modes CM and DS), and tells the main window which
// channels are live. It talks to no camera and no socket: its answers are
// signals, which the group's engine (SocketTcpConnect) relays to the main
// window unchanged and in order.
//
// Inputs: the channel, audio-signal, far-end, mute and same-channel reports
// of the group's protocol handler; the main window's options, camera state
// and device list; the link's connection events; and a clock (MicClock)
// that runs the six single-shot tracking timers. The little it needs from
// the microphone link comes through a Link of functions.
//
// Channels are numbered from 0; channel k stands for the group's stored
// channel value ch(k+1). Reports of "on" for channels outside 0..127 are
// dropped (logged once per connection).
//
// GUI thread only. The engine owns it (child QObject); it owns its timers
// and shares the clock. Its lists are bounded: 128 channel values, at most
// 128 active channels, at most 256 talker-history entries.
class VoiceTrackingRules : public QObject
{
    Q_OBJECT

public:
    // What the rules ask of the microphone link and tell its current
    // protocol handler. An empty function counts as "no handler", "not
    // connected", the default target, or nothing to tell.
    struct Link
    {
        // A protocol handler is current: only then are channel reports acted on.
        std::function<bool()> hasHandler;
        // The link is up (a change of timing values then ends CM at once).
        std::function<bool()> isConnected;
        // The connection target being served (brand key, port, variant).
        std::function<MicBrandInfo()> target;
        // The current handler's focused channel follows the focus (-1: none).
        std::function<void(int channel)> focusMoved;
        // The current handler receives the group's channel list after each
        // device list.
        std::function<void(const QList<QString> &chList)> channelListBuilt;
    };

    explicit VoiceTrackingRules(QObject *parent = nullptr);
    ~VoiceTrackingRules() override;

    // ---- Set-up ------------------------------------------------------------
    void setLink(Link newLink);
    // Time source of the multiple-speaker history and driver of the tracking
    // timers; null: the system clock (MicClock::system()).
    void setClock(std::shared_ptr<MicClock> clock);
    // The group's id and its camera's address; the microphone address only
    // appears in log lines.
    void setGroup(int deviceId, const QString &cameraIp, const QString &micIp);
    // Channels whose indicator and label the focus reset clears (0..128).
    void setChannelCount(int count);
    // The group's own record, handed over whenever the group changes: it
    // gives the channel count, the link and remote-control states and the
    // 128 channel values (the channel list, told to the current handler).
    // A record of another group is ignored.
    void setGroupRecord(const PTZDevice &record);
    // A list of records that holds the group's: its record as above. A list
    // without the group forgets the record and keeps the previous channel
    // list. Only the group's record is kept.
    void setDeviceList(const QList<PTZDevice> &list);
    // Builds the channel list from the record again and tells the current
    // handler (a handler that became ready).
    void refreshChannelList();

    // ---- Options and camera state (main window) ----------------------------
    // The six timing values of the trigger-time settings, in ms (the
    // multiple-speaker code third): 0x11 and 0x41 CM, 0x21 and 0x81 DS, 0 off.
    void setTriggerTime(int triggerPresetTime, int goBackDefaultTime, int multipleSpeaker,
                        int multipleSpeakerTriggerTime, int multipleSpeakerQuitTime,
                        int farEndSpeakerTriggerTime);
    // 0 channel tracking (presets), 1 coordinates mode.
    void setCurrentMode(int mode);
    // The rules' own console lines (Preset 0 requests) are emitted.
    void setConsoleLogEnabled(bool enabled);
    void setCameraLoginState(bool loggedIn);
    void setCameraConnectState(bool connected, const QString &cameraId);
    // The USB camera's state alone; its id stays stored.
    void setUsbCameraState(bool connected);

    // ---- Reports of the current handler ------------------------------------
    // State 2 on, 1 off; micData travels unchanged to the label signals.
    void handleChannelStateResult(int triggerChannel, int channelState, const QVariant &micData);
    void handleSignalResult(int triggerChId, bool signalState);
    void handleFarEndSpeakerResult(bool signalState);
    void restartClearFocusTimer();
    void setIsSameChannel(bool same);
    // All microphones muted or not: starts the go-to-Preset-0 countdown or
    // shows the live channels again.
    void setMuteAll(bool muted);
    // The handler re-initialised its channel state: drops the focus unless
    // the talker is the same or the mode is coordinates.
    void handlerReinitialised();

    // ---- Link events (engine) ----------------------------------------------
    // The link came up: a fresh focus, no countdown, out-of-range reports
    // logged again.
    void linkUp();
    // The link was lost: a fresh focus, neither same channel nor mute.
    void linkLost();
    // The focus reset: no focus, no active channel, every channel below the
    // channel count hidden and unfocused. Leaves the timers alone.
    void initFocusState();
    // Stops a running go-to-Preset-0 countdown (channel tracking mode only).
    void stopGoDefaultPresetTimer();
    // Stops every timer and forgets the channel list and the live channels
    // (the engine's end).
    void shutDown();

    // ---- Main window requests ------------------------------------------------
    // The answer to presetPreparationRequested: the focused channel's
    // preset request, from the group record held, when the group may move
    // its camera.
    void prepareSetPreset();
    // The same after setDeviceList(list); an empty list asks for nothing.
    void prepareSetPreset(const QList<PTZDevice> &list);
    // Repaint of the live channels when the group is selected (log line).
    void updateChannelState();
    // Repaint of the live channels (also after an unmute).
    void reconfigChannelUi();

    // ---- Timer actions ---------------------------------------------------------
    // Run by the tracking timers; public so the engine's slots of the same
    // names keep working.
    void sendTriggerChannel();
    void sendGoDefaultPreset();
    void farEndSpeakerGoDefaultPreset();
    void multiSpeakerGoDefaultPreset(bool backToPriorityGroup);
    void multipleSpeakerQuitTimerTimeout();
    void multipleSpeakerDSTimerTimeout();
    void clearCurrentFocus();
    void sendClearPosition();

    // ---- State -------------------------------------------------------------------
    int currentMode() const { return mode; }
    int triggerPresetTime() const { return triggerTimeMs; }
    bool consoleLogEnabled() const { return consoleOn; }
    int focusChannelId() const { return focusChannel; }
    bool isChannelFocused() const { return channelFocused; }
    bool isSameChannel() const { return sameChannel; }
    bool isMuteAll() const { return muteAll; }
    bool isInMultipleSpeakerCM() const { return inMultipleSpeakerCM; }
    bool isInMultipleSpeakerDS() const { return inMultipleSpeakerDS; }
    // The multiple-speaker quit timer runs (which can differ from the mode flag).
    bool isMultipleSpeakerQuitTimerActive() const;
    QList<int> activeChannels() const { return activeChannelList; }
    QList<QString> channelList() const { return chList; }
    // The group's record; false when none is held.
    bool hasGroupRecord() const { return groupKnown; }

signals:
    // The main window is to answer with prepareSetPreset().
    void presetPreparationRequested(int deviceId);
    // A preset request: the focused channel's preset (channel >= 0, flag
    // false), Preset 0 after silence or for several talkers (channel -1,
    // flag true), Preset 0 for a far-end talker (channel -2, flag false).
    void presetRequested(int deviceId, QString cameraId, QString cameraIp, int channelId,
                         int presetValue, bool defaultPresetTimerTriggered);
    // Right before every Preset 0 request, also when none can be sent.
    void moveDefaultEnabled(int deviceId);
    void focusedTalkerFinished(int deviceId, QString cameraId, QString cameraIp);
    void audioIndicatorShown(int triggerChId, int deviceId);
    void audioIndicatorHidden(int triggerChId, int deviceId);
    void channelLabelFocused(int triggerChId, int deviceId, QVariant micData);
    void channelLabelUnfocused(int triggerChId, int deviceId, QVariant micData);
    // Coordinates mode: the talker position is to be cleared.
    void positionCleared(int deviceId);
    void consoleLine(int deviceId, QString line);

private:
    struct TalkerEntry
    {
        int channel = -1;
        qint64 atMs = 0; // clock time of the trigger
    };

    TrackingTimer *makeTimer(const char *name, int intervalMs, void (VoiceTrackingRules::*action)());
    bool hasHandler() const;
    MicBrandInfo target() const;
    const PTZDevice *findDevice(int deviceId) const;
    void buildChannelList();
    bool isTriggerChannelValid(int deviceId, int channel) const;
    int getPresetByChannel(int channel) const;
    bool isPolledTarget() const;
    bool acceptsReportedChannel(int channel, const char *function);
    void setChannelState(int channel, int state, const QVariant &micData);
    void moveFocusTo(int channel);
    void startGoDefaultCountdownWhenIdle();
    bool addressCamera(QString *requestCameraId, QString *requestCameraIp);
    bool requestPresetZero(const QString &function, const QString &consoleText, int channel, bool flag);
    void countMultipleSpeakerTrigger();
    bool isMultipleSpeakerDSCondition() const;
    void checkMultipleSpeakerDS();
    void stopMultipleSpeakerDSTimer();

    Link link;
    std::shared_ptr<MicClock> clock;

    // ---- Group -------------------------------------------------------------------
    int deviceID = -1;
    QString cameraIp;
    QString micIp;
    int channelCount = 8;
    // The group's own record (groupKnown), kept up to date by the window.
    PTZDevice group;
    bool groupKnown = false;
    QList<QString> chList;

    // ---- Options and camera state ----------------------------------------------------
    int mode = 0;
    bool consoleOn = false;
    int triggerTimeMs = 1000;
    int goBackDefaultTime = 0;
    int multipleSpeaker = 0;
    int multipleSpeakerTriggerTime = 5000;
    int multipleSpeakerQuitTime = 5000;
    int farEndSpeakerTriggerTime = 0;
    // Interval of clearFocusTimer: 1000 ms until the first setTriggerTime,
    // then the trigger time + 500 ms.
    int clearFocusTime = 1000;
    bool cameraLoginState = false;
    bool usbCameraState = false;
    QString cameraID;

    // ---- Focus and live channels ----------------------------------------------------
    int focusChannel = -1;
    bool channelFocused = false;
    bool sameChannel = false;
    bool muteAll = false;
    QList<int> activeChannelList;
    QList<TalkerEntry> talkerHistory;
    bool inMultipleSpeakerCM = false;
    bool inMultipleSpeakerDS = false;
    bool farEndPresetSent = false;
    // An out-of-range channel report was logged on this connection.
    bool loggedChannelOutOfRange = false;

    // ---- Timers (children) -------------------------------------------------------------
    TrackingTimer *goDefaultPresetTimer = nullptr;
    TrackingTimer *farEndSpeakerTimer = nullptr;
    TrackingTimer *triggerTimer = nullptr;
    TrackingTimer *multipleSpeakerQuitTimer = nullptr;
    TrackingTimer *multipleSpeakerDSTimer = nullptr;
    TrackingTimer *clearFocusTimer = nullptr;
};
