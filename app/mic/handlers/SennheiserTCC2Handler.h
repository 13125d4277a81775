#pragma once

#include "mic/GetMicObjectHandler.h"
#include "mic/ReplyFramer.h"

#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

class QTimer;

// Sennheiser's JSON protocol on port 45 for two device families, told apart
// by the product name of the identity reply.
//
// TeamConnect Ceiling 2 (TCP, variant 0): polled every second for beam
// azimuth, beam elevation, input peak and mute; a reply set that ends with a
// peak value is evaluated: the far-end position (azimuth 315, elevation 90)
// is reported as a far-end speaker, otherwise the beam azimuth is the
// channel and the peak (a decimal number, below -44 dBFS is silence) says
// whether someone talks. A text that does not end with its line end is kept
// and parsed joined with the next text (ReplyFramer, capped).
//
// EW-DX receivers (UDP, variant 1): after the identity the handler
// subscribes to the active transmitters, the transmitter mute switches and
// the receiver mutes, and reports a transmitter channel as talking while its
// switch is off and its receiver is not muted. A "310" report or a closed
// subscription state subscribes again at the next tick.
class SennheiserTCC2Handler : public GetMicObjectHandler
{
    Q_OBJECT

public:
    static constexpr int kPollMs = 1000;
    // Longest partial TCP text kept until its line end arrives.
    static constexpr int kMaxPartialText = 16 * 1024;
    // Channels a group can have (0..127).
    static constexpr int kMaxChannels = 128;
    // Silence below this peak level.
    static constexpr double kSilencePeak = -44.0;

    explicit SennheiserTCC2Handler(QObject *parent = nullptr);
    ~SennheiserTCC2Handler() override;

    QString getTxCommand(const QStringList &path) const;
    bool isEWDXSystem() const;
    void deliverUdpCommand(const QString &command);
    void handleTCC2Channel();
    void handleEWDXChannel(int channel, bool mute);
    int convertAzimuthToChannel(float azimuth);

    // The fixed texts of the protocol (each ends with CR LF).
    QString azimuthQuery() const { return azimuthCommand; }
    QString elevationQuery() const { return elevationCommand; }
    QString peakQuery() const { return peakCommand; }
    QString muteQuery() const { return muteCommand; }
    QString identityQuery() const { return identityCommand; }
    static QString rxMuteSubscription();
    static QString matesActiveSubscription();
    static QString txMuteSubscription();
    static QString stateCloseText();

    // Read-only views for diagnostics and tests.
    QString getAzimuthValue() const { return TCC2AzimuthValue; }
    QString getElevationValue() const { return TCC2ElevationValue; }
    QString getPeakValue() const { return TCC2PeakValue; }
    int getReplyStage() const { return TCC2ReplyStage; }
    int getCurrentChannel() const { return currentChannel; }
    int getLastChannel() const { return lastChannel; }
    bool getNeedSubscribe() const { return needSubscribe; }
    QList<int> getActiveTxChannels() const { return activeTxChannels; }
    QMap<int, bool> getRxMuteMap() const { return rxMuteMap; }
    QString getPartialText() const { return replyFramer.pending(); }
    bool isPolling() const;
    void setPollInterval(int ms);
    // EW-DX asks again only when the device ends its subscriptions (their
    // lifetime, 60 s): that is the period of its requests.
    int answerPeriodMs() const override;
    void setSubscriptionPeriodMs(int ms) { subscriptionPeriodMs = ms; }

public slots:
    void startMicSignal() override;
    void stopMicSignal() override;
    void sendCheckDeviceAzimuth();
    void parserMicReplyData() override;

signals:
    void setChannelStateSignal(int channelId, int channelState, QVariant micData = QVariant());
    void triggerSignalChannel(int channelId, bool signalState);
    void triggerFarEndSpeakerSignal(bool signalState);
    void emitMuteAll(bool isMuteAll);
    void emitIsSameChannel(bool isSameChannel);
    void emitMicModelReady();
    // Declared for the common vocabulary; never raised by this handler.
    void triggerInitChannel();

private:
    void resetConnectionState();
    void writeTcp(const QString &text);
    void parseText(const QString &text);
    void parseIdentity(const QString &text);
    void parseTcc2(const QString &text);
    void parseEwdx(const QString &text);
    void parseMatesActive(const QString &text);
    void parseRxMute(const QString &text);
    void parseTxMute(const QString &text);
    void switchOffLast();
    static bool valueAfterMarker(const QString &text, const QString &keyWord, QString *value);

    int subscriptionPeriodMs = 60000;
    QString azimuthCommand;
    QString elevationCommand;
    QString peakCommand;
    QString muteCommand;
    QString identityCommand;
    QString TCC2AzimuthValue;
    QString TCC2ElevationValue;
    QString TCC2PeakValue;
    int TCC2ReplyStage = 0;
    int currentChannel = -1;
    int lastChannel = -1;
    QJsonArray EWDXActiveMates;
    QList<int> activeTxChannels;
    bool needSubscribe = false;
    QMap<int, bool> rxMuteMap;
    ReplyFramer replyFramer;
};
