#pragma once

#include "mic/GetMicObjectHandler.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

// The ASCII command protocol of Audio-Technica conference systems (brand
// "AudioTechnica", TCP port 17300; level data also by multicast).
//
// After the link is up the handler sends one burst of commands and never
// polls. Every received text (a piece of TCP text or one multicast datagram)
// is split at its carriage returns into lines, each handled on its own; no
// text is carried over to the next call. Camera-control notices, talk
// notices and talk states report talkers; level-monitor data releases a
// talker whose microphone stayed silent for 51 reports in a row; mute
// notices report the mute-all state.
//
// Commands go into the link's buffer in order; nothing waits for them.
// Channel numbers outside 1..128 in any report are logged and ignored, so
// no channel outside 0..127 is ever reported as talking.
class AtHandler : public GetMicObjectHandler
{
    Q_OBJECT

public:
    // Level-monitor reports in a row with a silent microphone that release
    // its talker.
    static constexpr int kSilentReportsToRelease = 51;

    explicit AtHandler(QObject *parent = nullptr);
    ~AtHandler() override;

    // The start burst in its order, each text without its carriage return.
    QStringList startBurstCommands() const;

    // Read-only views for diagnostics and tests.
    int getCurrentChannel() const { return currentChannel; }
    int getLastChannel() const { return lastChannel; }
    QList<int> getTalkingChannels() const { return talkingChannels; }
    QMap<int, int> getChannelMicIds() const { return channelMicIds; }
    QMap<int, int> getMicSilenceCounts() const { return micSilenceCounts; }

public slots:
    void startMicSignal() override;
    void stopMicSignal() override;

signals:
    void setChannelStateSignal(int channelId, int channelState, QVariant micData = QVariant());
    void triggerSignalChannel(int channelId, bool signalState);
    void triggerInitChannel();
    void emitIsSameChannel(bool isSameChannel);
    void emitMicModelReady();
    void emitMuteAll(bool isMuteAll);
    void emitAtMulticastInfo(QString ip, int port);

private slots:
    void sendCheckAt();
    void parserMicReplyData() override;

private:
    void handleLine(const QString &line);
    void handleEmitSignals(int state);
    void applyMute(const QString &value);
    void cameraControlRule(const QStringList &fields, const QString &line);
    void talkStateRule(const QStringList &fields, const QString &line);
    void talkNoticeRule(const QStringList &fields, const QString &line);
    void levelMonitorRule(const QStringList &fields);
    // Channel number of a talk state or talk notice (counted from 1); logs
    // and answers false when it lies outside 1..128.
    bool channelFromReport(int kind, int first, int hundreds, int units, const QString &line);
    void logInvalid(const QString &line) const;
    void sendCommand(const QString &command);

    int currentChannel = -1;
    int lastChannel = -1;
    QList<int> talkingChannels;
    QMap<int, int> channelMicIds;
    QMap<int, int> micSilenceCounts;
    bool talkStateTaken = false;
};
