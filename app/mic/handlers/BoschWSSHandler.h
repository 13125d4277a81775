#pragma once

#include "mic/GetMicObjectHandler.h"

#include <QList>
#include <QString>
#include <QVariant>

class QTimer;

// The JSON API of Bosch DICENTIS conference systems over the secure
// WebSocket link the engine opens (brand "Bosch", port 31416).
//
// A start sends Login and arms a 5000 ms model check; a true log-in names
// the system, subscribes to "DiscussionListChanged" and asks for the
// discussion list, again after every such event. Each entry whose
// microphone is "on" and whose screen line ends in 1..128 is a speaking
// seat (channel = number - 1). The seat holding a preset keeps the focus.
class BoschWSSHandler : public GetMicObjectHandler
{
    Q_OBJECT

public:
    static constexpr int kModelCheckMs = 5000;

    explicit BoschWSSHandler(QObject *parent = nullptr);
    ~BoschWSSHandler() override;

    void authentication();
    void subscribeDiscussionListChanged();
    void getDiscussionList();
    void handleDiscussionListChanged(const QList<int> &channels);
    void handleDiscussionChannel(int channel, bool on);

    // The Login message text for an account (user and password JSON-escaped).
    static QString loginMessage(const QString &user, const QString &password);
    static QString registerEventsMessage();
    static QString discussionListMessage();

    // Read-only views and seams for diagnostics and tests.
    QList<int> getDiscussionChannelList() const { return discussionChannelList; }
    bool isModelCheckActive() const;
    void setModelCheckInterval(int ms);

public slots:
    void startMicSignal() override;
    void stopMicSignal() override;
    void parserMicReplyData() override;

signals:
    void setChannelStateSignal(int channelId, int channelState, QVariant micData = QVariant());
    void triggerSignalChannel(int channelId, bool signalState);
    void emitMicModelReady();
    void emitMicAccountNg();
    void emitMicNotFound();
    // Declared for the common vocabulary; never raised by this handler.
    void triggerInitChannel();

private slots:
    void checkModelName();

private:
    void send(const QString &message);

    QList<int> discussionChannelList;
    QTimer *checkModelNameTimer = nullptr;
    int modelCheckMs = kModelCheckMs;
};
