// Construction, connection targets, one connection attempt and the decision
// after it, handler selection and wiring.

#include "mic/SocketTcpConnect.h"

#include "foundation/BoschLoginRecord.h"
#include "foundation/ConfiguredSecrets.h"
#include "mic/EwdxEndpoint.h"
#include "mic/GetMicObjectHandler.h"
#include "mic/MicConnectAttempt.h"
#include "mic/MicHandlerFactory.h"
#include "mic/MicHandlerWiring.h"
#include "mic/MulticastReceiver.h"
#include "mic/VoiceTrackingRules.h"
#include "foundation/Util.h"

#include <QDebug>
#include <QHostAddress>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <QUrl>
#include <QWebSocket>

namespace {

std::shared_ptr<const MicConnectionSeam> productionSeam()
{
    // The production seam is a static object: the pointer must not delete it.
    return std::shared_ptr<const MicConnectionSeam>(&MicConnectionSeam::production(),
                                                    [](const MicConnectionSeam *) {});
}

QTimer *makeTimer(QObject *parent, const char *name, int interval, bool singleShot)
{
    // The parent owns the timer. It is returned stopped, so the caller can connect it before
    // anything starts it.
    auto *timer = new QTimer(parent);
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(interval);
    timer->setSingleShot(singleShot);
    return timer;
}

// Only literal IPv4 or IPv6 addresses of a single host are dialled; anything
// else never reaches a URL or a socket.
bool isUsableAddress(const QString &text)
{
    QHostAddress address;
    if (text.isEmpty() || text.size() > 64 || !address.setAddress(text))
        return false;
    if (!text.contains(QLatin1Char(':'))) {
        // IPv4 only in its full dotted form: short forms such as "1.2.3"
        // name another host than the one the user typed.
        static const QRegularExpression dottedQuad(
            QStringLiteral("^(25[0-5]|2[0-4]\\d|1?\\d?\\d)(\\.(25[0-5]|2[0-4]\\d|1?\\d?\\d)){3}$"));
        if (!dottedQuad.match(text).hasMatch())
            return false;
    }
    if (address.protocol() != QAbstractSocket::IPv4Protocol
        && address.protocol() != QAbstractSocket::IPv6Protocol)
        return false;
    if (address.isNull() || address.isMulticast() || address.isBroadcast())
        return false;
    if (address == QHostAddress(QHostAddress::AnyIPv4) || address == QHostAddress(QHostAddress::AnyIPv6))
        return false;
    return true;
}

} // namespace

SocketTcpConnect::SocketTcpConnect(QObject *parent)
    : QObject(parent)
    , seam(productionSeam())
{
    micBrandInfo.setTarget(QString::fromLatin1(MicBrandInfo::kShure), -1);
    // Has to come before the first use of rules on the next line; later setters such as
    // setChannelCount() use it without a null check.
    createTrackingRules();
    rules->setChannelCount(channelCount);
    initFocusState();

    // This timer repeats until it is stopped, while the identity timer below fires once per start.
    reconnectTimer = makeTimer(this, "reconnectTimer", seam->reconnectIntervalMs(), false);
    connect(reconnectTimer, &QTimer::timeout, this, &SocketTcpConnect::handleReconnect);

    udpIdentityTimer = makeTimer(this, "udpIdentityTimer", seam->udpIdentityTimeoutMs(), true);
    connect(udpIdentityTimer, &QTimer::timeout, this, &SocketTcpConnect::udpIdentityTimeout);
    tcpAttempt = new MicConnectAttempt(this);
    connect(tcpAttempt, &MicConnectAttempt::finished, this, &SocketTcpConnect::tcpAttemptFinished);
    liveness = new MicLivenessWatch(this);
    liveness->setFloorMs(seam->livenessFloorMs());
    connect(liveness, &MicLivenessWatch::expired, this, &SocketTcpConnect::deviceSilent);

    // handlerFor() indexes this list with the integer value of a MicHandlerKind, so kindAt() must
    // hand out the kinds in the order of their values.
    for (int i = 0; i < MicHandlerFactory::kKindCount; ++i)
        handlerObjects.append(MicHandlerFactory::create(MicHandlerFactory::kindAt(i), this));

    // Loaded after the handlers exist, because the loop below applies the settings to them.
    logSettings = MicCommandLogSettings::load();
    logConnectionAttempts = logSettings.retryConnection;
    for (GetMicObjectHandler *handler : qAsConst(handlerObjects))
        logSettings.applyTo(handler);
}

SocketTcpConnect::~SocketTcpConnect()
{
    // No tracking timer fires while the transports close below.
    rules->shutDown();
    reconnectTimer->stop();
    udpIdentityTimer->stop();
    liveness->stop();
    // The web socket timers and the transports are made by createTransports(), so they are still
    // null when the object goes before initSocketInfo() or socketConnect() was called. Hence the
    // null checks from here on.
    if (webSocketTimer && webSocketTimer->isActive())
        webSocketTimer->stop();
    if (webSocketPingTimer)
        webSocketPingTimer->stop();
    socketStatus = SocketStatus::Idle;

    tcpAttempt->cancel();
    if (tcpSocket) {
        // Disconnected before closing: close() can emit disconnected(), which would run
        // handleDisconnected() in the middle of the destruction.
        disconnect(tcpSocket, nullptr, this, nullptr);
        tcpSocket->close();
    }
    if (udpSocket) {
        disconnect(udpSocket, nullptr, this, nullptr);
        udpSocket->close();
    }
    releaseEwdxEndpoint();
    closeTelnetForDestruction();
    if (webSocket) {
        disconnect(webSocket, nullptr, this, nullptr);
        closeWebSocketNormally();
    }
    stopMulticast();
    if (sshSocket)
        disconnect(sshSocket, nullptr, this, nullptr);
    closeSsh();
}

void SocketTcpConnect::setConnectionSeam(std::shared_ptr<const MicConnectionSeam> newSeam)
{
    // A null seam brings the production one back, so the rest of the class uses seam without a
    // null check.
    seam = newSeam ? std::move(newSeam) : productionSeam();
    applyTransportTimes();
}

void SocketTcpConnect::applyTransportTimes()
{
    // On a running QTimer, setInterval() starts the wait over with the new value, so a pending
    // reconnect counts from this call. The TCP connect wait is not set here because
    // startTcpAttempt() asks the seam for it at every attempt.
    reconnectTimer->setInterval(seam->reconnectIntervalMs());
    udpIdentityTimer->setInterval(seam->udpIdentityTimeoutMs());
    liveness->setFloorMs(seam->livenessFloorMs());
    if (webSocketPingTimer)
        webSocketPingTimer->setInterval(seam->webSocketPingMs());
    if (sshSocket)
        sshSocket->setTimeoutMs(seam->sshTimeoutMs());
}

void SocketTcpConnect::initSocketInfo(int deviceId, QString newMicIp, QString newCameraIp,
                                      QString newMicUsername, QString newMicPassword,
                                      QString newChannelCount)
{
    Util::writeLog(QStringLiteral("initSocketInfo"),
                   QStringLiteral("SocketTcpConnect initSocketInfo .. deviceId=%1, micIp=%2, cameraIp=%3")
                       .arg(deviceId)
                       .arg(newMicIp, newCameraIp));
    modifySocketInfo(deviceId, newMicIp, newCameraIp, newMicUsername, newMicPassword,
                     newChannelCount);
    rules->setUsbCameraState(false);
    // tcpSocket stands for the whole set of transports. Testing it keeps a second call from
    // creating them again and connecting their signals to the same slots twice.
    if (!tcpSocket)
        createTransports();
}

void SocketTcpConnect::createTransports()
{
    tcpSocket = new QTcpSocket(this);
    connect(tcpSocket, &QTcpSocket::readyRead, this, &SocketTcpConnect::readMessage);
    connect(tcpSocket, &QTcpSocket::connected, this, &SocketTcpConnect::handleConnected);
    connect(tcpSocket, &QTcpSocket::disconnected, this, &SocketTcpConnect::handleDisconnected);
    connect(tcpSocket, QOverload<QAbstractSocket::SocketError>::of(&QAbstractSocket::error), this,
            &SocketTcpConnect::tcpSocketError);

    udpSocket = new QUdpSocket(this);
    connect(udpSocket, &QUdpSocket::readyRead, this, &SocketTcpConnect::readUdpMessage);
    connect(udpSocket, &QUdpSocket::connected, this, &SocketTcpConnect::handleUdpConnected);
    connect(udpSocket, &QUdpSocket::disconnected, this, &SocketTcpConnect::handleUdpDisconnected);
    connect(udpSocket, QOverload<QAbstractSocket::SocketError>::of(&QAbstractSocket::error), this,
            &SocketTcpConnect::udpSocketError);

    // The telnet client (ClearOne on port 23).
    createTelnet();

    webSocket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    connect(webSocket, &QWebSocket::connected, this, &SocketTcpConnect::webSocketConnected);
    connect(webSocket, &QWebSocket::disconnected, this, &SocketTcpConnect::webSocketClosed);
    connect(webSocket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            &SocketTcpConnect::webSocketError);
    connect(webSocket, &QWebSocket::sslErrors, this, &SocketTcpConnect::webSocketSslError);
    connect(webSocket, &QWebSocket::textMessageReceived, this,
            &SocketTcpConnect::webSocketTextMessageReceived);
    connect(webSocket, &QWebSocket::pong, this, &SocketTcpConnect::webSocketPong);

    webSocketTimer = makeTimer(this, "webSocketTimer", 1000, true);
    connect(webSocketTimer, &QTimer::timeout, this, &SocketTcpConnect::webSocketTimeout);
    webSocketPingTimer = makeTimer(this, "webSocketPingTimer", seam->webSocketPingMs(), false);
    connect(webSocketPingTimer, &QTimer::timeout, this, &SocketTcpConnect::sendWebSocketPing);

    multicastReceiver = new MulticastReceiver(this);
    connect(multicastReceiver, &MulticastReceiver::emitDatagramReceived, this,
            &SocketTcpConnect::datagramReceived);

    // The SSH client (Biamp on port 22) signals from its own thread: these
    // connections deliver queued.
    sshSocket = new QSshSocket(this);
    sshSocket->setTimeoutMs(seam->sshTimeoutMs());
    connect(sshSocket, &QSshSocket::readyRead, this, &SocketTcpConnect::readSSHMessage);
    connect(sshSocket, &QSshSocket::connected, this, &SocketTcpConnect::handleSSHConnected);
    connect(sshSocket, &QSshSocket::disconnected, this, &SocketTcpConnect::handleSSHDisconnected);
    connect(sshSocket, &QSshSocket::error, this, &SocketTcpConnect::handleSSHError);
    // With this object as the context, the lambda runs on this object's thread, so the flag is not
    // written from the SSH thread.
    connect(sshSocket, &QSshSocket::hostKeyRefused, this, [this] { sshHostKeyRefused = true; });
}

void SocketTcpConnect::modifySocketInfo(int deviceId, QString newMicIp, QString newCameraIp,
                                        QString newMicUsername, QString newMicPassword,
                                        QString newChannelCount)
{
    // Address, device id, group and channel count are stored before setMicAccount() is called,
    // because that call can start socketConnect() at once when it ends a refusal.
    micIp = newMicIp;
    deviceID = deviceId;
    rules->setGroup(deviceId, newCameraIp, newMicIp);
    bool ok = false;
    const int count = newChannelCount.toInt(&ok, 10);
    // A text that is not a decimal number counts as 0, which setChannelCount() raises to 8.
    setChannelCount(ok ? count : 0);
    setMicAccount(newMicUsername, newMicPassword);
    rules->setCameraLoginState(false);
    Util::writeLog(QStringLiteral("modifySocketInfo"),
                   QStringLiteral("modifySocketInfo .. deviceId=%1, micIp=%2, cameraIp=%3")
                       .arg(deviceId)
                       .arg(newMicIp, newCameraIp));
}

int SocketTcpConnect::setChannelCount(int count)
{
    // The result lies between 8 and the cap: 0 or 5 gives 8, 12 stays 12, and 200 gives 128, or 24
    // for the brands tested below.
    const int atLeast = count >= 9 ? count : 8;
    int cap = 128;
    if (micBrandInfo.isSennheiserTccm() || micBrandInfo.isSennheiserTcp() || micBrandInfo.isNureva()
        || micBrandInfo.isYamaha())
        cap = 24;
    channelCount = qMin(atLeast, cap);
    rules->setChannelCount(channelCount);
    if (currentHandler)
        currentHandler->setChannelCount(count);
    return channelCount;
}

void SocketTcpConnect::setMicAccount(QString user, QString password)
{
    micUsername = user;
    micPassword = password;
    // A changed account ends a refusal: it is tried at once.
    const bool wasRefused = refusal != MicRefusal::None;
    // wasRefused is read before this call, since clearing the refusal loses the fact that there
    // was one.
    clearRefusal();
    if (!currentHandler) {
        // Without a handler there is nothing to log in to. A new attempt starts here only if a
        // refusal was in force, the group is linked and the link is down; in other states the new
        // account is just stored for the next hand-over.
        if (wasRefused && linkState == QLatin1String("true") && socketStatus == SocketStatus::Disconnected)
            socketConnect();
        return;
    }
    // With a handler in place the account goes straight to it, and it must have it before
    // logInAgain() runs.
    currentHandler->setMicAccount(user, password);
    logInAgain();
}

void SocketTcpConnect::setBrand(QString brandText)
{
    Util::writeLog(QStringLiteral("setBrand"),
                   QStringLiteral("SocketTcpConnect::setBrand brand=%1").arg(brandText));
    // An empty text means auto detection: the search starts at Shure, and connectToNextBrand()
    // passes the flag to next() after a failed attempt.
    if (brandText.isEmpty()) {
        autoDetectBrand = true;
        micBrandInfo.setTarget(QString::fromLatin1(MicBrandInfo::kShure), -1);
        return;
    }
    autoDetectBrand = false;
    QString key;
    int variant = -1;
    // A text that fromBrandText() does not know leaves the former target as it was, but auto
    // detection is off by then.
    if (MicBrandInfo::fromBrandText(brandText, &key, &variant))
        micBrandInfo.setTarget(key, variant);
}

void SocketTcpConnect::setLinkState(QString state)
{
    // Only the exact text "true" counts as linked.
    linkState = state;
    // An unlinked (or edited) group shows its link, not an old refusal.
    if (linkState != QLatin1String("true"))
        clearRefusal();
}

QString SocketTcpConnect::getMicIp() const
{
    return micIp;
}

QString SocketTcpConnect::micAddressForLog() const
{
    // The stored address is outside input: shown shortened, never parsed.
    return micIp.left(64);
}

void SocketTcpConnect::socketConnect()
{
    // Pending attempts go first, then a live link, so that the new attempt starts with no earlier
    // one able to report a result in its place.
    abortPendingAttempt();
    // A link that is still up (its loss not yet reported) is dropped
    // properly first, so its handler is stopped and unwired once.
    if (currentHandler)
        handleDisconnected();
    if (logConnectionAttempts)
        Util::writeLog(QStringLiteral("socketConnect"),
                       QStringLiteral("socketConnect .. try .. micBrandName=%1, port=%2, deviceId=%3")
                           .arg(micBrandInfo.micBrandName)
                           .arg(micBrandInfo.port)
                           .arg(deviceID));
    socketStatus = SocketStatus::Connecting;
    // checkStatusAfterCallConnect() decides by this flag. Clearing it here makes an invalid
    // address or a failed UDP bind count as a failed attempt.
    isConnected = false;
    loggedForeignDatagram = false;
    if (!tcpSocket)
        createTransports();

    currentEndpoint = seam->endpointFor(micBrandInfo, micIp);
    // The seam may return a host other than micIp, so both are checked. The port must fit in 16
    // bits, because startTcpAttempt() casts it to quint16, where 65537 would turn into 1.
    if (!isUsableAddress(micIp) || !isUsableAddress(currentEndpoint.host) || currentEndpoint.port <= 0
        || currentEndpoint.port > 65535) {
        Util::writeLog(QStringLiteral("socketConnect"),
                       QStringLiteral("socketConnect .. invalid microphone address .. micIp=%1, "
                                      "micBrandName=%2, port=%3, deviceId=%4")
                           .arg(micAddressForLog(), micBrandInfo.micBrandName)
                           .arg(micBrandInfo.port)
                           .arg(deviceID),
                       false, TraceHub::MAJOR_WARNING);
        checkStatusAfterCallConnect();
        return;
    }

    // When the seam says so, the target counts as connected with no transport opened, and the
    // handler is selected before this method returns.
    if (seam->connectsWithoutTransport(micBrandInfo)) {
        handleConnected();
        checkStatusAfterCallConnect();
        return;
    }

    if (micBrandInfo.isClearoneTelnet()) {
        startTelnetAttempt(currentEndpoint);
    } else if (micBrandInfo.isBiamp()) {
        startSshAttempt(currentEndpoint);
    } else if (micBrandInfo.isNureva()) {
        startWebSocketAttempt(currentEndpoint);
    } else if (micBrandInfo.isSennheiserTccm()) {
        // No socket is opened for this target or for Bosch HTTP below, and handOverToHandler()
        // gives their handlers none. They count as connected at once and begin with
        // startMicSignal().
        handleConnected();
        checkStatusAfterCallConnect();
    } else if (micBrandInfo.isBoschDicentis()) {
        startWebSocketAttempt(currentEndpoint);
    } else if (micBrandInfo.isBoschHttp()) {
        qDebug() << "SocketTcpConnect::socketConnect() Bosch HTTP mic .. host="
                 << currentEndpoint.host << "port=" << currentEndpoint.port;
        handleConnected();
        checkStatusAfterCallConnect();
    } else if (micBrandInfo.isSennheiserUdp()) {
        startUdpAttempt();
    } else {
        // The remaining targets use the plain TCP socket. Unlike the UDP branch, this one returns
        // with the result open; it arrives later in tcpAttemptFinished().
        startTcpAttempt(currentEndpoint);
    }
}

void SocketTcpConnect::startTcpAttempt(const MicConnectionSeam::Endpoint &endpoint)
{
    // A socket that is still busy has to be unconnected before it can dial again. Its signals are
    // blocked meanwhile, or the old connection's end would reach handleDisconnected() as if the
    // new attempt had failed.
    if (tcpSocket->state() != QAbstractSocket::UnconnectedState) {
        const QSignalBlocker blocker(tcpSocket);
        tcpSocket->abort();
    }
    // The attempt connects after the transport wiring, so the engine's own
    // slots run first on connected() and error().
    tcpAttempt->start(tcpSocket, seam->connectWaitMs());
    // Called after start(), so the attempt is already watching when the socket first signals
    // success or failure.
    tcpSocket->connectToHost(endpoint.host, static_cast<quint16>(endpoint.port),
                             QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

void SocketTcpConnect::tcpAttemptFinished(bool connected, bool timedOut)
{
    isConnected = connected;
    if (!connected) {
        // A timeout comes from the attempt's own clock and not from the socket, so the socket's
        // error slot has not run. Its log line and the disconnect handling are therefore done
        // here; for other failures the socket has signalled the error itself.
        if (timedOut) {
            // What the socket's error slot does when a blocking wait times out.
            logSocketError(QStringLiteral("tcpSocketError"), QAbstractSocket::SocketTimeoutError,
                           QStringLiteral("Socket operation timed out"));
            handleDisconnected();
        }
        // Ends whatever the failed attempt left open. The signals are blocked so that the failure
        // is not handled a second time.
        const QSignalBlocker blocker(tcpSocket);
        tcpSocket->abort();
    }
    // Success and failure both go on from here: to selectHandler() or to connectToNextBrand().
    checkStatusAfterCallConnect();
}

void SocketTcpConnect::startUdpAttempt()
{
    // Both earlier UDP users are let go before the shared endpoint is acquired, so a repeated
    // attempt does not add to an old one.
    closeUdpQuietly();
    releaseEwdxEndpoint();
    // One socket on the EW-DX port for all groups; this group gets the
    // datagrams of its own microphone only.
    QString error;
    ewdxEndpoint = EwdxEndpoint::acquire(seam->udpBindAddress(), seam->ewdxLocalPort(), &error);
    if (ewdxEndpoint) {
        // The callback captures a bare this, so it must not outlive the object; the destructor
        // calls releaseEwdxEndpoint() for that reason. The route is keyed by the sender address
        // the seam derives from micIp.
        ewdxEndpoint->addRoute(this, QHostAddress(seam->senderAddress(micIp)),
                               [this](const QByteArray &datagram) { receiveEwdxDatagram(datagram); });
        handleConnected();
    } else {
        // isConnected is still false after a failed bind, so the check below moves on to the next
        // target and the reconnect timer.
        Util::writeLog(QStringLiteral("socketConnect"),
                       QStringLiteral("socketConnect .. udp bind failed .. port=%1, error=%2, deviceId=%3")
                           .arg(seam->ewdxLocalPort())
                           .arg(error)
                           .arg(deviceID));
    }
    checkStatusAfterCallConnect();
}

void SocketTcpConnect::startWebSocketAttempt(const MicConnectionSeam::Endpoint &endpoint)
{
    abortWebSocketQuietly();
    // The flag describes one attempt; a refusal left from the last one would be blamed on this
    // one.
    webSocketCertificateRefused = false;
    QUrl url;
    url.setHost(endpoint.host);
    url.setPort(endpoint.port);
    // Marks the web socket as in use, so abortPendingAttempt() knows there may be a handshake to
    // drop.
    webSocketActive = true;
    if (micBrandInfo.isNureva()) {
        url.setScheme(QStringLiteral("ws"));
        if (webSocketTimer->isActive())
            webSocketTimer->stop();
        // Started before open(), so the time limit covers the whole handshake; webSocketTimeout()
        // runs if the timer is not stopped first.
        webSocketTimer->start();
        webSocket->open(url);
        return;
    }
    // The Bosch link runs over TLS, so sslErrors() can arrive before connected(). The path and the
    // subprotocol header below are part of the opening request and must be set before open().
    url.setScheme(QStringLiteral("wss"));
    url.setPath(QStringLiteral("/Dicentis/API"));
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", "FK400N");
    request.setRawHeader("Sec-WebSocket-Protocol", "DICENTIS_1_0");
    qDebug() << "SocketTcpConnect::socketConnect() start to Bosch WSS mic .. url=" << url.toString();
    if (webSocketTimer->isActive())
        webSocketTimer->stop();
    // This handshake gets 2000 ms, twice the interval the timer was created with.
    webSocketTimer->setInterval(2000);
    webSocketTimer->setSingleShot(true);
    webSocketTimer->start();
    webSocket->open(request);
}

void SocketTcpConnect::abortPendingAttempt()
{
    abortTelnetAttempt();
    if (tcpAttempt->isPending()) {
        // Cancelled before the abort, so the attempt is no longer pending when its socket is torn
        // down.
        tcpAttempt->cancel();
        const QSignalBlocker blocker(tcpSocket);
        tcpSocket->abort();
    }
    // Only a web socket still short of ConnectedState is dropped here. An open one serves the
    // current handler, and socketConnect() ends that link through handleDisconnected().
    if (webSocket && webSocketActive && webSocket->state() != QAbstractSocket::ConnectedState) {
        webSocketTimer->stop();
        abortWebSocketQuietly();
        webSocketActive = false;
    }
}

void SocketTcpConnect::abortWebSocketQuietly()
{
    if (!webSocket || webSocket->state() == QAbstractSocket::UnconnectedState)
        return;
    // With signals on, abort() could reach webSocketClosed() and a deliberate drop would be
    // handled as a lost link. The blocker restores the former state when it leaves scope.
    const QSignalBlocker blocker(webSocket);
    webSocket->abort();
}

void SocketTcpConnect::closeWebSocketNormally()
{
    // A close frame (code 1000, no reason) needs an open WebSocket; an
    // attempt still in its handshake is simply dropped.
    if (webSocket->state() == QAbstractSocket::ConnectedState)
        webSocket->close(QWebSocketProtocol::CloseCodeNormal, QString());
    else if (webSocket->state() != QAbstractSocket::UnconnectedState)
        webSocket->abort();
}

void SocketTcpConnect::closeUdpQuietly()
{
    if (!udpSocket || udpSocket->state() == QAbstractSocket::UnconnectedState)
        return;
    // Blocked for the same reason: closing on purpose must not run handleUdpDisconnected().
    const QSignalBlocker blocker(udpSocket);
    udpSocket->close();
}

void SocketTcpConnect::checkStatusAfterCallConnect()
{
    if (logConnectionAttempts)
        Util::writeLog(QStringLiteral("checkStatusAfterCallConnect"),
                       QStringLiteral("checkStatusAfterCallConnect .. isConnected=%1, micBrandName=%2, port=%3")
                           .arg(isConnected ? 1 : 0)
                           .arg(micBrandInfo.micBrandName)
                           .arg(micBrandInfo.port));
    // Both outcomes of an attempt meet here. A failure picks the next target and waits for the
    // timer; a success goes on to the handler.
    if (!isConnected) {
        connectToNextBrand();
        return;
    }
    Util::writeLog(QStringLiteral("checkStatusAfterCallConnect"),
                   QStringLiteral("checkStatusAfterCallConnect .. connected .. micBrandName=%1, port=%2, deviceId=%3")
                       .arg(micBrandInfo.micBrandName)
                       .arg(micBrandInfo.port)
                       .arg(deviceID));
    selectHandler();
}

GetMicObjectHandler *SocketTcpConnect::handlerFor(const MicBrandInfo &target) const
{
    // A target without a kind gives null, and so does an index outside the list, thanks to the
    // default of value(). selectHandler() checks for that.
    const std::optional<MicHandlerKind> kind = MicHandlerFactory::kindFor(target);
    if (!kind)
        return nullptr;
    return handlerObjects.value(static_cast<int>(*kind), nullptr);
}

QList<GetMicObjectHandler *> SocketTcpConnect::handlers() const
{
    return handlerObjects;
}

void SocketTcpConnect::selectHandler()
{
    GetMicObjectHandler *handler = handlerFor(micBrandInfo);
    if (!handler) {
        Util::writeLog(QStringLiteral("checkStatusAfterCallConnect"),
                       QStringLiteral("checkStatusAfterCallConnect .. no handler .. micBrandName=%1, port=%2, deviceId=%3")
                           .arg(micBrandInfo.micBrandName)
                           .arg(micBrandInfo.port)
                           .arg(deviceID),
                       false, TraceHub::MAJOR_WARNING);
        return;
    }
    // Set before disconnectSignals(), which works on currentHandler. Handlers live as long as this
    // object and are used again, so old wiring is removed before connectSignals() adds it;
    // otherwise a signal could arrive twice.
    currentHandler = handler;
    disconnectSignals();
    if (micBrandInfo.isBoschHttp())
        qDebug() << "Connect with Bosch mic .. deviceId=" << deviceID;
    else if (micBrandInfo.isBoschDicentis())
        qDebug() << "Connect with BoschWSS mic .. deviceId=" << deviceID;
    connectSignals();
    handler->setBrandName(micBrandInfo.micBrandName);
    handler->setConsoleLogEnabled(rules->consoleLogEnabled());
    handler->setChannelCount(channelCount);
    // The handler gets the address and port that were really dialled, which the seam may have
    // chosen differently from micIp and the brand's port.
    handler->setMicIP(currentEndpoint.host);
    handler->setEndpointPort(currentEndpoint.port);
    // The channel list the main window handed over after socketConnect().
    handler->setChList(rules->channelList());
    // Comes last because it can call startMicSignal(), and the handler needs its wiring, address
    // and channel list by then.
    handOverToHandler();
}

void SocketTcpConnect::handOverToHandler()
{
    GetMicObjectHandler *handler = currentHandler;
    const MicBrandInfo &t = micBrandInfo;
    // In the branches below, sockets, account and thresholds are set before startMicSignal(), so
    // the handler does not start with values from an earlier link.
    if (t.isShure()) {
        handler->setTcpSocket(tcpSocket);
        handler->setChannelPickup(channelPickup);
        handler->setChannelIntensityThreshold(channelIntensityThreshold);
        handler->setTriggerPresetTime(rules->triggerPresetTime());
        handler->setCurrentMode(rules->currentMode());
        handler->setTalkerPositionOnly(talkerPositionOnly);
        handler->startMicSignal();
    } else if (t.isSennheiserTccm()) {
        if (!micUsername.isEmpty())
            handler->setMicAccount(micUsername, micPassword);
        handler->startMicSignal();
    } else if (t.isSennheiserTcp()) {
        handler->setTcpSocket(tcpSocket);
        // The two Sennheiser branches pass null for the transport they do not use, so a reused
        // handler keeps no pointer to it.
        handler->setUdpSocket(nullptr);
        handler->startMicSignal();
    } else if (t.isSennheiserUdp()) {
        handler->setUdpSocket(ewdxEndpoint ? ewdxEndpoint->socket() : nullptr);
        handler->setTcpSocket(nullptr);
        // A bound UDP socket does not show that the device is there. The timer limits the wait for
        // a sign of it and is started before the handler can send anything.
        udpIdentityTimer->start();
        handler->startMicSignal();
    } else if (t.isYamaha() || t.isClearoneTcp() || t.isAudioTechnica()) {
        handler->setTcpSocket(tcpSocket);
        handler->startMicSignal();
    } else if (t.isClearoneTelnet()) {
        // The log-in follows the device's prompts.
        handler->setTelnetSocket(telnetSocket);
    } else if (t.isNureva()) {
        handler->setWebSocket(webSocket);
        handler->setChannelPickup(channelPickup);
        handler->setChannelIntensityThreshold(channelIntensityThreshold);
        handler->setTriggerPresetTime(rules->triggerPresetTime());
        handler->startMicSignal();
    } else if (t.isBiamp()) {
        // The handler starts on the device's first text.
        handler->setSshSocket(sshSocket);
        handler->setChannelPickup(channelPickup);
        handler->setChannelIntensityThreshold(channelIntensityThreshold);
        handler->setTriggerPresetTime(rules->triggerPresetTime());
        if (!micUsername.isEmpty())
            handler->setMicAccount(micUsername, micPassword);
    } else if (t.isBoschHttp()) {
        // Fills in the defaults before the test below, so an empty user no longer means that the
        // handler gets no account.
        applyBoschDefaultAccount();
        if (!micUsername.isEmpty())
            handler->setMicAccount(micUsername, micPassword);
        handler->startMicSignal();
    } else if (t.isBoschDicentis()) {
        handler->setWebSocket(webSocket);
        applyBoschDefaultAccount();
        handler->setMicAccount(micUsername, micPassword);
        handler->startMicSignal();
    }
}

void SocketTcpConnect::applyBoschDefaultAccount()
{
    if (micBrandInfo.isBoschHttp()) {
        // User and password are filled in separately here: a user "anna" with an empty password
        // keeps the name and gets the default password. The results go into the members, so later
        // attempts use them too.
        if (micUsername.isEmpty())
            micUsername = BoschLoginRecord::defaultUser();
        if (micPassword.isEmpty())
            micPassword = ConfiguredSecrets::defaultBoschPassword();
    } else if (micBrandInfo.isBoschDicentis()) {
        // Here the pair is replaced together and only when the user is empty: "anna" with an empty
        // password stays as it is, while a password given without a user is overwritten.
        if (micUsername.isEmpty()) {
            micUsername = BoschLoginRecord::defaultUser();
            micPassword = ConfiguredSecrets::defaultBoschPassword();
        }
    }
}

void SocketTcpConnect::connectToNextBrand()
{
    // The target is changed at once, so the log line and the next attempt both use the new one.
    micBrandInfo = micBrandInfo.next(autoDetectBrand);
    const QString line = QStringLiteral("connectToNextBrand .. will try next micBrandName=%1 port=%2 .. after %3 s")
                             .arg(micBrandInfo.micBrandName)
                             .arg(micBrandInfo.port)
                             .arg(reconnectTimer->interval() / 1000.0);
    if (logConnectionAttempts)
        Util::writeLog(QStringLiteral("connectToNextBrand"), line);
    else
        qDebug().noquote() << line;
    // The next attempt waits for the timer. socketConnect() can get here before it returns, as
    // with an invalid address, so calling it directly would recurse for as long as attempts fail
    // at once.
    restartReconnectTimer();
}

void SocketTcpConnect::connectSignals()
{
    if (!currentHandler)
        return;
    // disconnectSignals() passes the same three arguments. Wire only a handler that was unwired
    // before, as selectHandler() does.
    MicHandlerWiring::connect(currentHandler, this, micBrandInfo);
    currentHandler->setDeviceId(deviceID);
}

void SocketTcpConnect::disconnectSignals()
{
    if (!currentHandler)
        return;
    MicHandlerWiring::disconnect(currentHandler, this, micBrandInfo);
}

void SocketTcpConnect::logSocketError(const QString &function, int error, const QString &text)
{
    // The error text is filled in last, so a "%2" inside it is not taken for a placeholder. A
    // timeout reads "tcpSocketError(error=5, error message=Socket operation timed out)".
    Util::writeLog(function, QStringLiteral("%1(error=%2, error message=%3)")
                                 .arg(function)
                                 .arg(error)
                                 .arg(text));
}
