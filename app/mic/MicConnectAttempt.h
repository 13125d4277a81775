#pragma once

#include <QObject>
#include <QPointer>

class QAbstractSocket;
class QTimer;

// One pending TCP (or telnet) connection attempt with its own single-shot
// time-out, so that the GUI thread never waits in waitForConnected().
//
// start() must be called after the owner has connected its own slots to the
// socket: the attempt's connections come last, so on connected() the owner's
// connection handling runs first and on error() the owner's error slot runs
// first; then finished() follows exactly once. On the time-out nothing has
// run yet: finished(false, true) tells the owner to run its own error
// handling. cancel() ends a pending attempt silently.
class MicConnectAttempt : public QObject
{
    Q_OBJECT

public:
    explicit MicConnectAttempt(QObject *parent = nullptr);
    ~MicConnectAttempt() override;

    void start(QAbstractSocket *socket, int timeoutMs);
    void cancel();
    bool isPending() const;

signals:
    void finished(bool connected, bool timedOut);

private slots:
    void onConnected();
    void onError();
    void onTimeout();

private:
    void finish(bool connected, bool timedOut);

    QPointer<QAbstractSocket> socket;
    QTimer *timer = nullptr;
    QList<QMetaObject::Connection> connections;
};
