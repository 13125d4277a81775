// Transport events: connection and disconnection handling, errors, the
// readers, the WebSocket slots and the reconnection tick.

#include "mic/SocketTcpConnect.h"

#include "mic/GetMicObjectHandler.h"
#include "mic/MicConnectAttempt.h"
#include "mic/QTelnet.h"
#include "mic/MulticastReceiver.h"
#include "mic/ReceivedText.h"
#include "mic/TcpKeepAlive.h"
#include "mic/VoiceTrackingRules.h"
#include "foundation/Util.h"
#include "net/CertificatePinGuard.h"

#include <QDebug>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QPointer>
#include <QSignalBlocker>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <QWebSocket>

namespace {

// Longest piece of TCP text handed to a handler at once.
constexpr qint64 kMaxTextPiece = 64 * 1024;

} // namespace

void SocketTcpConnect::handleConnected()
{
    Util::writeLog(QStringLiteral("handleConnected"),
                   QStringLiteral("SocketTcpConnect .. handleConnected .. deviceID=%1").arg(deviceID));
    multicastHeard = false;
    isConnected = true;
    socketStatus = SocketStatus::Connected;
    linkState = QStringLiteral("true");
    rules->linkUp();

    // Keep-alive on the TCP and telnet links; none for WebSocket, SSH,
    // HTTP(S) and UDP.
    const MicBrandInfo &t = micBrandInfo;
    if (t.isNureva() || t.isSennheiserTccm() || t.isBiamp() || t.isBoschHttp()
        || t.isBoschDicentis() || t.isSennheiserUdp())
        return;
    const QAbstractSocket *socket = t.isClearoneTelnet() ? static_cast<QAbstractSocket *>(telnetSocket)
                                                         : static_cast<QAbstractSocket *>(tcpSocket);
    if (!socket || !TcpKeepAlive::apply(socket->socketDescriptor()))
        Util::writeLog(QStringLiteral("handleConnected"),
                       QStringLiteral("handleConnected .. keep-alive not set .. deviceID=%1").arg(deviceID),
                       false, TraceHub::MINOR_WARNING);
}

void SocketTcpConnect::handleUdpConnected()
{
    handleConnected();
}

void SocketTcpConnect::handleDisconnected()
{
    // Closing a transport below can make it report the loss again; that
    // report belongs to this run.
    if (inDisconnectHandling)
        return;
    // A second report of an end already handled (a socket's error and its
    // disconnected(), a close after an error) changes nothing.
    if (endAlreadyHandled()) {
        qDebug() << "SocketTcpConnect handleDisconnected .. already disconnected .. deviceID=" << deviceID;
        return;
    }
    inDisconnectHandling = true;
    ++disconnectHandlingRuns;

    Util::writeLog(QStringLiteral("handleDisconnected"),
                   QStringLiteral("SocketTcpConnect .. handleDisconnected .. deviceID=%1, micBrandName=%2, port=%3")
                       .arg(deviceID)
                       .arg(micBrandInfo.micBrandName)
                       .arg(micBrandInfo.port));
    socketStatus = SocketStatus::Disconnected;
    isConnected = false;
    // A refused device's refusal stays the state shown; a group that was
    // online is reported offline first.
    if (refusal == MicRefusal::None || reportedOnline)
        emit connectSocketState(deviceID, false);
    reportedOnline = false;

    rules->linkLost();
    emit emitMuteAll(false, deviceID);
    rules->stopGoDefaultPresetTimer();
    udpIdentityTimer->stop();
    stopLivenessWatch();
    if (micBrandInfo.isSennheiserUdp())
        releaseEwdxEndpoint();

    if (!currentHandler) {
        inDisconnectHandling = false;
        return;
    }
    GetMicObjectHandler *handler = currentHandler;
    handler->setAllMuted(false);
    handler->setFocusedChannel(-1);

    const MicBrandInfo &t = micBrandInfo;
    handler->stopMicSignal();
    if (t.isShure())
        emit supportAutoFocus(deviceID, false);
    disconnectSignals();
    currentHandler = nullptr;

    if (t.isShure()) {
        tcpSocket->disconnectFromHost();
    } else if (t.isClearoneTelnet()) {
        closeTelnet();
    } else if (t.isBiamp()) {
        closeSsh();
    } else if (t.isNureva()) {
        webSocketTimer->stop();
        webSocketActive = false;
        closeWebSocketNormally();
    } else if (t.isAudioTechnica()) {
        stopMulticast();
    } else if (t.isBoschDicentis()) {
        webSocketTimer->stop();
        webSocketActive = false;
        abortWebSocketQuietly();
    }

    restartReconnectTimer();
    inDisconnectHandling = false;
}

void SocketTcpConnect::handleUdpDisconnected()
{
    handleDisconnected();
}

void SocketTcpConnect::tcpSocketError(QAbstractSocket::SocketError error)
{
    logSocketError(QStringLiteral("tcpSocketError"), error, tcpSocket->errorString());
    handleDisconnected();
}

void SocketTcpConnect::udpSocketError(QAbstractSocket::SocketError error)
{
    logSocketError(QStringLiteral("udpSocketError"), error, udpSocket->errorString());
    handleDisconnected();
}

void SocketTcpConnect::socketDisconnect()
{
    Util::writeLog(QStringLiteral("socketDisconnect"),
                   QStringLiteral("socketDisconnect .. deviceID=%1").arg(deviceID));
    abortPendingAttempt();
    const MicBrandInfo &t = micBrandInfo;
    if (t.isClearoneTelnet()) {
        closeTelnet();
    } else if (t.isBiamp() || t.isNureva() || t.isSennheiserTccm() || t.isBoschDicentis()
               || t.isBoschHttp()) {
        handleDisconnected();
    } else if (t.isSennheiserUdp()) {
        // A bound UDP socket reports no disconnection when it closes; the
        // handling then runs here so the handler is stopped all the same.
        const int runsBefore = disconnectHandlingRuns;
        if (udpSocket)
            udpSocket->close();
        releaseEwdxEndpoint();
        if (disconnectHandlingRuns == runsBefore && currentHandler)
            handleDisconnected();
    } else if (tcpSocket) {
        tcpSocket->disconnectFromHost();
    }
}

void SocketTcpConnect::handleReconnect()
{
    if ((socketStatus == SocketStatus::Connecting || socketStatus == SocketStatus::Disconnected)
        && linkState == QLatin1String("true"))
        socketConnect();
    else
        reconnectTimer->stop();
}

void SocketTcpConnect::readMessage()
{
    if (!currentHandler) {
        tcpSocket->readAll();
        return;
    }
    heardFromDevice();
    const QPointer<GetMicObjectHandler> handler = currentHandler;
    while (tcpSocket->bytesAvailable() > 0) {
        const QByteArray line = tcpSocket->readLine(kMaxTextPiece);
        if (line.isEmpty())
            break;
        handler->triggerToParserMicReplyData(ReceivedText::decodeUpToNul(line));
        handler->parserMicReplyData();
        // The handler may have ended its own link while parsing.
        if (!handler || currentHandler != handler)
            break;
    }
}

void SocketTcpConnect::readUdpMessage()
{
    const QHostAddress expected(seam->senderAddress(micIp));
    while (udpSocket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = udpSocket->receiveDatagram(udpSocket->pendingDatagramSize());
        if (!datagram.isValid())
            break;
        if (!datagram.senderAddress().isEqual(expected, QHostAddress::TolerantConversion)) {
            if (!loggedForeignDatagram) {
                loggedForeignDatagram = true;
                Util::writeLog(QStringLiteral("readUdpMessage"),
                               QStringLiteral("readUdpMessage .. datagram from another sender dropped .. deviceId=%1")
                                   .arg(deviceID),
                               false, TraceHub::MINOR_WARNING);
            }
            continue;
        }
        if (!currentHandler)
            continue;
        heardFromDevice();
        currentHandler->triggerToParserMicReplyData(ReceivedText::decodeUpToNul(datagram.data()));
        currentHandler->parserMicReplyData();
    }
}

void SocketTcpConnect::webSocketConnected()
{
    Util::writeLog(QStringLiteral("webSocketConnected"),
                   QStringLiteral("SocketTcpConnect webSocketConnected .. deviceId=%1").arg(deviceID));
    qDebug() << "SocketTcpConnect webSocketConnected";
    if (webSocketTimer->isActive())
        webSocketTimer->stop();
    handleConnected();
    // The ping runs while the link is up: its pong is the device's answer
    // for the liveness watch.
    webSocketPingTimer->start();
    checkStatusAfterCallConnect();
}

void SocketTcpConnect::webSocketClosed()
{
    qDebug() << "SocketTcpConnect webSocketClosed";
    // The Nureva handler's offline report arrives here too while the link
    // is still up: that changes nothing. A WebSocket that is no longer
    // connected has ended (a close frame, a protocol error such as 1007,
    // a dropped connection), unless the engine closed it itself.
    if (!webSocketActive || webSocket->state() == QAbstractSocket::ConnectedState)
        return;
    webSocketEnded(QStringLiteral("webSocketClosed"),
                   QStringLiteral("SocketTcpConnect webSocketClosed .. link ended .. deviceId=%1 closeCode=%2")
                       .arg(deviceID)
                       .arg(static_cast<int>(webSocket->closeCode())));
}

void SocketTcpConnect::webSocketError(QAbstractSocket::SocketError error)
{
    // One attempt or one live link ends once: a second report of the same
    // loss (or one caused by our own abort) is not acted on.
    if (!webSocketActive) {
        qDebug() << "SocketTcpConnect webSocketError (no attempt):" << error;
        return;
    }
    qDebug() << "SocketTcpConnect webSocketError:" << error;
    webSocketEnded(QStringLiteral("webSocketError"),
                   QStringLiteral("SocketTcpConnect webSocketError .. deviceId=%1 error=%2")
                       .arg(deviceID)
                       .arg(static_cast<int>(error)));
}

void SocketTcpConnect::webSocketSslError(const QList<QSslError> &errors)
{
    for (const QSslError &error : errors)
        qDebug() << "SocketTcpConnect webSocket SSL error:" << error.errorString();
    // The microphone presents its own self-signed certificate: trusted on
    // first use. A certificate other than the pinned one is refused, the
    // handshake fails and webSocketError moves on to the next target.
    const QUrl url = webSocket->requestUrl();
    const QSslCertificate leaf = CertificatePinGuard::leafOf(errors, webSocket->sslConfiguration());
    if (CertificatePinGuard::accept(QStringLiteral("BoschWSSHandler"), url.host(),
                                    static_cast<quint16>(url.port()), leaf))
        webSocket->ignoreSslErrors(errors);
    else
        webSocketCertificateRefused = true;
}

void SocketTcpConnect::webSocketTextMessageReceived(QString replayString)
{
    if (!currentHandler)
        return;
    heardFromDevice();
    currentHandler->triggerToParserMicReplyData(replayString);
    currentHandler->parserMicReplyData();
}

void SocketTcpConnect::webSocketTimeout()
{
    Util::writeLog(QStringLiteral("webSocketTimeout"),
                   QStringLiteral("SocketTcpConnect webSocketTimeout .. deviceId=%1").arg(deviceID));
    qDebug() << "SocketTcpConnect webSocketTimeout";
    abortWebSocketQuietly();
    webSocketActive = false;
    handleDisconnected();
    connectToNextBrand();
}

void SocketTcpConnect::udpIdentityTimeout()
{
    // Kept on purpose, although a target whose device never identifies
    // itself otherwise stays connected: binding a UDP socket "connects"
    // whether or not anything answers at the address, so without this time
    // an EW-DX group whose receiver is off or elsewhere would show connected
    // for ever and never try the other Sennheiser targets. The identity
    // query goes out every second; five unanswered ones (about 5 s) count
    // as the target not found.
    if (!micBrandInfo.isSennheiserUdp())
        return;
    Util::writeLog(QStringLiteral("udpIdentityTimeout"),
                   QStringLiteral("udpIdentityTimeout .. no identity answer .. micBrandName=%1, port=%2, deviceId=%3")
                       .arg(micBrandInfo.micBrandName)
                       .arg(micBrandInfo.port)
                       .arg(deviceID));
    handleDisconnected();
    connectToNextBrand();
}

// ---- Transports with clients of their own ------------------------------------
// The telnet path: SocketTcpConnectTelnet.cpp.

// The SSH client's attempt, close and log-in: SocketTcpConnectSsh.cpp.

void SocketTcpConnect::startMulticast(const QString &groupAddress, int port)
{
    // Only the microphone's own datagrams are passed on; the seam names its
    // address. The receiver logs and ignores a group that is no IPv4
    // address or a port outside 1..65535.
    if (multicastReceiver)
        multicastReceiver->start(groupAddress, port, seam->senderAddress(micIp),
                                 static_cast<unsigned short>(micBrandInfo.port));
}

void SocketTcpConnect::stopMulticast()
{
    if (multicastReceiver)
        multicastReceiver->stop();
}
