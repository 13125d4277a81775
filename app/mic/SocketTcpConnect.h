#pragma once

#include "mic/MicBrandInfo.h"
#include "mic/MicCommandLogSettings.h"
#include "mic/MicConnectionSeam.h"
#include "mic/MicRefusal.h"
#include "mic/MicLivenessWatch.h"
#include "foundation/PTZDevice.h"
#include "mic/QSshSocket.h"

#include <QAbstractSocket>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSslError>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class GetMicObjectHandler;
class MicClock;
class MicConnectAttempt;
class QTimer;
class QUdpSocket;
class QTcpSocket;
class QWebSocket;
class QTelnet;
class MulticastReceiver;
class EwdxEndpoint;
class VoiceTrackingRules;

// One group's microphone link and voice-tracking engine.
//
// Owns the eleven protocol handlers, the transports and the timers of its
// group; tries the connection targets (all brands in turn when the group's
// brand text is empty, else the variants of the set brand) until a
// microphone answers, selects and wires the brand's handler, feeds it every
// received text and reconnects every 3000 ms while the group is linked.
// Runs on the GUI thread and never waits there: a TCP attempt ends by its
// own single-shot timer, WebSocket attempts by webSocketTimer.
//
// The tracking rules (focus, trigger, Preset 0, multiple speakers, far end)
// live in VoiceTrackingRules, owned here: the engine feeds it the handler's
// reports and the main window's settings and relays its signals as its own.
//
// The sources are split by role:
//   SocketTcpConnect.cpp          construction, targets, attempts, handler
//                                 selection and wiring
//   SocketTcpConnectEvents.cpp    transport events, readers, reconnection
//   SocketTcpConnectRelays.cpp    options, getters, handler relays
//   SocketTcpConnectTracking.cpp  the tracking interface, forwarded to the rules
//   SocketTcpConnectSsh.cpp       the SSH path (Biamp on port 22)
//   SocketTcpConnectTelnet.cpp    the telnet path (ClearOne on port 23)
//   SocketTcpConnectEwdx.cpp      the shared EW-DX UDP endpoint
//   SocketTcpConnectRefusal.cpp   a refused account, certificate or host key:
//                                 the state shown and the slow retries
//   SocketTcpConnectLiveness.cpp  the end of a link: once per end, the
//                                 liveness watch of polled devices, the
//                                 WebSocket ping and close
class SocketTcpConnect : public QObject
{
    Q_OBJECT

public:
    // The link's state as getSocketStatus() reports it.
    enum class SocketStatus : int {
        Idle = 0,         // not tried since construction
        Connecting = 1,   // an attempt is under way
        Connected = 2,    // the link is up
        Disconnected = 3, // the link was lost or closed
    };

    explicit SocketTcpConnect(QObject *parent = nullptr);
    ~SocketTcpConnect() override;

    // ---- Set-up and connection (main window) -------------------------------
    void initSocketInfo(int deviceId, QString micIp, QString cameraIp, QString micUsername,
                        QString micPassword, QString channelCount);
    void modifySocketInfo(int deviceId, QString micIp, QString cameraIp, QString micUsername,
                          QString micPassword, QString channelCount);
    int setChannelCount(int count);
    void setMicAccount(QString user, QString password);
    void setBrand(QString brandText);
    void socketConnect();
    void setLinkState(QString state);
    QString getLinkState() const { return linkState; }
    QString getMicIp() const;
    // The group's own record, whenever the group changes (a record of
    // another group is ignored); the engine keeps it for its preset requests.
    void setGroupRecord(const PTZDevice &record);
    // The same from a list that holds the group's record (only that record
    // is kept; a list without it forgets the record).
    void setDeviceList(const QList<PTZDevice> &list);
    void socketDisconnect();
    void initFocusState();
    void stopGoDefaultPresetTimer();

    // Test seam: where each target is dialled and the connection times. Set
    // before initSocketInfo(); production uses MicConnectionSeam::production().
    void setConnectionSeam(std::shared_ptr<const MicConnectionSeam> seam);
    // The seam in use (the production seam unless a test set one).
    const MicConnectionSeam &connectionSeam() const { return *seam; }
    // Time source of the tracking rules (wall clock of the multiple-speaker
    // history, driver of the tracking timers); null: the system clock. Tests
    // hand in a clock they move by hand.
    void setClock(std::shared_ptr<MicClock> clock);

    // ---- Options, relays and getters --------------------------------------
    void setCurrentMode(int mode);
    void setChannelPickup(int pickup, bool resetFocus);
    void setTalkerPositionOnly(bool enabled);
    void setChannelIntensityThreshold(int threshold);
    int getChannelPickup() const { return channelPickup; }
    bool getTalkerPositionOnly() const { return talkerPositionOnly; }
    int getChannelIntensityThreshold() const { return channelIntensityThreshold; }
    void setConsoleLogEnabled(bool enabled);
    bool isConsoleLogEnabled() const;
    void setMicAccountData(QString user, QString password);
    void queryAudioLocation();
    void reconfigChannelUi();
    void micChannelOn(int channel);
    void micChannelOff(int channel);
    void voiceTrackingDone(int channel);

    int getDeviceId() const;
    int getSocketStatus() const;
    bool getIsChannelFocused() const;
    bool getIsMuteAll() const;
    // Biamp mute display: false while all is muted or without a Biamp
    // handler; otherwise the handler fills the per-page map and the flag.
    bool getIsMuteChannelPage(QMap<int, bool> &map, bool &flag);
    bool isBosch() const;
    QString getMicUsername() const;
    QString getMicPassword() const;
    // What the device refused last (None while nothing is refused).
    MicRefusal getRefusal() const { return refusal; }
    // The device's certificate or SSH host key was refused: the edit of the
    // group is the way to trust the new one.
    bool isTrustRefused() const;

    // ---- Tracking (main window) -------------------------------------------
    void setTriggerTime(int triggerPresetTime, int goBackDefaultTime, int multipleSpeaker,
                        int multipleSpeakerTriggerTime, int multipleSpeakerQuitTime,
                        int farEndSpeakerTriggerTime);
    // The answer to emitPrepareSetPreset, from the group record held.
    void prepareSetPreset();
    // The same after setDeviceList(list).
    void prepareSetPreset(const QList<PTZDevice> &list);
    // The trigger time the rules hold now (ms).
    int getTriggerPresetTime() const;
    void updateChannelState();
    void setCameraLoginState(bool loggedIn);
    void setCameraConnectState(bool connected, QString cameraId);

    // Read-only views for diagnostics and tests.
    MicBrandInfo getMicBrandInfo() const { return micBrandInfo; }
    bool getAutoDetectBrand() const { return autoDetectBrand; }
    int getChannelCount() const { return channelCount; }
    GetMicObjectHandler *getCurrentHandler() const { return currentHandler; }
    GetMicObjectHandler *handlerFor(const MicBrandInfo &target) const;
    QList<GetMicObjectHandler *> handlers() const;
    QTcpSocket *getTcpSocket() const { return tcpSocket; }
    // The EW-DX endpoint's shared socket while this group holds it.
    QUdpSocket *getUdpSocket() const;
    QWebSocket *getWebSocket() const { return webSocket; }
    QSshSocket *getSshSocket() const { return sshSocket; }
    QList<QString> getChList() const;
    bool isInMultipleSpeakerCM() const;
    bool isInMultipleSpeakerDS() const;
    // Read-only: the current mode (0 channel, 1 coordinates) and whether the
    // multiple-speaker quit timer runs (read before an Active Position
    // coordinate is forwarded).
    int getCurrentMode() const;
    bool isMultipleSpeakerQuitTimerActive() const;

signals:
    void connectSocketState(int did, bool isSocketConnected);
    void emitPrepareSetPreset(int deviceId);
    void emitSetPreset(int deviceId, QString cameraId, QString cameraIp, int channelId,
                       int presetValue, bool defaultPresetTimerTriggered);
    void enableMoveDefault(int deviceId);
    void emitFocusedDeviceFinish(int deviceId, QString cameraId, QString cameraIp);
    void emitAudioIndicatorShow(int triggerChId, int did);
    void emitAudioIndicatorHide(int triggerChId, int did);
    void emitChannelLabelFocus(int triggerChId, int did, QVariant micData);
    void emitChannelLabelUnfocus(int triggerChId, int did, QVariant micData);
    void emitClearPosition(int deviceId);
    void emitOutputConsoleLog(int deviceId, QString log);
    void supportAutoFocus(int deviceId, bool enable);
    void sendCoordinate(QStringList list, int deviceId, QString content);
    void emitMuteAll(bool isMuteAll, int deviceId);
    void emitMuteChannelPage(int deviceId, bool isMute, int channelPageIndex, bool enableMutePage);
    void emitMicModelReady(QString micInfo, int deviceId);
    void emitMicAccountNg(int deviceId);
    // The device presented a certificate (hostKey false) or an SSH host key
    // (true) other than the one remembered for its address; the link is
    // refused and retried slowly until the group is edited.
    void emitMicTrustRefused(int deviceId, bool hostKey);
    void emitFindTakeOverBosch(int deviceId);
    void emitNurevaCoordinate(int deviceId, float x, float y, bool micChannelOn);

private slots:
    // Attempts and targets.
    void checkStatusAfterCallConnect();
    void connectToNextBrand();
    void tcpAttemptFinished(bool connected, bool timedOut);
    void udpIdentityTimeout();

    // Transport events.
    void handleConnected();
    void handleUdpConnected();
    void handleDisconnected();
    void handleUdpDisconnected();
    void tcpSocketError(QAbstractSocket::SocketError error);
    void udpSocketError(QAbstractSocket::SocketError error);
    void readMessage();
    void readUdpMessage();
    void webSocketConnected();
    void webSocketClosed();
    void webSocketError(QAbstractSocket::SocketError error);
    void webSocketSslError(const QList<QSslError> &errors);
    void webSocketTextMessageReceived(QString replayString);
    void webSocketTimeout();
    void webSocketPong(quint64 elapsedTime, const QByteArray &payload);
    void sendWebSocketPing();
    void handleReconnect();
    // The liveness watch found the device silent (SocketTcpConnectLiveness.cpp).
    void deviceSilent(int silentMs, int livenessMs);
    // SSH client (SocketTcpConnectSsh.cpp).
    void readSSHMessage();
    void handleSSHConnected();
    void handleSSHDisconnected();
    void handleSSHError(QSshSocket::SshError error);
    // Telnet client (SocketTcpConnectTelnet.cpp).
    void replyMessageTelnet(const char *msg, int count);
    void onStateChanged(QAbstractSocket::SocketState state);
    void telnetAttemptFinished(bool connected, bool timedOut);

    // Reports of the current handler.
    void clearoneReady();
    void biampReady();
    void nurevaReady();
    void nurevaCoordinate(float x, float y, bool micChannelOn);
    void nurevaNoResponse();
    void handleUpdateInit();
    void enableAutoFocus();
    void deliverCoordinate(QStringList list, QString content);
    void handleMuteAll(bool isMuteAll);
    void handleMuteChannelPage(bool isMute, int channelPageIndex, bool enableMutePage);
    void setIsSameChannel(bool isSameChannel);
    void micModelReady();
    void micAccountNg();
    void micNotFound();
    void atMulticastInfo(QString ip, int port);
    void datagramReceived(QString text);
    void findTakeOverBosch();
    void consoleLog(QString log);
    // The slow retry of a refused log-in on a link that stays up.
    void retryRefusedLogin();

    // Tracking: the handler's reports and the timer actions, forwarded to
    // the rules (VoiceTrackingRules) under their established names.
    void handleChannelStateResult(int triggerChannel, int channelState, QVariant micData);
    void handleSignalResult(int triggerChId, bool signalState);
    void handleFarEndSpeakerResult(bool signalState);
    void restartClearFocusTimer();
    void sendTriggerChannel();
    void sendGoDefaultPreset();
    void farEndSpeakerGoDefaultPreset();
    void multiSpeakerGoDefaultPreset(bool backToPriorityGroup);
    void multipleSpeakerQuitTimerTimeout();
    void multipleSpeakerDSTimerTimeout();
    void clearCurrentFocus();
    void sendClearPosition();

private:
    // Wiring of the current handler. MicHandlerWiring's typed table names
    // the private report slots above.
    friend class MicHandlerWiring;
    void connectSignals();
    void disconnectSignals();

    void createTransports();
    void applyTransportTimes();
    void selectHandler();
    void handOverToHandler();
    void applyBoschDefaultAccount();
    void startTcpAttempt(const MicConnectionSeam::Endpoint &endpoint);
    void startUdpAttempt();
    void startWebSocketAttempt(const MicConnectionSeam::Endpoint &endpoint);
    void abortPendingAttempt();
    void abortWebSocketQuietly();
    void closeWebSocketNormally();
    void closeUdpQuietly();
    // EW-DX: the shared local endpoint (SocketTcpConnectEwdx.cpp).
    void releaseEwdxEndpoint();
    void receiveEwdxDatagram(const QByteArray &datagram);
    void logSocketError(const QString &function, int error, const QString &text);
    // The end of a link (SocketTcpConnectLiveness.cpp): whether an end is
    // already handled, the watch of a live link, a stamp for every text the
    // device sent, and a WebSocket that closed or failed.
    bool endAlreadyHandled() const;
    // The group is online: reported to the window, and from now on a
    // device that stops answering ends the link.
    void reportOnline();
    void startLivenessWatch();
    void stopLivenessWatch();
    MicLivenessWatch::Reading livenessReading() const;
    void heardFromDevice();
    void closeSilentTransport();
    void webSocketEnded(const QString &function, const QString &message);

    // Refusals (SocketTcpConnectRefusal.cpp).
    void clearRefusal();
    // The link stays; the log-in is tried again at the slow cadence.
    void refuseAccount();
    // The attempt ends; the group's cycle goes on at the slow cadence.
    void refuseTrust(MicRefusal kind);
    // The log-in of the current target again (after an account change and
    // for the slow retry).
    void logInAgain();
    // (Re)starts the reconnection timer at the cadence of the moment.
    void restartReconnectTimer();
    QString micAddressForLog() const;

    // The rules' signals become the engine's; they ask the link through
    // functions (SocketTcpConnectTracking.cpp).
    void createTrackingRules();

    // Transports whose clients live in their own sources: the telnet client
    // (ClearOne on port 23), the SSH client (Biamp on port 22) and the
    // multicast receiver (Audio-Technica level data).
    void createTelnet();
    void startTelnetAttempt(const MicConnectionSeam::Endpoint &endpoint);
    void abortTelnetAttempt();
    void closeTelnet();
    void closeTelnetForDestruction();
    void telnetLinkLost();
    void applyTelnetBannerRules(const QString &text);
    void sendTelnetUserName(const QString &user);
    void startSshAttempt(const MicConnectionSeam::Endpoint &endpoint);
    void closeSsh();
    void restartSshLogin();
    void startMulticast(const QString &groupAddress, int port);
    void stopMulticast();

    // ---- Connection state ---------------------------------------------------
    GetMicObjectHandler *currentHandler = nullptr;
    QList<GetMicObjectHandler *> handlerObjects; // in MicHandlerKind order; entries may be null
    SocketStatus socketStatus = SocketStatus::Idle;
    QTcpSocket *tcpSocket = nullptr;
    QUdpSocket *udpSocket = nullptr;
    QTelnet *telnetSocket = nullptr;
    QWebSocket *webSocket = nullptr;
    MulticastReceiver *multicastReceiver = nullptr;
    QSshSocket *sshSocket = nullptr;
    int deviceID = -1;
    QString micIp = QLatin1String("");
    QString linkState = QStringLiteral("true");
    bool isConnected = false;
    QString micUsername = QLatin1String("");
    QString micPassword = QLatin1String("");
    bool logConnectionAttempts = false;
    int channelPickup = 0;
    int channelIntensityThreshold = 80;
    bool talkerPositionOnly = false;
    MicBrandInfo micBrandInfo;
    int channelCount = 8;
    bool autoDetectBrand = false;

    MicCommandLogSettings logSettings;
    std::shared_ptr<const MicConnectionSeam> seam;
    MicConnectAttempt *tcpAttempt = nullptr;
    // The telnet client's attempt; the link is up (its loss is still to be
    // reported); the number of the latest telnet attempt (the banner rules'
    // delayed actions belong to the link they saw).
    MicConnectAttempt *telnetAttempt = nullptr;
    bool telnetLinkUp = false;
    quint64 telnetSession = 0;
    // Address and port of the latest attempt (from the seam).
    MicConnectionSeam::Endpoint currentEndpoint;
    // Datagrams from a sender other than the microphone are dropped; the
    // first one of each connection is logged.
    bool loggedForeignDatagram = false;
    // A WebSocket attempt is under way or its link is up: its error and
    // time-out are acted on once.
    bool webSocketActive = false;
    // Guards the disconnection handling against the transport's own signals
    // while it closes that transport.
    bool inDisconnectHandling = false;
    int disconnectHandlingRuns = 0;
    // What the device refused; the pin check refused the WebSocket's
    // certificate during the handshake under way.
    MicRefusal refusal = MicRefusal::None;
    // The group was last reported online.
    bool reportedOnline = false;
    bool webSocketCertificateRefused = false;
    // The SSH client refused the server's host key; its error follows.
    bool sshHostKeyRefused = false;

    // ---- Tracking ----------------------------------------------------------------
    VoiceTrackingRules *rules = nullptr;

    // ---- Timers ---------------------------------------------------------------
    QTimer *reconnectTimer = nullptr;
    QTimer *webSocketTimer = nullptr;
    // The slow retry of a refused log-in (single-shot).
    QTimer *loginRetryTimer = nullptr;
    // The ping of a live WebSocket link, and the watch of silent devices.
    QTimer *webSocketPingTimer = nullptr;
    MicLivenessWatch *liveness = nullptr;
    // Audio-Technica: multicast datagrams have come on this link, so their
    // stream is watched like a poll.
    bool multicastHeard = false;
    // Sennheiser UDP: the identity answer must come within this time.
    QTimer *udpIdentityTimer = nullptr;
    // EW-DX: the local endpoint shared by every group on the EW-DX port.
    std::shared_ptr<EwdxEndpoint> ewdxEndpoint;
};
