#pragma once

#include "FakeMicServer.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// A fake Shure microphone array on its TCP command-string port, for tests
// and by hand.
//
// Commands are bracketed texts ("< GET MODEL >"), read case-insensitively and
// also when they arrive split over several reads or several in one read.
// Every answer is a bracketed "< REP ... >" text:
//   GET MODEL                       -> < REP MODEL {<model, padded to 32>} >
//   SET TALKER_POSITION_RATE n      -> < REP TALKER_POSITION_RATE n > (or ERR
//                                      when talker positions are off)
//   GET 00 AUTOMXR_GATE, GET 0 AUTOMIX_GATE_OUT_EXT_SIG, GET 0 SPEAK_LIST_STATUS
//                                   -> one report per channel in the array's
//                                      gate style (ERR for the other two);
//                                      a channel number instead of 0 asks
//                                      for that channel only
//   GET MUTE_CONTROL_FUNC, GET DEVICE_AUDIO_MUTE, GET DEV_MUTE_STATUS_LED_STATE,
//   GET 21 AUTOMXR_MUTE, GET EXT_SWITCH_OUT_STATE, GET DEV_LED_IN_STATE
//                                   -> the mute state in each report's words
//   SET DEVICE_AUDIO_MUTE ON|OFF|TOGGLE -> changes and reports the mute state
//   anything else                   -> < REP ERR >
// The answers to one received piece go out in one write. Changes made
// through the setters are pushed to the latest connection at once, as the
// array does. With setSplitEvery() or setCuts() every text the array writes
// is cut into pieces written a short pause apart (so they arrive in
// separate reads); the pieces of consecutive texts keep their order. (The
// base's setReplyCuts() is not used by this fake.)
class QTimer;

class FakeShureDevice : public FakeMicServer
{
    Q_OBJECT

public:
    // Which gate report the array answers and pushes.
    enum class GateStyle { AutomixerGate, GateOutExtSig, SpeakerList };

    struct TalkerGroup
    {
        int lobe = 1;
        int area = 0;
        int x = 0;
        int y = 0;
        int z = 0;
        quint32 flags = 0;
    };

    struct Command
    {
        qint64 atMs = 0;
        QString text; // the bracketed command as received
    };

    explicit FakeShureDevice(QObject *parent = nullptr);
    ~FakeShureDevice() override;

    void setModel(const QString &model) { modelName = model; }
    QString model() const { return modelName; }
    void setChannelCount(int count);
    void setCoverageAreaCount(int count);
    void setGateStyle(GateStyle style) { gateStyle = style; }
    void setTalkerPositionsSupported(bool on) { talkerPositions = on; }
    // "LOCAL", "LOGIC" or "DISABLED" (default); pushed when it changes.
    void setMuteControlFunction(const QString &value);
    // Answers and pushes in lower case (the protocol is case-insensitive).
    void setLowerCase(bool on) { lowerCase = on; }
    // Cuts every text written after each `bytes` bytes (0: no cuts).
    void setSplitEvery(int bytes, int gapMs = 2);
    // Cuts every text written at these byte offsets.
    void setCuts(const QList<int> &offsets, int gapMs = 2);
    // Pieces written so far, and still waiting for their turn.
    int writeCount() const { return writes; }
    bool hasPendingOutput() const { return !outQueue.isEmpty(); }

    // State changes, pushed when the state changes.
    void setGate(int wireChannel, bool open);
    void setCoverageGate(int area, bool open);
    void setMuted(bool muted);
    bool isMuted() const { return muted; }
    bool isGateOpen(int wireChannel) const { return openGates.contains(wireChannel); }
    // One talker-position sample; false (nothing sent) until the client has
    // set a report rate, as the array only sends samples then.
    bool pushTalkerPositions(const QList<TalkerGroup> &groups);
    // Any text, sent as it is (through the reply cuts).
    void pushText(const QByteArray &text);

    QList<Command> commands() const { return commandLog; }
    QStringList commandTexts() const;
    int countCommands(const QString &text) const;
    bool waitForCommand(const QString &text, int count = 1, int timeoutMs = 5000);
    int talkerPositionRate() const { return reportRate; }

    // The reports as the array writes them, in upper case.
    static QByteArray gateReport(GateStyle style, int wireChannel, bool open);
    static QByteArray coverageReport(int area, bool open);
    static QByteArray talkerSample(const QList<TalkerGroup> &groups);

protected:
    void handleReceived(int connection, const QByteArray &bytes) override;
    void handleOpened(int connection) override;

private:
    QByteArray answer(const QString &command);
    QByteArray gateAnswer(GateStyle style, const QString &channelField) const;
    QByteArray muteAnswer(const QString &word) const;
    void push(const QByteArray &text);
    void output(int connection, const QByteArray &text);
    void drain();
    QList<QByteArray> cut(const QByteArray &text) const;
    QByteArray cased(const QByteArray &text) const;

    struct Piece
    {
        int connection = -1;
        QByteArray bytes;
    };

    QString modelName = QStringLiteral("MXA920");
    int channels = 8;
    int coverageAreas = 0;
    GateStyle gateStyle = GateStyle::AutomixerGate;
    bool talkerPositions = true;
    QString muteControl = QStringLiteral("DISABLED");
    bool lowerCase = false;
    bool muted = false;
    int reportRate = 0;
    QList<int> openGates;
    QList<int> openAreas;
    QHash<int, QByteArray> pending;
    QList<Command> commandLog;
    int splitEvery = 0;
    QList<int> cutOffsets;
    int gap = 2;
    QList<Piece> outQueue;
    QTimer *drainTimer = nullptr;
    int writes = 0;
};
