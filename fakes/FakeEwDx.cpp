/*
 * Answers JSON datagrams by searching their text, and sends notifications when a test asks for
 * them. A subscription clears the forgotten flag and, if a lifetime is set, starts the timer whose
 * expiry sends the close notice. A mute given to notifyTxMute is also stored, and later mute
 * queries are answered from it.
 */
#include "FakeEwDx.h"

#include <QRegularExpression>
#include <QTimer>

FakeEwDx::FakeEwDx(QObject *parent)
    : FakeMicServer(Transport::Udp, parent)
    , lifetime(new QTimer(this))
{
    lifetime->setSingleShot(true);
    connect(lifetime, &QTimer::timeout, this, &FakeEwDx::notifyStateClosed);
}

void FakeEwDx::forgetState()
{
    forgotten = true;
    // Without this the close notice would still go out; the state is meant to vanish silently.
    lifetime->stop();
}

void FakeEwDx::notifyTxMute(int transmitter, bool mute)
{
    // Stored before the check, so a query sees the new state even when no notification goes out.
    txMute.insert(transmitter, mute);
    if (!mayNotify())
        return;
    send(QStringLiteral("{\"mates\":{\"tx%1\":{\"mute\":%2}}}\r\n").arg(transmitter).arg(mute ? "true" : "false").toUtf8());
}

void FakeEwDx::notifyRxMute(int receiver, bool mute)
{
    if (!mayNotify())
        return;
    send(QStringLiteral("{\"rx%1\":{\"mute\":%2}}\r\n").arg(receiver).arg(mute ? "true" : "false").toUtf8());
}

void FakeEwDx::notifyActive(const QList<int> &transmitters)
{
    if (!mayNotify())
        return;
    QStringList entries;
    for (int transmitter : transmitters)
        entries.append(QStringLiteral("\"mates/tx%1\"").arg(transmitter));
    send(QStringLiteral("{\"mates\":{\"active\":[%1]}}\r\n").arg(entries.join(QLatin1Char(','))).toUtf8());
}

void FakeEwDx::notifyStateClosed()
{
    send(QByteArrayLiteral("{\"osc\":{\"state\":{\"close\":true}}}\r\n"));
}

void FakeEwDx::handleReceived(int connection, const QByteArray &bytes)
{
    if (bytes.contains("\"identity\"")) {
        ++identities;
        send(QStringLiteral("{\"device\":{\"identity\":{\"product\":\"%1\"}}}\r\n").arg(productName).toUtf8(),
             connection);
        return;
    }
    if (bytes.contains("\"subscribe\"")) {
        ++subscriptions;
        forgotten = false;
        // A renewal restarts a running timer, which puts the close notice off by a full lifetime.
        // With no lifetime set, the subscription gets no answer.
        if (lifetimeMs > 0) {
            send(bytes, connection);
            lifetime->start(lifetimeMs);
        }
        return;
    }
    // Matches compact JSON only; a blank after the colon, for instance, leaves the query
    // unanswered.
    static const QRegularExpression query(QStringLiteral("\"tx(\\d+)\":\\{\"mute\":null\\}"));
    const QRegularExpressionMatch match = query.match(QString::fromUtf8(bytes));
    if (match.hasMatch()) {
        const int transmitter = match.captured(1).toInt();
        // A transmitter missing from txMute is reported as muted.
        send(QStringLiteral("{\"mates\":{\"tx%1\":{\"mute\":%2}}}\r\n")
                 .arg(transmitter)
                 .arg(txMute.value(transmitter, true) ? "true" : "false")
                 .toUtf8(),
             connection);
    }
}
