#pragma once

#include "FakeMicServer.h"

#include <QMap>

class QTimer;

// A Sennheiser EW-DX receiver on UDP (loopback, any 127.0.0.0/8 address):
// answers the identity query, counts subscriptions, answers transmitter-mute
// queries from its state, and sends notifications to the latest sender on
// request (transmitter and receiver mutes, active transmitters, a closed
// subscription state).
class FakeEwDx : public FakeMicServer
{
    Q_OBJECT

public:
    explicit FakeEwDx(QObject *parent = nullptr);

    void setProduct(const QString &product) { productName = product; }
    int identityCount() const { return identities; }
    int subscriptionCount() const { return subscriptions; }

    void notifyTxMute(int transmitter, bool mute);
    void notifyRxMute(int receiver, bool mute);
    void notifyActive(const QList<int> &transmitters);
    void notifyStateClosed();

    // A receiver that ends each subscription after its lifetime, as a real
    // one ends those the handler asks for (60 s): a subscription is
    // answered at once (its request echoed) and lifetimeMs later the closed
    // subscription state follows. After a restart nothing is notified until
    // a new subscription comes. 0 (the default): subscriptions are only
    // counted.
    void setSubscriptionLifetimeMs(int ms) { lifetimeMs = ms; }

protected:
    void handleReceived(int connection, const QByteArray &bytes) override;
    void forgetState() override;

private:
    bool mayNotify() const { return !forgotten; }

    int lifetimeMs = 0;
    // Restarted and not subscribed since.
    bool forgotten = false;
    QTimer *lifetime = nullptr;
    QString productName = QStringLiteral("EWDX EM 4");
    int identities = 0;
    int subscriptions = 0;
    QMap<int, bool> txMute;
};
