#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QIODevice;
class QTimer;
class QUdpSocket;
class QWebSocket;
class QTelnet;
class QSshSocket;

// Abstract base of the microphone protocol handlers.
//
// Each group's SocketTcpConnect owns one object of every handler class for
// its whole life. When a connection to a brand succeeds the engine makes that
// brand's handler current: it hands over the open transport, the options and
// the channel list, wires the handler's reporting signals and starts it. From
// then on every received text arrives as triggerToParserMicReplyData()
// followed by parserMicReplyData().
//
// Reporting vocabulary. A handler reports to the engine only through signals
// declared in its own class, with these names and arguments (channel numbers
// count from 0; channel k is the group's stored value ch(k+1)):
//   setChannelStateSignal(int channelId, int channelState, QVariant micData = QVariant())
//       2 = talking, 1 = stopped
//   triggerSignalChannel(int channelId, bool signalState)
//   emitMicModelReady()                  model identified, modelName stored
//   triggerInitChannel()                 the talker changed
//   emitIsSameChannel(bool)              the next talker is focusedChannel
//   emitMuteAll(bool)                    mute-all state changed
//   emitMicAccountNg()                   the account was refused
//   emitMicNotFound()                    the endpoint is not this brand/model
//   triggerFarEndSpeakerSignal(bool)
//   supportAutoFocus()
//   sendCoordinate(QStringList list, QString content)
//   restartClearFocusTimer()
//   emitMuteChannelPage(bool isMute, int channelPageIndex, bool enableMutePage)
//   emitBiampReady(), emitClearoneReady(), emitClearoneNoResponse()
//   emitNurevaReady(), emitNurevaOffline(), emitNurevaNoResponse()
//   emitNurevaCoordinate(float x, float y, bool micChannelOn)
//   emitAtMulticastInfo(QString ip, int port)
//   emitFindTakeOverBosch()
// The engine connects, per connection target, only the signals that target
// uses (see MicHandlerWiring), named as member-function pointers of the
// target's handler class: a row naming a signal the class does not declare
// fails the build.
//
// Handlers never block: commands are written into the transport's buffer in
// order, without waiting for them to be sent.
class GetMicObjectHandler : public QObject
{
    Q_OBJECT

public:
    explicit GetMicObjectHandler(QObject *parent = nullptr);
    ~GetMicObjectHandler() override;

    void triggerToParserMicReplyData(QString text);
    void setMicIP(QString ip);
    QString getMicIP() const;
    void setMicAccount(QString user, QString password);
    void setChList(QList<QString> list);
    QList<QString> getChList() const;
    // Clears modelName when the brand changes, then stores the brand.
    void setBrandName(QString brand);
    QString getBrandName() const;
    void setModelName(QString model);
    QString getModelName() const;
    // brandName, one blank, modelName (ends with the blank while the model
    // is unknown).
    QString getMicData() const;
    void setTriggerPresetTime(int ms);
    void setChannelCount(int count);
    int getChannelCount() const;
    void setConsoleLogEnabled(bool enabled);
    // True unless the microphone system reports all microphones muted.
    bool getIsEnableVoiceTracking() const;
    // The preset bound to a channel: the number before the first "#" of its
    // chList entry minus one; -1 for no preset or a channel outside the list.
    int getPresetByChannel(int channel) const;

    // ---- Written by the engine -------------------------------------------
    // The transport of the connection target. The engine keeps ownership; a
    // handler writes only to the transport of its own target.
    void setTcpSocket(QIODevice *socket);
    void setUdpSocket(QUdpSocket *socket);
    void setTelnetSocket(QTelnet *socket);
    void setSshSocket(QSshSocket *socket);
    void setWebSocket(QWebSocket *socket);
    QIODevice *getTcpSocket() const { return tcpSocket; }
    QUdpSocket *getUdpSocket() const { return udpSocket; }
    QTelnet *getTelnetSocket() const { return telnetSocket; }
    QSshSocket *getSshSocket() const { return sshSocket; }
    QWebSocket *getWebSocket() const { return webSocket; }
    // The port the engine dialled for this connection (the brand's port in
    // production). Handlers that make their own requests (HTTP, HTTPS, UDP
    // datagrams) send them to getMicIP() on this port.
    void setEndpointPort(int endpointPort);
    int getEndpointPort() const;
    void setDeviceId(int id);
    int getDeviceId() const { return deviceID; }
    void setFocusedChannel(int channel);
    int getFocusedChannel() const { return focusedChannel; }
    void setAllMuted(bool muted);
    bool getAllMuted() const { return isAllMuted; }
    void setSentUserName(QString user);
    void setSentPassword(QString password);
    QString getSentUserName() const { return sentUserName; }
    QString getSentPassword() const { return sentPassword; }
    // The last emitMicNotFound() came from a certificate other than the one
    // remembered for the device (HTTPS handlers), not from a missing device.
    bool isCertificateRefused() const { return certificateRefused; }
    // Liveness of the link: the device's latest answer (any text it sent,
    // any HTTP reply it gave) and the period of the requests it should be
    // answering. The engine stamps the texts its transports deliver; the
    // handlers that make their own HTTP requests stamp their replies.
    void noteAnswer();
    qint64 lastAnswerMs() const { return lastAnswer; }
    // The period of the handler's periodic request while it polls; 0 while
    // it does not (a device that only pushes, or a poll not yet started).
    virtual int answerPeriodMs() const;
    // The poll period (tests and benches shorten it).
    void setPollPeriodMs(int ms);
    // The received-text log switches of the settings group "KeepMicCommand".
    void setKeepCommandSwitches(bool shure, bool sennheiser, bool sennheiserTccm, bool yamaha,
                                bool clearone, bool nureva, bool audioTechnica, bool biamp,
                                bool bosch);

public slots:
    virtual void startMicSignal();
    virtual void stopMicSignal();
    virtual void queryAudioLocation();
    virtual void setTalkerPositionOnly(bool enabled);
    virtual void setChannelPickup(int pickup);
    virtual void setCurrentMode(int mode);
    virtual void setChannelIntensityThreshold(int threshold);
    virtual void parserMicReplyData() = 0;

signals:
    void emitConsoleLog(QString log);

protected:
    QString replyData;
    QString micIP = QLatin1String("");
    int port = 0;
    int pollInterval = 0;
    QTimer *pollTimer = nullptr;
    int focusedChannel = -1;
    int deviceID = -1;
    QIODevice *tcpSocket = nullptr;
    QUdpSocket *udpSocket = nullptr;
    bool isAllMuted = false;
    QTelnet *telnetSocket = nullptr;
    QSshSocket *sshSocket = nullptr;
    QWebSocket *webSocket = nullptr;
    QString micUsername = QLatin1String("");
    QString micPassword = QLatin1String("");
    bool keepShureCommand = false;
    bool keepSennheiserCommand = false;
    bool keepSennheiserTCCMCommand = false;
    bool keepYamahaCommand = false;
    bool keepClearoneCommand = false;
    bool keepNurevaCommand = false;
    bool keepAudioTechnicaCommand = false;
    bool keepBiampCommand = false;
    bool keepBoschCommand = false;
    QString sentUserName = QLatin1String("");
    QString sentPassword = QLatin1String("");
    bool consoleLogEnabled = false;
    QList<QString> chList;
    QString brandName;
    QString modelName = QLatin1String("");
    int channelPickup = 0;
    int channelIntensityThreshold = 80;
    int triggerPresetTime = 1000;
    int currentMode = 0;
    int channelCount = 8;
    // -1 until the engine sets it: getEndpointPort() then answers `port`.
    int endpointPort = -1;
    bool certificateRefused = false;
    // MicLivenessWatch::nowMs() of the latest answer; -1 none yet.
    qint64 lastAnswer = -1;
};
