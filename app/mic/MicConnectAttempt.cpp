/*
 * Turns a socket's connected and error signals and a timer into one result. start() hooks the
 * signals and arms the timer, and whichever fires first goes through finish(). cancel() is the
 * shared teardown: it runs before each new start, on completion and in the destructor.
 */
#include "mic/MicConnectAttempt.h"

#include <QAbstractSocket>
#include <QTimer>

MicConnectAttempt::MicConnectAttempt(QObject *parent)
    : QObject(parent)
    , timer(new QTimer(this))
{
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &MicConnectAttempt::onTimeout);
}

MicConnectAttempt::~MicConnectAttempt()
{
    cancel();
}

void MicConnectAttempt::start(QAbstractSocket *target, int timeoutMs)
{
    cancel();
    socket = target;
    if (!target)
        return;
    connections.append(connect(target, &QAbstractSocket::connected, this,
                               &MicConnectAttempt::onConnected));
    connections.append(connect(target,
                               QOverload<QAbstractSocket::SocketError>::of(&QAbstractSocket::error),
                               this, &MicConnectAttempt::onError));
    timer->start(timeoutMs);
}

void MicConnectAttempt::cancel()
{
    timer->stop();
    for (const QMetaObject::Connection &c : qAsConst(connections))
        disconnect(c);
    connections.clear();
    socket.clear();
}

bool MicConnectAttempt::isPending() const
{
    return !connections.isEmpty();
}

void MicConnectAttempt::onConnected()
{
    finish(true, false);
}

void MicConnectAttempt::onError()
{
    finish(false, false);
}

void MicConnectAttempt::onTimeout()
{
    if (isPending())
        finish(false, true);
}

void MicConnectAttempt::finish(bool connected, bool timedOut)
{
    // Tearing down before the emit makes isPending() false for the receivers, so a slot that calls
    // start() again keeps its new attempt.
    cancel();
    emit finished(connected, timedOut);
}
