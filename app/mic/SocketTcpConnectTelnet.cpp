// The telnet path of the engine (ClearOne on port 23): the client and its
// attempt, the reader with the banner rules, the client's state changes, the
// close, and the user name sent at once after an account change.
//
// An attempt never waits on the GUI thread: it ends by the client's own
// connected() or error(), or by its single-shot time-out. A failed attempt
// runs the disconnection handling (through the client's change to the
// unconnected state) before the next target is chosen.

#include "mic/SocketTcpConnect.h"

#include "mic/ClearoneTelnetText.h"
#include "mic/GetMicObjectHandler.h"
#include "mic/MicConnectAttempt.h"
#include "mic/QTelnet.h"
#include "foundation/Util.h"
#include "mic/handlers/ClearoneAccountText.h"
#include "mic/handlers/ClearoneHandler.h"

#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

namespace {

// Banner rules of the telnet reader.
constexpr int kTooManySessionsDelayMs = 1000;
constexpr int kBiampBannerDelayMs = 100;

const QString kTooManySessions = QStringLiteral("Error Too many Telnet Sessions");
const QString kTesiraBanner = QStringLiteral("Welcome to the Tesira Text Protocol Server");
const QString kLoginBanner = QStringLiteral("login:");

} // namespace

void SocketTcpConnect::createTelnet()
{
    telnetSocket = new QTelnet(this);
    // Direct connections: newData() hands out the client's own buffer.
    connect(telnetSocket, &QTelnet::newData, this, &SocketTcpConnect::replyMessageTelnet,
            Qt::DirectConnection);
    connect(telnetSocket, &QAbstractSocket::stateChanged, this, &SocketTcpConnect::onStateChanged);
    telnetAttempt = new MicConnectAttempt(this);
    connect(telnetAttempt, &MicConnectAttempt::finished, this,
            &SocketTcpConnect::telnetAttemptFinished);
}

void SocketTcpConnect::startTelnetAttempt(const MicConnectionSeam::Endpoint &endpoint)
{
    if (!telnetSocket) {
        isConnected = false;
        checkStatusAfterCallConnect();
        return;
    }
    telnetAttempt->cancel();
    if (telnetSocket->state() != QAbstractSocket::UnconnectedState) {
        // A link the engine already let go of: ended without reports.
        const QSignalBlocker blocker(telnetSocket);
        telnetSocket->abort();
    }
    telnetLinkUp = false;
    ++telnetSession;
    // The attempt connects after the client's own wiring, so the client's
    // error slot and the engine's state handler run first.
    telnetAttempt->start(telnetSocket, seam->connectWaitMs());
    telnetSocket->connectToHost(endpoint.host, static_cast<quint16>(endpoint.port));
}

void SocketTcpConnect::telnetAttemptFinished(bool connected, bool timedOut)
{
    isConnected = connected;
    if (!connected && telnetSocket->state() != QAbstractSocket::UnconnectedState) {
        // No connection within the wait: the client is closed, which is a
        // disconnection as the state handler would report it.
        Q_UNUSED(timedOut)
        {
            const QSignalBlocker blocker(telnetSocket);
            telnetSocket->abort();
        }
        telnetLinkLost();
    }
    checkStatusAfterCallConnect();
}

void SocketTcpConnect::abortTelnetAttempt()
{
    if (!telnetAttempt || !telnetAttempt->isPending())
        return;
    telnetAttempt->cancel();
    const QSignalBlocker blocker(telnetSocket);
    telnetSocket->abort();
    telnetLinkUp = false;
}

void SocketTcpConnect::closeTelnet()
{
    if (!telnetSocket)
        return;
    if (telnetAttempt->isPending()) {
        // Closing a link that is still being set up: the attempt ends here
        // and the state change runs the disconnection handling.
        telnetAttempt->cancel();
        telnetSocket->abort();
        return;
    }
    // Closed by the disconnection handling itself: the state change that
    // follows (now or once the socket has flushed) is no second loss.
    if (inDisconnectHandling)
        telnetLinkUp = false;
    telnetSocket->disconnectFromHost();
}

void SocketTcpConnect::closeTelnetForDestruction()
{
    if (!telnetSocket)
        return;
    telnetAttempt->cancel();
    disconnect(telnetSocket, nullptr, this, nullptr);
    telnetSocket->close();
}

void SocketTcpConnect::sendTelnetUserName(const QString &user)
{
    if (auto *clearone = qobject_cast<ClearoneHandler *>(currentHandler)) {
        clearone->sendMicAccount(0, user);
        return;
    }
    if (telnetSocket)
        telnetSocket->sendData((ClearoneAccountText::lineSafe(user) + QLatin1Char('\n')).toLocal8Bit());
}

void SocketTcpConnect::onStateChanged(QAbstractSocket::SocketState state)
{
    if (state == QAbstractSocket::ConnectedState) {
        Util::writeLog(QStringLiteral("onStateChanged"),
                       QStringLiteral("onStateChanged .. Connected %1, deviceId=%2")
                           .arg(telnetSocket->peerInfo())
                           .arg(deviceID));
        telnetLinkUp = true;
        handleConnected();
        return;
    }
    if (state != QAbstractSocket::UnconnectedState)
        return;
    // A loss of the link, or the end of a failed attempt.
    const bool report = telnetLinkUp || (telnetAttempt && telnetAttempt->isPending());
    telnetLinkUp = false;
    if (report)
        telnetLinkLost();
}

void SocketTcpConnect::telnetLinkLost()
{
    telnetLinkUp = false;
    if (logConnectionAttempts)
        Util::writeLog(QStringLiteral("onStateChanged"),
                       QStringLiteral("onStateChanged .. Disconnected %1, socketStatus=%2, micBrandName=%3, port=%4")
                           .arg(telnetSocket->peerInfo())
                           .arg(static_cast<int>(socketStatus))
                           .arg(micBrandInfo.micBrandName)
                           .arg(micBrandInfo.port));
    handleDisconnected();
}

void SocketTcpConnect::replyMessageTelnet(const char *msg, int count)
{
    if (!currentHandler || !msg || count <= 0)
        return;
    heardFromDevice();
    QByteArray bytes(msg, count);
    bytes.replace('\0', QByteArray());
    const QString chunk = QString::fromLocal8Bit(bytes);
    const bool clearone = micBrandInfo.isClearoneTelnet();
    const QStringList texts = clearone ? ClearoneTelnetText::texts(chunk) : QStringList{chunk};
    const QPointer<GetMicObjectHandler> handler = currentHandler;
    for (const QString &text : texts) {
        // Parsing can end the link and release the handler.
        if (!handler || handler != currentHandler)
            break;
        handler->setMicAccount(micUsername, micPassword);
        handler->triggerToParserMicReplyData(text);
        handler->parserMicReplyData();
    }
    applyTelnetBannerRules(clearone ? ClearoneTelnetText::joined(chunk) : chunk);
}

void SocketTcpConnect::applyTelnetBannerRules(const QString &text)
{
    const quint64 session = telnetSession;
    if (text.contains(kTooManySessions)) {
        Util::writeLog(QStringLiteral("replyMessageTelnet"),
                       QStringLiteral("replyMessageTelnet .. Error Too many Telnet Sessions .. micBrandName=%1, port=%2, deviceId=%3")
                           .arg(micBrandInfo.micBrandName)
                           .arg(micBrandInfo.port)
                           .arg(deviceID));
        // The target stays: the reconnection timer tries the device again.
        QTimer::singleShot(kTooManySessionsDelayMs, this, [this, session]() {
            if (session == telnetSession)
                handleDisconnected();
        });
        return;
    }
    if (micBrandInfo.isClearoneTelnet() && (text.contains(kTesiraBanner) || text.contains(kLoginBanner))) {
        // A Biamp Tesira answered on the telnet port: it is reached by SSH.
        QTimer::singleShot(kBiampBannerDelayMs, this, [this, session]() {
            if (session != telnetSession)
                return;
            handleDisconnected();
            if (micBrandInfo.isClearoneTelnet())
                micBrandInfo.setTarget(QString::fromLatin1(MicBrandInfo::kBiamp), -1);
        });
    }
}
