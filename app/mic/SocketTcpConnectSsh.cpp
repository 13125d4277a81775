// The SSH path of the engine (Biamp on port 22): the attempt, the reader,
// the client's connected, disconnected and error reports, the close and the
// log-in again after an account change.
//
// The SSH client runs its session on a thread of its own; its reports
// arrive here queued, in the order it emitted them.

#include "mic/SocketTcpConnect.h"

#include "mic/GetMicObjectHandler.h"
#include "mic/MicSshLogin.h"
#include "mic/QSshSocket.h"
#include "mic/ReceivedText.h"
#include "foundation/Util.h"

#include <QPointer>

void SocketTcpConnect::startSshAttempt(const MicConnectionSeam::Endpoint &endpoint)
{
    if (!sshSocket) {
        isConnected = false;
        checkStatusAfterCallConnect();
        return;
    }
    // The result arrives later as connected() or error().
    sshSocket->setTimeoutMs(seam->sshTimeoutMs());
    sshSocket->setAccount(micUsername, micPassword);
    sshSocket->connectToHost(endpoint.host, endpoint.port);
}

void SocketTcpConnect::closeSsh()
{
    if (sshSocket)
        sshSocket->disconnectFromHost();
}

void SocketTcpConnect::restartSshLogin()
{
    if (auto *login = dynamic_cast<MicSshLogin *>(currentHandler))
        login->doAuth();
}

void SocketTcpConnect::readSSHMessage()
{
    if (!sshSocket)
        return;
    if (!currentHandler || !micBrandInfo.isBiamp()) {
        // Output nobody parses is dropped, so it never reaches the handler
        // of a later connection.
        sshSocket->readAll();
        return;
    }
    heardFromDevice();
    const QPointer<GetMicObjectHandler> handler = currentHandler;
    while (sshSocket->bytesAvailable() > 0) {
        const QString text = ReceivedText::decodeUpToNul(sshSocket->readAll());
        handler->triggerToParserMicReplyData(text);
        handler->parserMicReplyData();
        // The handler may have ended its own link while parsing.
        if (!handler || currentHandler != handler)
            break;
    }
}

// A session the group no longer wants (its target changed to another brand
// while the session was under way) must not act on the other brand's link.

void SocketTcpConnect::handleSSHConnected()
{
    if (!micBrandInfo.isBiamp()) {
        closeSsh();
        return;
    }
    handleConnected();
    checkStatusAfterCallConnect();
}

void SocketTcpConnect::handleSSHDisconnected()
{
    if (!micBrandInfo.isBiamp())
        return;
    handleDisconnected();
}

void SocketTcpConnect::handleSSHError(QSshSocket::SshError error)
{
    Util::writeLog(QStringLiteral("handleSSHError"),
                   QStringLiteral("handleSSHError(%1)").arg(static_cast<int>(error)));
    if (!micBrandInfo.isBiamp())
        return;
    const bool hostKeyRefused = sshHostKeyRefused;
    sshHostKeyRefused = false;
    if (error == QSshSocket::SessionCreationError && hostKeyRefused) {
        refuseTrust(MicRefusal::HostKey);
    } else if (error == QSshSocket::SessionCreationError) {
        handleDisconnected();
        connectToNextBrand();
    } else if (error == QSshSocket::LoginFailedError) {
        // A refused log-in keeps the link: the handler reports the account.
        if (auto *login = dynamic_cast<MicSshLogin *>(currentHandler))
            login->onAuthenticationFailed();
    }
}
