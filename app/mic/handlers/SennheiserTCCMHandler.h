#pragma once

#include "mic/GetMicObjectHandler.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

class HttpLinkAccess;
class QNetworkReply;
class QTimer;

// The REST interface of Sennheiser TeamConnect Ceiling Medium microphones
// over HTTPS with Basic authorisation (brand "Sennheiser TCCM", port 443).
//
// A start asks for the device identity; a product naming a TCCM starts the
// one-second poll of beam direction, input level and global output mute,
// with at most one request in flight per path. Each level reply evaluates
// the latest direction: the far-end position (azimuth 0, elevation 90) is
// reported as a far-end speaker, otherwise the azimuth is the channel and
// the peak (a decimal level, below -44 is silence) says whether someone
// talks.
//
// The requests of one tick travel on separate connections, so their
// replies come back in any order. They are parsed together, in the order
// direction, level, mute, once the last of them is in (or when the next
// tick starts), so a level is always evaluated with the direction of its
// own tick. A level whose tick's direction is still out when the next tick
// starts is not evaluated.
//
// 401/403 or "authentication required" report a refused account; refused,
// unknown host, 404 and a certificate that differs from the one first seen
// on this address report a missing microphone (the last with
// isCertificateRefused() set, so the engine shows it as such).
//
// The device's self-signed certificate is trusted on first use
// (CertificatePinGuard): a later different certificate fails the request
// before any credentials are sent.
class SennheiserTCCMHandler : public GetMicObjectHandler
{
    Q_OBJECT

public:
    static constexpr int kPollMs = 1000;
    static constexpr int kIdentityTimeoutMs = 5000;
    static constexpr double kSilencePeak = -44.0;

    static const char *const kIdentityPath;
    static const char *const kDirectionPath;
    static const char *const kLevelPath;
    static const char *const kMutePath;

    explicit SennheiserTCCMHandler(QObject *parent = nullptr);
    ~SennheiserTCCMHandler() override;

    QNetworkReply *httpGetRequest(QString path);
    QString getAgentName() const;
    void processMicDirection();
    int convertAzimuthToChannel(float azimuth);

    // Read-only views for diagnostics and tests.
    int getAzimuthValue() const { return TCCMAzimuthValue; }
    int getElevationValue() const { return TCCMElevationValue; }
    double getPeakValue() const { return TCCMPeakValue; }
    int getReplyStage() const { return TCCMReplyStage; }
    int getCurrentChannel() const { return currentChannel; }
    int getLastChannel() const { return lastChannel; }
    bool isPolling() const;
    bool isPending(const QString &path) const;
    bool isIdentityTimerActive() const;
    // Test seams: the poll period and the identity time-out.
    void setPollInterval(int ms);
    void setIdentityTimeout(int ms);

public slots:
    void startMicSignal() override;
    void stopMicSignal() override;
    void sendCheckDeviceAzimuth();
    void replyFinished();
    void parserMicReplyData(QString cmd, QString micdata);
    void parserMicReplyData() override;
    void requestModelTimeout();

signals:
    void setChannelStateSignal(int channelId, int channelState, QVariant micData = QVariant());
    void triggerSignalChannel(int channelId, bool signalState);
    void triggerFarEndSpeakerSignal(bool signalState);
    void emitMuteAll(bool isMuteAll);
    void emitIsSameChannel(bool isSameChannel);
    void emitMicModelReady();
    void emitMicAccountNg();
    void emitMicNotFound();
    // Declared for the common vocabulary; never raised by this handler.
    void triggerInitChannel();

private:
    void resetSequence();
    void sendIfIdle(const QString &path);
    // The current tick's replies, parsed in the poll's order.
    void closeTick();
    // The reply belongs to the current tick: kept until the tick closes.
    bool keepForTick(QNetworkReply *reply, const QString &cmd, const QString *body);
    void switchOffLastAndFocused();

    QString identityPath;
    QString directionPath;
    QString levelPath;
    QString mutePath;
    // The handler's way to the shared HTTP client.
    HttpLinkAccess *networkAccess = nullptr;
    QMap<QString, QPointer<QNetworkReply>> pendingReplies;
    QTimer *identityTimer = nullptr;
    int TCCMAzimuthValue = 0;
    int TCCMElevationValue = 0;
    double TCCMPeakValue = 0.0;
    int TCCMReplyStage = 0;
    int currentChannel = -1;
    int lastChannel = -1;
    // The poll tick under way: its number (each request carries the number
    // of its tick), the paths whose replies are still out and the bodies of
    // those already in.
    int tick = 0;
    QStringList tickWaiting;
    QMap<QString, QString> tickBodies;
};
