// The end of a link, whatever ends it: a second report of an end already
// handled changes nothing; a polled device that answers nothing for its
// liveness time ends its link; a WebSocket that closes or fails ends its
// link; the ping of a live WebSocket link.
//
// A link is watched once its device has identified itself (the group shows
// online). Every end runs the disconnection handling once: the group shows offline
// at once and the reconnection timer tries again. An attempt that failed
// moves to the next target first; a link that was up found its device and
// is tried again where it was.

#include "mic/SocketTcpConnect.h"

#include "mic/GetMicObjectHandler.h"
#include "foundation/Util.h"

#include <QSignalBlocker>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>

bool SocketTcpConnect::endAlreadyHandled() const
{
    return socketStatus == SocketStatus::Disconnected && !currentHandler;
}

void SocketTcpConnect::reportOnline()
{
    // The device answered as its brand: any refusal is over.
    clearRefusal();
    reportedOnline = true;
    emit connectSocketState(deviceID, true);
    startLivenessWatch();
}

void SocketTcpConnect::startLivenessWatch()
{
    // Watched from the moment the device identified itself (before, a
    // device that never answers stays connected and not online, and the
    // EW-DX target has its identity time-out); once per link.
    if (!currentHandler || socketStatus != SocketStatus::Connected || liveness->isRunning())
        return;
    liveness->start([this]() { return livenessReading(); });
}

void SocketTcpConnect::stopLivenessWatch()
{
    liveness->stop();
    if (webSocketPingTimer)
        webSocketPingTimer->stop();
}

MicLivenessWatch::Reading SocketTcpConnect::livenessReading() const
{
    MicLivenessWatch::Reading reading;
    if (!currentHandler || socketStatus != SocketStatus::Connected)
        return reading;
    reading.lastAnswerMs = currentHandler->lastAnswerMs();
    if (webSocketPingTimer && webSocketPingTimer->isActive()) {
        // Nureva and DICENTIS only push: the ping is the request.
        reading.watched = true;
        reading.periodMs = webSocketPingTimer->interval();
    } else if (const int period = currentHandler->answerPeriodMs(); period > 0) {
        reading.watched = true;
        reading.periodMs = period;
    } else if (micBrandInfo.isAudioTechnica() && multicastHeard) {
        // A level stream that has begun and stops: the floor alone.
        reading.watched = true;
    }
    return reading;
}

void SocketTcpConnect::heardFromDevice()
{
    if (currentHandler)
        currentHandler->noteAnswer();
}

void SocketTcpConnect::deviceSilent(int silentMs, int livenessMs)
{
    if (!currentHandler || socketStatus != SocketStatus::Connected)
        return;
    Util::writeLog(QStringLiteral("deviceSilent"),
                   QStringLiteral("deviceSilent .. no answer for %1 ms (liveness %2 ms) .. micBrandName=%3, port=%4, deviceId=%5")
                       .arg(silentMs)
                       .arg(livenessMs)
                       .arg(micBrandInfo.micBrandName)
                       .arg(micBrandInfo.port)
                       .arg(deviceID));
    handleDisconnected();
    closeSilentTransport();
}

void SocketTcpConnect::closeSilentTransport()
{
    // A device that answers nothing would not finish an orderly close
    // either: its socket is dropped, so nothing of it reaches the next link.
    if (tcpSocket && tcpSocket->state() != QAbstractSocket::UnconnectedState) {
        const QSignalBlocker blocker(tcpSocket);
        tcpSocket->abort();
    }
    webSocketActive = false;
    abortWebSocketQuietly();
}

void SocketTcpConnect::webSocketEnded(const QString &function, const QString &message)
{
    Util::writeLog(function, message);
    if (webSocketTimer->isActive())
        webSocketTimer->stop();
    const bool attempt = socketStatus != SocketStatus::Connected;
    webSocketActive = false;
    if (webSocketCertificateRefused) {
        // The handshake failed on a certificate other than the pinned one.
        webSocketCertificateRefused = false;
        refuseTrust(MicRefusal::Certificate);
        return;
    }
    handleDisconnected();
    if (attempt)
        connectToNextBrand();
}

void SocketTcpConnect::webSocketPong(quint64, const QByteArray &)
{
    heardFromDevice();
}

void SocketTcpConnect::sendWebSocketPing()
{
    if (webSocket && webSocket->state() == QAbstractSocket::ConnectedState)
        webSocket->ping();
    else
        webSocketPingTimer->stop();
}
