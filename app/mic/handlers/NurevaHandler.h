#pragma once

#include "mic/GetMicObjectHandler.h"
#include "mic/MicCoverageAreas.h"

#include <QString>
#include <QVariant>

class QJsonObject;
class QTimer;

// The JSON request API of Nureva microphone systems over the WebSocket link
// the engine opens (ws, port 8931).
//
// Each request cycle asks once for the model ("v1/devices/info") while it is
// unknown and for the audio location. Every message of the device is parsed:
// status 11001/11003 (device offline) arms a retry cycle 15 s later, 11004
// (microphones muted) sets the mute-all state; an audio-location answer
// reports the talker. In the Direction pickup mode (0) the azimuth becomes a
// channel here; in the Coverage mode (1) the coordinates (divided by 10) go
// to the main window, which answers through the engine with
// micChannelOn/micChannelOff/voiceTrackingDone for its coverage areas.
class NurevaHandler : public GetMicObjectHandler, public MicCoverageAreas
{
    Q_OBJECT

public:
    static constexpr int kRetryMs = 15000;
    // powerLevel strictly above this is a talker.
    static constexpr double kTalkingPower = 60.0;

    explicit NurevaHandler(QObject *parent = nullptr);
    ~NurevaHandler() override;

    int convertAzimuthToChannel(float azimuth);
    // The request text of one cycle (also used by tests).
    QString requestText(const QString &request, const QString &requestId) const;

    // Engine relays (coverage mode); the channel is a coverage area index.
    void micChannelOn(int channel) override;
    void micChannelOff(int channel) override;
    void voiceTrackingDone(int channel) override;

    // Read-only views for diagnostics and tests.
    int getCurrentChannel() const { return currentChannel; }
    int getLastChannel() const { return lastChannel; }
    bool getIsStartMicSignal() const { return isStartMicSignal; }
    bool isRetryArmed() const;
    // Test seam: the retry interval (15000 ms in production).
    void setRetryInterval(int ms);
    int getRetryInterval() const;

public slots:
    void startMicSignal() override;
    void stopMicSignal() override;
    void parserMicReplyData() override;

signals:
    void setChannelStateSignal(int channelId, int channelState, QVariant micData = QVariant());
    void triggerSignalChannel(int channelId, bool signalState);
    void triggerInitChannel();
    void emitIsSameChannel(bool isSameChannel);
    void emitMicModelReady();
    void emitMuteAll(bool isMuteAll);
    void emitNurevaOffline();
    void emitNurevaReady();
    void emitNurevaCoordinate(float x, float y, bool micChannelOn);
    void emitNurevaNoResponse();

private slots:
    void sendCheckNureva();
    void nurevaNoResponse();

private:
    void sendRequest(const QString &request, const QString &requestId);
    void handleAudioLocation(const QJsonObject &message);
    void reportTalking();
    void reportSilence();

    int currentChannel = -1;
    int lastChannel = -1;
    bool isStartMicSignal = false;
    QTimer *checkNurevaTimer = nullptr;
    QTimer *noResponseTimer = nullptr;
};
