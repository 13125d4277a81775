#pragma once

#include "mic/GetMicObjectHandler.h"
#include "mic/handlers/BnnItem.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

class QTimer;

// The text command protocol of ClearOne DSP systems with BMA360 beamforming
// arrays, over the group's telnet link (brand "Clearone", port 23).
//
// Answers the log-in prompts, asks for the unit model once the account is
// accepted, asks the beamforming units 101 to 110 for their level labels and,
// once ten units are listed, switches the beam reports on and repeats that
// command every 30 s. Each beam report carries, per unit, twelve beam bits;
// joined, the character at position n is channel n.
//
// The engine does not start this handler: it starts itself when its unit list
// is complete. The engine strips every "\n" and every prompt "=> " from the
// received text, so an empty text stands for a bare prompt.
class ClearoneHandler : public GetMicObjectHandler
{
    Q_OBJECT

public:
    // The handler's times; tests shorten them.
    struct Times
    {
        int pollMs = 30000;                // beam report command repetition
        int stackDiscoveryAccountNgMs = 30000; // refused account after a stack discovery
        int unitQuerySpacingMs = 100;      // between the ten level-label queries
    };

    static constexpr int kUnitCount = 10;
    static constexpr int kFirstUnitId = 101;
    // Channels a beam report can name (0..127); further bits are not reported.
    static constexpr int kMaxChannels = 128;
    // Units kept from level-label answers; further ids are dropped.
    static constexpr int kMaxBnnItems = 128;

    explicit ClearoneHandler(QObject *parent = nullptr);
    ~ClearoneHandler() override;

    void setTimes(const Times &times);
    Times times() const { return handlerTimes; }

    // Account step: sends the text (CR, LF and NUL removed) and a line end.
    // Type 0 is the user name, any other type the password.
    void sendMicAccount(int micAccountType, QString text);
    QStringList getBnnList() const;
    void removeBnnItem(QString unitId);
    QString reverseString(QString text) const;
    void handleAllChannelString(QString bits);
    void handleEmitSignals(QString bits, int channel);

    // Read-only views for diagnostics and tests.
    QList<BnnItem> bnnItemList() const { return bnnItems; }
    bool getIsClearoneReady() const { return isClearoneReady; }
    bool getStackDiscoverySeen() const { return stackDiscoverySeen; }
    bool isPolling() const;

    QString requestBeamReportCmd = QStringLiteral("BEAM * 30 1\n");
    QString requestDspModelNameCmd = QStringLiteral("BOX * UNIT MODEL\n");

public slots:
    void startMicSignal() override;
    void stopMicSignal() override;

private slots:
    void sendCheckClearone();
    void parserMicReplyData() override;

signals:
    void setChannelStateSignal(int channelId, int channelState, QVariant micData = QVariant());
    void triggerSignalChannel(int channelId, bool signalState);
    void emitIsSameChannel(bool isSameChannel);
    void emitMicModelReady();
    void emitMicAccountNg();
    void emitClearoneReady();
    void emitMuteAll(bool isMuteAll);
    void emitClearoneNoResponse();

private:
    void handleUserNamePrompt();
    void handlePasswordPrompt();
    void handleAccountAccepted();
    void handleUnitModel(const QString &text);
    void handleUnitLabels(const QString &text);
    void handleBeamReport(const QString &text);
    void startUnitQueries();
    void queryUnit(int slot, QTimer *timer);
    void sendCommand(const QString &text);
    void reportChannel(int channel, bool on);
    // The name and password that go on the line at the prompts.
    QString effectiveUserName() const;
    QString effectivePassword() const;
    // The text with every account text masked, for log and console lines.
    QString maskedText(const QString &text) const;

    Times handlerTimes;
    bool isClearoneReady = false;
    QList<BnnItem> bnnItems;
    QPointer<QTimer> unitTimers[kUnitCount];
    bool stackDiscoverySeen = false;
    bool loggedBnnOverflow = false;
};
