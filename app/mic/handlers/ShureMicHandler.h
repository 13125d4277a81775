#pragma once

#include "mic/GetMicObjectHandler.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The ASCII command-string protocol of Shure microphone arrays over the
// group's TCP link (brand "Shure", port 2202).
//
// Every command and reply is a bracketed text such as "< GET MODEL >" or
// "< REP 05 AUTOMXR_GATE ON >". The handler is not polled: once the link is
// up it sends one burst of queries, sets the talker-position report rate to
// 200 and from then on only reads. It turns three kinds of report into
// engine signals: automixer gate reports (a channel's gate opens or closes),
// talker-position samples (a lobe or coverage area, with coordinates) and
// mute reports (the whole system muted or not).
//
// Received texts are cut at every ">"; a reply that TCP split over two reads
// is kept until its ">" arrives and examined once, whole. The kept text is
// capped: a device that never closes a reply cannot grow it without bound.
class ShureMicHandler : public GetMicObjectHandler
{
    Q_OBJECT

public:
    // Longest unfinished reply kept until its ">" arrives.
    static constexpr int kMaxPendingText = 4096;
    // Talker-position report rate asked for in the start burst.
    static constexpr int kTalkerPositionRate = 200;

    explicit ShureMicHandler(QObject *parent = nullptr);
    ~ShureMicHandler() override;

    // Writes one command, as UTF-8 and without any line end, to the TCP link.
    // An empty command, or no open link, sends nothing.
    void deliverCommand(const QString &command);
    void setMicReportRate(int rate);
    // The five mute queries of the start burst.
    void queryMuteStatus();

    // Read-only views for diagnostics and tests.
    QString getMuteControlFunction() const { return muteControlFunction; }
    bool getSupportTalkerPosition() const { return supportTalkerPosition; }
    bool getTalkerPositionOnly() const { return talkerPositionOnly; }
    QList<int> getOpenGateChannels() const { return openGateChannels; }
    QString getPendingText() const { return pendingText; }
    int getChannelPickup() const { return channelPickup; }
    int getCurrentMode() const { return currentMode; }

public slots:
    void startMicSignal() override;
    void stopMicSignal() override;
    // Asks the device for every gate again (three gate queries).
    void queryAudioLocation() override;
    void setTalkerPositionOnly(bool enabled) override;
    void setChannelPickup(int pickup) override;
    void setCurrentMode(int mode) override;
    void parserMicReplyData() override;

signals:
    void setChannelStateSignal(int channelId, int channelState, QVariant micData = QVariant());
    void triggerSignalChannel(int channelId, bool signalState);
    void triggerInitChannel();
    void emitMuteAll(bool isMuteAll);
    void emitMicModelReady();
    void supportAutoFocus();
    void sendCoordinate(QStringList list, QString content);
    void restartClearFocusTimer();

private:
    void resetConnectionState();
    void afterOptionChange();
    void examinePiece(const QString &piece);
    void handleGate(const QString &piece, bool open);
    void handleGateOpen(int channel);
    void handleGateClosed(int channel);
    void handleTalkerPositions(const QString &piece);
    void handleMute(const QString &piece);
    void handleMuteControl(const QString &piece);
    bool positionsOnly() const { return supportTalkerPosition && talkerPositionOnly; }
    bool isMxa310() const;

    QString replyBuffer;
    QString pendingText;
    QString muteControlFunction = QStringLiteral("NOT_READY");
    bool supportTalkerPosition = false;
    bool talkerPositionOnly = false;
    QList<int> openGateChannels;
};
