/*
 * Passes the active role between running instances over a local UDP port. One socket sends the
 * announcement, and a second, made on the first listen(), receives it. Its readyRead signal leads
 * to handleAnotherLoginDatagram(), which tests each datagram against the token. That path and
 * handleAnotherLoginOk() both end in quit followed by restartWith(), and reach the outside through
 * the three functions in `actions`.
 */
#include "platform/SessionHandOver.h"

#include "foundation/Util.h"
#include "platform/HandOverAnnouncement.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QProcess>
#include <QUdpSocket>

SessionHandOver::SessionHandOver(quint16 port, const QByteArray &token, QObject *parent)
    : QObject(parent)
    , port(port)
    , token(token)
    , announcer(new QUdpSocket(this))
{
    actions.quit = []() { QCoreApplication::quit(); };
    actions.restart = [](const QStringList &arguments) {
        QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments);
    };
    actions.beforeRestart = []() {};
}

SessionHandOver::~SessionHandOver() = default;

void SessionHandOver::setActions(const Actions &replacement)
{
    // Skipping null members keeps all three functions callable; the handlers invoke them without a
    // test, and calling an empty std::function throws.
    if (replacement.quit)
        actions.quit = replacement.quit;
    if (replacement.restart)
        actions.restart = replacement.restart;
    if (replacement.beforeRestart)
        actions.beforeRestart = replacement.beforeRestart;
}

void SessionHandOver::announce()
{
    announcer->writeDatagram(HandOverAnnouncement::compose(token), QHostAddress(QHostAddress::LocalHost), port);
}

bool SessionHandOver::listen()
{
    // Made and connected once, so a listen() repeated after a failed bind retries on the same
    // socket without a second readyRead connection.
    if (!listener) {
        listener = new QUdpSocket(this);
        connect(listener, &QUdpSocket::readyRead, this, &SessionHandOver::handleAnotherLoginDatagram);
    }
    if (listener->state() == QAbstractSocket::BoundState)
        return true;
    return listener->bind(QHostAddress(QHostAddress::LocalHost), port,
                          QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
}

bool SessionHandOver::isListening() const
{
    return listener && listener->state() == QAbstractSocket::BoundState;
}

bool SessionHandOver::isAnotherLogin(const QStringList &arguments)
{
    return arguments.contains(QString::fromLatin1(kAnotherArgument), Qt::CaseSensitive);
}

void SessionHandOver::handleAnotherLoginDatagram()
{
    while (listener && listener->hasPendingDatagrams()) {
        // Receiving takes the datagram off the queue even when its token does not match, which is
        // what lets the loop reach its end.
        const QNetworkDatagram datagram = listener->receiveDatagram();
        if (!HandOverAnnouncement::matches(datagram.data(), token))
            continue;
        Util::writeLog(QStringLiteral("operator()"), QStringLiteral("QQQ ANOTHER_LOGIN"));
        // The default quit only tells the event loop to exit and then returns, so the restart
        // below still runs in this process.
        actions.quit();
        restartWith({QString::fromLatin1(kAnotherArgument)});
    }
}

void SessionHandOver::handleAnotherLoginOk()
{
    Util::writeLog(QStringLiteral("operator()"), QStringLiteral("QQQ emitAnotherLoginOk"));
    announce();
    actions.quit();
    restartWith({});
}

void SessionHandOver::restartWith(const QStringList &arguments)
{
    actions.beforeRestart();
    actions.restart(arguments);
}
