#pragma once

#include "mic/handlers/BiampLineFramer.h"
#include "mic/handlers/BiampZoneItem.h"
#include "mic/GetMicObjectHandler.h"
#include "mic/MicMutePages.h"
#include "mic/MicSshLogin.h"

#include <QJsonDocument>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// A Biamp Tesira DSP system, spoken to in the Tesira Text Protocol through
// the shell of an SSH link on port 22 (brand "Biamp").
//
// The handler finds its sources by instance tag: after the protocol banner
// it asks for the alias list, recognises "BrenaActiveMic" (a logic block
// whose states mark the active audio sources), "BrenaParleMic1" to
// "BrenaParleMic6" (Parlé beam-tracking microphones) and "BrenaMeter1" to
// "BrenaMeter8" (logic meters), and subscribes to them one command per
// reply. Published reports then drive the talker reports:
//   pick-up 0 "Parle Azimuth": each Parlé audio-source token N owns the
//     channels (N - 1) * 8 to (N - 1) * 8 + 7, one per 45-degree zone;
//   pick-up 1 "Tesira Logic": the logic meters' true states name the
//     channel, meters occupying consecutive channel ranges.
// Mute reports of the audio sources give the mute-all state and the mute
// state of each page of 8 channels.
//
// Runs on the GUI thread. The engine writes focusedChannel inside the
// handler's emits, so the rules read it afresh wherever they test it.
class BiampHandler : public GetMicObjectHandler, public MicSshLogin, public MicMutePages
{
    Q_OBJECT

public:
    static constexpr int kSshPort = 22;
    static constexpr const char *kReportRate = "100";
    // Channel numbers a group can have (0 to 127): no report outside them
    // takes the focus.
    static constexpr int kMaxChannels = 128;

    explicit BiampHandler(QObject *parent = nullptr);
    ~BiampHandler() override;

    // Logs in again with the account the engine set (account change).
    void doAuth() override;
    // The SSH link refused the log-in: reports the refused account.
    void onAuthenticationFailed() override;

    // Mute state per channel page (audio-source token N is page N); whether
    // the pages' mute marks apply (pick-up 0).
    void getChannelMuteMap(QMap<int, bool> &map, bool &enableMutePage) const override;

    // ---- Lookups of the report rules --------------------------------------
    QString getAudioSourceToken(const QString &line) const;
    int getChannelStartIndex(const QString &line) const;
    int getBrenaMeterChannelStartIndex(const QString &meterToken) const;
    int getChannelPageIndex(const QString &token) const;
    bool isMuteAll() const;
    // Zone index 0 to 7 of an azimuth (negative azimuths count + 360).
    int getParleMicChannel(const double &azimuth) const;
    bool getZoneItemAzimuthRange(const ZoneItem &zone, int count, QPair<double, double> &range) const;
    int findMaxIntensityActivatedZoneItemCH(bool presetOnly) const;
    QJsonDocument getMicDataJson(const ZoneItem &zone) const;

    // ---- Read-only views for diagnostics and tests ------------------------
    QString getCurrentCommand() const { return currentCommand; }
    QStringList getCommandQueue() const { return commandQueue; }
    QString getPendingData() const { return framer.pending(); }
    bool getHasActiveMic() const { return hasActiveMic; }
    QList<ParleMicItem> getParleMicList() const { return parleMicList; }
    QMap<QString, int> getMeterChannelCountMap() const { return meterChannelCountMap; }
    QMap<QString, bool> getAudioSourceMuteMap() const { return audioSourceMuteMap; }
    QMap<QString, bool> getAudioSourceActiveMap() const { return audioSourceActiveMap; }
    QList<int> getActiveLogicChannels() const { return activeLogicChannels; }
    QMap<int, ZoneItem> getTrackedZones() const { return trackedZones; }
    bool getLastMuteAll() const { return lastMuteAll; }
    double getIntensityRatio() const { return intensityRatio; }
    int getChannelPickup() const { return channelPickup; }

    // Forgets what the handler learned from a Tesira system and kept across
    // reconnections (the last command sent, the active-mic block, the logic
    // meters and their counts, the active-mic states), after doing what
    // stopMicSignal() does. The options the engine hands over stay. The
    // program never calls it: it is for a harness that reuses one handler
    // for unrelated systems.
    void forgetSystem();

public slots:
    void startMicSignal() override;
    void stopMicSignal() override;
    void setChannelIntensityThreshold(int threshold) override;
    void parserMicReplyData() override;

signals:
    void setChannelStateSignal(int channelId, int channelState, QVariant micData = QVariant());
    void triggerSignalChannel(int channelId, bool signalState);
    void emitMuteAll(bool isMuteAll);
    void emitMuteChannelPage(bool isMute, int channelPageIndex, bool enableMutePage);
    void emitBiampReady();
    void emitMicModelReady();
    void emitMicAccountNg();

private:
    // Log-in, aliases and subscriptions (BiampHandler.cpp).
    void dispatchLine(const QString &line);
    void sendGetAliases();
    void handleAliasReply(const QString &line);
    void prepareSubscribeCmd();
    void sendSubscribeCmd();
    void handleNumChannelsReply(const QString &line);
    QString nextSubscribeAudioSourceToken();
    void sendToDevice(const QString &command);
    // Channels at or above this are never tracked or focused.
    int channelLimit() const;

    // Parlé zone tracking (BiampHandlerZones.cpp).
    void handleAudioSourceResponse(const QString &line);
    void handleActiveMicResponse(const QString &line);
    void handleParleMicDeactivated(const QString &token);
    void focusChannel(int channel, const ZoneItem &zone);
    void unfocusChannel(int channel, const ZoneItem &zone);
    void releaseQuietZone(int channel, const ZoneItem &zone, int count);

    // Logic meters and mute reports (BiampHandlerMeters.cpp).
    void handleLogicMeterResponse(const QString &line);
    void handleMicMuteResponse(const QString &line);
    // Reports channel c of a meter off; focusLost is set when c had the focus.
    void reportMeterChannelOff(int channel, bool &focusLost);
    void handFocusOn();

    QStringList commandQueue;
    QString currentCommand;
    BiampLineFramer framer;
    bool hasActiveMic = false;
    QList<ParleMicItem> parleMicList;
    QMap<QString, int> meterChannelCountMap;
    QMap<QString, bool> audioSourceMuteMap;
    QMap<QString, bool> audioSourceActiveMap;
    QList<int> activeLogicChannels;
    QMap<int, ZoneItem> trackedZones;
    bool lastMuteAll = false;
    double intensityRatio = 0.8;
};
