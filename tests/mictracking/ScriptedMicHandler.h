#pragma once

#include "VocabularyMicHandler.h"
#include "mic/MicCoverageAreas.h"
#include "mic/MicMutePages.h"
#include "mic/MicYamahaCheck.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <QVariant>

// A protocol handler whose reports the test scripts: the helpers below emit
// the reporting vocabulary of its base. It also has the brand-bound
// operations the engine reaches through their interfaces (Shure location
// query, Yamaha check, Nureva coverage calls, Biamp mute map) and records
// what the engine does to it.
class ScriptedMicHandler : public VocabularyMicHandler,
                           public MicYamahaCheck,
                           public MicCoverageAreas,
                           public MicMutePages
{
    Q_OBJECT

public:
    ScriptedMicHandler(MicHandlerKind kind, QObject *parent);

    // ---- Reports ---------------------------------------------------------
    void on(int channel, const QVariant &micData = QVariant()) { emit setChannelStateSignal(channel, 2, micData); }
    void off(int channel, const QVariant &micData = QVariant()) { emit setChannelStateSignal(channel, 1, micData); }
    void audio(int channel, bool present) { emit triggerSignalChannel(channel, present); }
    void same(bool isSame) { emit emitIsSameChannel(isSame); }
    // Stores the model (may be empty) and reports it.
    void identify(const QString &model);

    // ---- What the engine did ------------------------------------------------
    struct PickupCall
    {
        int pickup = 0;
        int focusedChannelAtCall = -1; // the engine's focus as the handler saw it
    };
    int startCount = 0;
    int stopCount = 0;
    int locationQueries = 0;
    int yamahaChecks = 0;
    QList<PickupCall> pickupCalls;
    QList<int> modeCalls;
    QList<bool> positionOnlyCalls;
    QList<int> thresholdCalls;
    QStringList nurevaCalls; // "on 2", "off 2", "done 2"
    mutable int muteMapQueries = 0;
    QStringList texts; // received texts, in order

    // What getChannelMuteMap answers.
    QMap<int, bool> muteMapAnswer;
    bool enableMutePageAnswer = false;

    int triggerTime() const { return triggerPresetTime; }
    int channels() const { return channelCount; }
    bool consoleOn() const { return consoleLogEnabled; }

    static MicHandlerFactory::Creator creator();

public slots:
    void startMicSignal() override;
    void stopMicSignal() override;
    void queryAudioLocation() override;
    void setTalkerPositionOnly(bool enabled) override;
    void setChannelPickup(int pickup) override;
    void setCurrentMode(int mode) override;
    void setChannelIntensityThreshold(int threshold) override;
    void parserMicReplyData() override;

    void sendCheckYamaha() override;
    void micChannelOn(int channel) override;
    void micChannelOff(int channel) override;
    void voiceTrackingDone(int channel) override;

public:
    void getChannelMuteMap(QMap<int, bool> &map, bool &enableMutePage) const override;
};
