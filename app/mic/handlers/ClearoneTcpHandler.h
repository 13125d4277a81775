#pragma once

#include "mic/GetMicObjectHandler.h"
#include "mic/ReplyFramer.h"

#include <QString>
#include <QVariant>

// The line-based TCP control API of a ClearOne BMA360D beamforming array
// (brand "Clearone", port 3603).
//
// Asks the array for its name; once the name is known it polls the beam
// report every second and, every third second, the mute state. When exactly
// one beam is active, its position counted from the right is the channel.
//
// A text that does not end in "\n" (a report that TCP delivered in two
// pieces) is kept and parsed joined with the next text, so every report is
// parsed once, whole (ReplyFramer). The kept text is capped; a longer one is
// dropped and logged.
class ClearoneTcpHandler : public GetMicObjectHandler
{
    Q_OBJECT

public:
    // Longest partial text kept until its line end arrives.
    static constexpr int kMaxPartialText = 4096;
    // Channels a beam report can name (0..127).
    static constexpr int kMaxChannels = 128;

    explicit ClearoneTcpHandler(QObject *parent = nullptr);
    ~ClearoneTcpHandler() override;

    // Writes the text as UTF-8 to the TCP link (nothing for an empty text).
    void deliverCommand(const QString &command);
    // The channel of a beam report: the position, counted from the right,
    // of its single "1"; -1 for no beam, several beams or another line.
    int convertBeamToChannel(const QString &line) const;

    // Read-only views for diagnostics and tests.
    int getCurrentChannel() const { return currentChannel; }
    int getLastChannel() const { return lastChannel; }
    int getPollCount() const { return pollCount; }
    bool isPolling() const;
    QString getPartialText() const { return replyFramer.pending(); }
    void setPollInterval(int ms);

public slots:
    void startMicSignal() override;
    void stopMicSignal() override;
    void sendCheckDeviceStatus();
    void parserMicReplyData() override;

signals:
    void setChannelStateSignal(int channelId, int channelState, QVariant micData = QVariant());
    void triggerSignalChannel(int channelId, bool signalState);
    void triggerInitChannel();
    void emitMuteAll(bool isMuteAll);
    void emitIsSameChannel(bool isSameChannel);
    void emitMicModelReady();

private:
    void parseLine(const QString &line);
    void handleName(const QString &line);
    void handleMute(const QString &line);
    void handleBeam(const QString &line);
    void handleSilence();

    int currentChannel = -1;
    int lastChannel = -1;
    int pollCount = 0;
    ReplyFramer replyFramer;
};
