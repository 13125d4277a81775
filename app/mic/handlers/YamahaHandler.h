#pragma once

#include "mic/GetMicObjectHandler.h"
#include "mic/MicYamahaCheck.h"
#include "mic/ReplyFramer.h"

#include <QString>
#include <QVariant>

// The text remote-control protocol of Yamaha conference audio devices
// (RM-CR, RM-CG and RM-TT; brand "Yamaha", TCP port 49280).
//
// Asks for the product name, classifies it into a model code and from then
// on sends, at once and every 10 s, the model's meter-start commands and the
// mute query. Each meter notification updates a level, a beam direction or a
// loudest input; every received line but the product-name answer then
// reports the current channel as talking (level 82 or more) or silent.
//
// A text not ending in "\n" (a line TCP delivered in pieces) is kept and
// parsed joined with the next text (ReplyFramer); the kept text is capped
// and emptied at stop. A talking report for a channel outside 0..127 is
// logged and dropped.
class YamahaHandler : public GetMicObjectHandler, public MicYamahaCheck
{
    Q_OBJECT

public:
    // Longest partial text kept until its line end arrives.
    static constexpr int kMaxPartialText = 4096;
    // A level of at least this value reports the channel as talking.
    static constexpr int kTalkingLevel = 82;
    static constexpr int kCheckIntervalMs = 10000;

    explicit YamahaHandler(QObject *parent = nullptr);
    ~YamahaHandler() override;

    int convertAzimuthToChannel(float azimuth);
    int getYamahaModel() const { return yamahaModel; }

    // Read-only views and knobs for diagnostics and tests.
    int getLevel() const { return level; }
    float getAzimuth() const { return azimuth; }
    int getReportKind() const { return reportKind; }
    int getCurrentChannel() const { return currentChannel; }
    int getLastChannel() const { return lastChannel; }
    QString getPartialText() const { return replyFramer.pending(); }
    bool isChecking() const;
    void setCheckInterval(int ms);

public slots:
    void startMicSignal() override;
    void stopMicSignal() override;
    void sendCheckYamaha() override;

signals:
    void setChannelStateSignal(int channelId, int channelState, QVariant micData = QVariant());
    void triggerSignalChannel(int channelId, bool signalState);
    void triggerInitChannel();
    void emitIsSameChannel(bool isSameChannel);
    void emitMuteAll(bool isMuteAll);
    void emitMicModelReady();

private slots:
    void parserMicReplyData() override;

private:
    void parseLine(const QString &line);
    void productName(const QString &line);
    void inputLevels(const QString &line);
    void outputLevel(const QString &line);
    void beamDirection(const QString &line);
    void applyMute(bool muted);
    void channelStep();
    void write(const QString &command);

    const QString productNameCommand = QStringLiteral("devinfo productname");
    const QString inputMeterCommand = QStringLiteral("mtrstart RM:InputPort 1000");
    const QString outputMeterCommand = QStringLiteral("mtrstart RM:OutputPort 1000");
    const QString beamMeterCommand = QStringLiteral("mtrstart RM:BeamDirection 1000");
    const QString muteQueryCommand = QStringLiteral("get RM:MicMute/All 0 0");

    int yamahaModel = -1;
    int level = -1;
    float azimuth = -1.0f;
    int reportKind = 0;
    int currentChannel = -1;
    int lastChannel = -1;
    ReplyFramer replyFramer;
};
