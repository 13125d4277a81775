/*
 * Takes connections from the plain and TLS listeners, parses requests out of a buffer kept per
 * connection and writes the replies. readSocket() is the centre: it logs a request, gets the reply
 * from answer(), emits the signal and then acts on the reply's action. answer() tries the set
 * failure first, then the responder, then the dialect's own answer. The connections table decides
 * which sockets are still served, so code that may run after a close looks the socket up again. A
 * held reply waits in a separate list until releaseHeld() sends it and resumes reading.
 */
#include "FakeCamera.h"

#include "FakeCameraListener.h"
#include "ToolAddress.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace {

QString defaultName(FakeCamera::Dialect dialect)
{
    switch (dialect) {
    case FakeCamera::Storks: return QStringLiteral("HX200");
    case FakeCamera::Webui: return QStringLiteral("QV1200");
    case FakeCamera::CgiBin: return QStringLiteral("JN635");
    }
    // Reached only with a value outside the enumeration; without a default label the compiler can
    // warn about a dialect missing above.
    return QString();
}

FakeCameraReply notFound()
{
    return FakeCameraReply::text(QByteArrayLiteral("not found"), 404);
}

} // namespace

FakeCamera::FakeCamera(Dialect dialect, QObject *parent)
    : QObject(parent)
    , cameraDialect(dialect)
    , name(defaultName(dialect))
    , macAddress(QStringLiteral("00:11:22:33:44:55"))
    , account(QStringLiteral("admin"))
    , password(QStringLiteral("admin"))
{
    // Lets the signal's argument travel through queued connections and be recorded by QSignalSpy.
    qRegisterMetaType<FakeCameraRequest>("FakeCameraRequest");
    // Started once, so the arrival times in the log share one zero point and can be subtracted
    // from each other.
    clock.start();
}

FakeCamera::~FakeCamera()
{
    // Done here because the connections table is destroyed before QObject deletes the sockets as
    // children.
    closeConnections();
}

bool FakeCamera::setListenAddress(const QHostAddress &loopbackAddress)
{
    if (!ToolAddress::isLoopbackIpv4(loopbackAddress))
        return false;
    address = loopbackAddress;
    return true;
}

QHostAddress FakeCamera::listenAddress() const
{
    return address;
}

QString FakeCamera::listenError() const
{
    return lastListenError;
}

// Writes the port back only on success, so a failed attempt leaves the remembered port as it was.
// Reading serverPort() turns a requested 0 into the port really bound.
bool FakeCamera::listenOn(FakeCameraListener *listener, quint16 port, quint16 *boundPort)
{
    if (!listener->listen(address, port)) {
        lastListenError = listener->errorString();
        return false;
    }
    *boundPort = listener->serverPort();
    return true;
}

bool FakeCamera::listenHttp(quint16 port)
{
    if (!httpListener) {
        httpListener = new FakeCameraListener(false, this);
        connect(httpListener, &QTcpServer::newConnection, this, [this] { acceptConnections(httpListener); });
    }
    // A running listener is left alone: another port or a changed listen address takes effect only
    // after refuseHttp() has closed it.
    if (httpListener->isListening())
        return true;
    // Port 0 means the port bound last, if there is one. After a first call bound 50123,
    // refuseHttp() and listenHttp() come back on 50123; on the very first call both are 0 and the
    // system chooses.
    return listenOn(httpListener, port ? port : boundHttpPort, &boundHttpPort);
}

bool FakeCamera::alsoListenHttpOn(const QHostAddress &loopbackAddress)
{
    if (!ToolAddress::isLoopbackIpv4(loopbackAddress) || !httpListener || !httpListener->isListening())
        return false;
    auto *listener = new FakeCameraListener(false, this);
    connect(listener, &QTcpServer::newConnection, this, [this, listener] { acceptConnections(listener); });
    // Uses the port already bound, which is why the main listener must be running. A listener that
    // cannot bind is deleted at once, so the list holds only ones that started.
    if (!listener->listen(loopbackAddress, boundHttpPort)) {
        delete listener;
        return false;
    }
    extraHttpListeners.append(listener);
    return true;
}

bool FakeCamera::listenHttps(const FakeCameraCertificate &certificate, quint16 port)
{
    this->certificate = certificate;
    if (!httpsListener) {
        httpsListener = new FakeCameraListener(true, this);
        connect(httpsListener, &QTcpServer::newConnection, this, [this] { acceptConnections(httpsListener); });
    }
    // Set before the check for a running listener, so calling this again replaces the certificate
    // without a restart.
    httpsListener->setCertificate(certificate);
    if (httpsListener->isListening())
        return true;
    return listenOn(httpsListener, port ? port : boundHttpsPort, &boundHttpsPort);
}

quint16 FakeCamera::httpPort() const
{
    return boundHttpPort;
}

quint16 FakeCamera::httpsPort() const
{
    return boundHttpsPort;
}

void FakeCamera::refuseHttp()
{
    if (httpListener)
        httpListener->close();
    // Closes TLS connections too, since the table holds both kinds.
    closeConnections();
}

void FakeCamera::refuseHttps()
{
    if (httpsListener)
        httpsListener->close();
    closeConnections();
}

void FakeCamera::setCertificate(const FakeCameraCertificate &certificate)
{
    this->certificate = certificate;
    if (httpsListener)
        httpsListener->setCertificate(certificate);
}

void FakeCamera::closeConnections()
{
    // The keys are copied and the table emptied first, so nothing run during the loop finds a
    // half-closed connection. Disconnecting the signals before abort() keeps the disconnected()
    // handler from running. The sockets are deleted later, not now, because a slot of
    // requestReceived() may call this while readSocket() is still working on one of them.
    const QList<QTcpSocket *> sockets = connections.keys();
    connections.clear();
    for (QTcpSocket *socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void FakeCamera::setDialect(Dialect dialect)
{
    cameraDialect = dialect;
}

FakeCamera::Dialect FakeCamera::dialect() const
{
    return cameraDialect;
}

void FakeCamera::setModelName(const QString &name)
{
    this->name = name;
}

QString FakeCamera::modelName() const
{
    return name;
}

void FakeCamera::setMac(const QString &mac)
{
    macAddress = mac;
}

QString FakeCamera::mac() const
{
    return macAddress;
}

void FakeCamera::setCredentials(const QString &account, const QString &password)
{
    this->account = account;
    this->password = password;
}

void FakeCamera::setCheckAuthorization(bool on)
{
    checkAuthorization = on;
}

void FakeCamera::setAuthFailureStatus(int status)
{
    authStatus = status;
}

void FakeCamera::setValue(const QByteArray &name, const QByteArray &value)
{
    values.insert(name, value);
}

void FakeCamera::setMovingPolls(int count)
{
    movingPolls = qMax(0, count);
}

int FakeCamera::movingPollsLeft() const
{
    return movingPolls;
}

void FakeCamera::setDetectZones(const QList<QRect> &zones)
{
    detectZones = zones;
    // Keeps the reported count in step with the list: two zones make "trk_detect_num" answer 2. A
    // later setValue() on that name changes the count alone.
    values.insert(QByteArrayLiteral("trk_detect_num"), QByteArray::number(zones.size()));
}

void FakeCamera::setFailure(Failure failure, int status)
{
    this->failure = failure;
    failureStatus = status;
}

void FakeCamera::setResponder(Responder responder)
{
    this->responder = std::move(responder);
}

QList<FakeCameraRequest> FakeCamera::requests() const
{
    return log;
}

int FakeCamera::requestCount() const
{
    return log.size();
}

void FakeCamera::clearRequests()
{
    log.clear();
}

int FakeCamera::connectionCount() const
{
    return connectionSerial;
}

void FakeCamera::acceptConnections(FakeCameraListener *listener)
{
    // Drains the queue, so no connection is left waiting when several arrive together.
    while (QTcpSocket *socket = listener->nextPendingConnection()) {
        Connection connection;
        connection.id = ++connectionSerial;
        connection.https = listener->isTls();
        connections.insert(socket, connection);
        // The camera takes the socket over from the listener, so its lifetime follows the
        // connections table.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readSocket(socket); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { feedStream(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // Only the call that really removes the entry schedules the deletion.
            if (connections.remove(socket) > 0)
                socket->deleteLater();
        });
        // Bytes that came in before readyRead() was connected would not be announced again, so
        // they are read now.
        if (socket->bytesAvailable() > 0)
            readSocket(socket);
    }
}

// Serves as many complete requests as the buffer holds. One read may bring half a request, which
// stays in the buffer until the rest comes, or several, which the loop answers in order.
void FakeCamera::readSocket(QTcpSocket *socket)
{
    auto found = connections.find(socket);
    if (found == connections.end())
        return;
    found->buffer += socket->readAll();
    // Bytes arriving on a hung connection are still appended above, but stay unparsed until the
    // flag is cleared.
    while (!found->hung) {
        FakeCameraRequest request;
        const int parsed = FakeCameraRequest::parse(&found->buffer, &request);
        if (parsed == 0)
            return;
        if (parsed < 0) {
            // After a malformed request there is no telling where the next one starts, so the
            // connection ends here.
            socket->write(FakeCameraReply::text(QByteArrayLiteral("bad request"), 400).toBytes(false));
            socket->disconnectFromHost();
            return;
        }
        request.arrivalMs = clock.elapsed();
        request.arrivalTime = QDateTime::currentDateTime();
        request.connectionId = found->id;
        request.https = found->https;
        log.append(request);

        // The reply is fixed, and the request already logged, before the signal goes out. A slot
        // therefore finds the request in requests(), and settings it changes affect only later
        // requests.
        const FakeCameraReply reply = answer(request);
        emit requestReceived(request);
        // The signal may have closed the connections.
        found = connections.find(socket);
        // The lookup is also needed when the connection survived: a slot that runs the event loop
        // can let new connections in, and inserting into the hash makes the old iterator invalid.
        if (found == connections.end())
            return;
        // The connection stays open and silent. Only releaseHeld() clears the flag, and this
        // request is not in its list, so the silence lasts until either side closes.
        if (reply.action == FakeCameraReply::Hang) {
            found->hung = true;
            return;
        }
        if (reply.action == FakeCameraReply::Hold) {
            // Nothing more is read on this connection until the answer goes.
            found->hung = true;
            held.append(Held{socket, request, reply});
            return;
        }
        if (reply.action == FakeCameraReply::Close) {
            socket->disconnectFromHost();
            return;
        }
        if (reply.action == FakeCameraReply::Stream) {
            found->hung = true; // nothing more is read on this connection
            // Set before feedStream(), which returns at once when nothing is left. After this
            // first call the bytesWritten() signal keeps it going.
            found->streamLeft = reply.streamBytes;
            socket->write(reply.toBytes(false));
            feedStream(socket);
            return;
        }
        const bool keepAlive = request.keepAlive();
        socket->write(reply.toBytes(keepAlive));
        if (!keepAlive) {
            // Unlike abort(), this sends what is still queued before closing, so the answer
            // written above is not cut off.
            socket->disconnectFromHost();
            return;
        }
    }
}

QList<FakeCameraRequest> FakeCamera::heldRequests() const
{
    QList<FakeCameraRequest> requests;
    for (const Held &entry : held) {
        // The QPointer turns null once the socket is deleted, which filters out requests whose
        // client has gone.
        if (entry.socket)
            requests.append(entry.request);
    }
    return requests;
}

bool FakeCamera::releaseHeld(const QByteArray &path)
{
    for (int i = 0; i < held.size(); ++i) {
        // A copy, because removeAt() below would leave a reference dangling.
        const Held entry = held.at(i);
        if (!entry.socket || entry.request.path != path)
            continue;
        held.removeAt(i);
        auto found = connections.find(entry.socket);
        // The socket object lives on until its deferred deletion, so a non-null pointer does not
        // prove that the connection is still served.
        if (found == connections.end())
            return false;
        FakeCameraReply reply = entry.reply;
        reply.action = FakeCameraReply::Answer;
        const bool keepAlive = entry.request.keepAlive();
        entry.socket->write(reply.toBytes(keepAlive));
        if (!keepAlive) {
            entry.socket->disconnectFromHost();
            return true;
        }
        // Must come before readSocket(), whose loop does not run while the flag is set. Requests
        // that queued up behind the held one are then served without waiting for new bytes.
        found->hung = false;
        if (!found->buffer.isEmpty() || entry.socket->bytesAvailable() > 0)
            readSocket(entry.socket);
        return true;
    }
    return false;
}

void FakeCamera::feedStream(QTcpSocket *socket)
{
    auto found = connections.find(socket);
    if (found == connections.end() || found->streamLeft <= 0)
        return;
    constexpr qint64 kChunk = 64 * 1024;
    constexpr qint64 kMostUnsent = 4 * kChunk;
    static const QByteArray chunk(int(kChunk), 'x');
    // Keeps about 256 KiB queued at most, so a huge body never sits in memory whole. With 600000
    // bytes to send and nothing drained yet, four chunks go out and 337856 bytes remain; later
    // calls continue, and the last piece is 10176 bytes.
    while (found->streamLeft > 0 && socket->bytesToWrite() < kMostUnsent) {
        const qint64 size = qMin(kChunk, found->streamLeft);
        socket->write(chunk.constData(), size);
        found->streamLeft -= size;
    }
    // Queued bytes still go out before the close, and further bytesWritten() signals find nothing
    // left and return.
    if (found->streamLeft == 0)
        socket->disconnectFromHost();
}

FakeCameraReply FakeCamera::answer(const FakeCameraRequest &request) const
{
    FakeCameraReply reply;
    // A set failure comes before the responder, so it also overrides paths a test answers itself.
    switch (failure) {
    case Hang:
        reply.action = FakeCameraReply::Hang;
        return reply;
    case Close:
        reply.action = FakeCameraReply::Close;
        return reply;
    case EmptyBody:
        return FakeCameraReply::text(QByteArray());
    case UnknownBody:
        return FakeCameraReply::text(QByteArrayLiteral("<html><body>Hello from somewhere else</body></html>"));
    case Status:
        return FakeCameraReply::text(QByteArrayLiteral("failure"), failureStatus);
    case NoFailure:
        break;
    }
    // When the responder returns false, anything it wrote into the reply is dropped, as
    // cameraAnswer() builds its own.
    if (responder && responder(request, &reply))
        return reply;
    return cameraAnswer(request);
}

bool FakeCamera::authorised(const FakeCameraRequest &request) const
{
    if (!checkAuthorization)
        return true;
    const QByteArray value = request.header("Authorization");
    if (!value.startsWith("Basic "))
        return false;
    // "Basic " is 6 characters long, so the encoded part starts at 6. The decoded text is compared
    // as a whole with "account:password", so a colon inside the password needs no special
    // handling.
    const QByteArray credentials = QByteArray::fromBase64(value.mid(6).trimmed());
    return credentials == (account + QLatin1Char(':') + password).toUtf8();
}

FakeCameraReply FakeCamera::authFailure() const
{
    FakeCameraReply reply = FakeCameraReply::text(QByteArrayLiteral("unauthorised"), authStatus);
    // The challenge header belongs to 401 in HTTP, so a 403 goes out without it.
    if (authStatus == 401)
        reply.headers.append(qMakePair(QByteArrayLiteral("WWW-Authenticate"), QByteArrayLiteral("Basic realm=\"camera\"")));
    return reply;
}

FakeCameraReply FakeCamera::cameraAnswer(const FakeCameraRequest &request) const
{
    switch (cameraDialect) {
    case Storks: return storksAnswer(request);
    case Webui: return webuiAnswer(request);
    case CgiBin: return cgiBinAnswer(request);
    }
    return notFound();
}

FakeCameraReply FakeCamera::storksAnswer(const FakeCameraRequest &request) const
{
    const bool root = request.path == "/";
    const bool storks = request.path == "/storks/" || request.path == "/storks";
    // Checked before the authorisation, so a foreign path gets 404 even without credentials.
    if (!root && !storks)
        return notFound();
    if (!authorised(request))
        return authFailure();
    if (root) {
        FakeCameraReply reply = FakeCameraReply::text(QByteArrayLiteral("<html><head><title>HX</title></head>"
                                                                        "<body>storks camera</body></html>"));
        reply.contentType = QByteArrayLiteral("text/html");
        return reply;
    }
    const QByteArray command = request.queryValue("cmd");
    if (command == "get_sys_stat") {
        return FakeCameraReply::text("osd_disp=1;model_name=" + name.toUtf8() + ";mac=" + macAddress.toUtf8()
                                     + ";fw_version=1.0.0;\n");
    }
    if (command.startsWith("load_preset:"))
        return FakeCameraReply::text(QByteArrayLiteral("OK"));
    return notFound();
}

FakeCameraReply FakeCamera::webuiAnswer(const FakeCameraRequest &request) const
{
    if (request.path != "/webui")
        return notFound();
    // The same full page is returned whatever name the query asks for; the client has to pick out
    // its lines.
    if (request.query.startsWith("GetString=")) {
        FakeCameraReply reply = FakeCameraReply::text(
            "<html><head><title>QV</title></head><body>\nsys_cam_name=\"" + name.toUtf8() + "\"\nsys_serial=\"S0001\""
            "\nsys_fw_version=\"1.0.0\"\nnet_mac=\"" + macAddress.toUtf8() + "\"\n</body></html>\n");
        reply.contentType = QByteArrayLiteral("text/html");
        return reply;
    }
    if (request.query.startsWith("Authenticate=")) {
        // This dialect looks at no Authorization header. Only the password is compared, and the
        // result is told in the body alone, so a client must read the text and not the status.
        if (request.queryValue("Authenticate") == password.toUtf8())
            return FakeCameraReply::text(QByteArrayLiteral(">>>Pass Authentication\r\n"));
        return FakeCameraReply::text(QByteArrayLiteral(">>>Fail to Pass Authentication\r\n"));
    }
    if (request.query.startsWith("ActPreset="))
        return FakeCameraReply::text(QByteArrayLiteral("OK"));
    return notFound();
}

FakeCameraReply FakeCamera::cgiBinAnswer(const FakeCameraRequest &request) const
{
    if (request.path != "/cgi-bin")
        return notFound();
    if (!authorised(request))
        return authFailure();
    if (request.query.startsWith("GetString=sys_name")) {
        return FakeCameraReply::text("sys_name=" + name.toUtf8() + "&real_ipv4=127.0.0.1&net_mac=" + macAddress.toUtf8()
                                     + "&sys_fw_version=1.0.0&ndi_camera_id=CAM-1");
    }
    if (request.query.startsWith("Get=")) {
        // "Get=a,3&b,3&_=n": each item is answered as "a,3=value".
        QList<QByteArray> answers;
        const QList<QByteArray> items = request.query.mid(4).split('&');
        for (const QByteArray &item : items) {
            // Empty pieces and the "_=" parameter are not items and get no answer.
            if (item.isEmpty() || item.startsWith("_="))
                continue;
            const QByteArray key = item.split(',').value(0);
            if (key == "ptz_moving") {
                // Each "ptz_moving" item uses up one moving poll, so two in one query use two.
                // With one poll left and zoom not set, "Get=ptz_moving,3&zoom,3&_=17" gives
                // "ptz_moving,3=1&zoom,3=0", and the same query next gives
                // "ptz_moving,3=0&zoom,3=0".
                const bool moving = movingPolls > 0;
                if (moving)
                    --movingPolls;
                answers.append(item + (moving ? QByteArrayLiteral("=1") : QByteArrayLiteral("=0")));
                continue;
            }
            answers.append(item + '=' + values.value(key, QByteArrayLiteral("0")));
        }
        return FakeCameraReply::text(answers.join('&'));
    }
    if (request.query.startsWith("GetTrackingDetectZone=")) {
        QByteArray body;
        // Zones are numbered from 0 in list order, and the number in the query is not looked at. A
        // single zone at 10,20 of size 30 by 40 gives "zone0:10,20,30,40"; no zones give an empty
        // body.
        for (int i = 0; i < detectZones.size(); ++i) {
            const QRect &zone = detectZones.at(i);
            body += "zone" + QByteArray::number(i) + ':' + QByteArray::number(zone.x()) + ','
                    + QByteArray::number(zone.y()) + ',' + QByteArray::number(zone.width()) + ','
                    + QByteArray::number(zone.height()) + "\r\n";
        }
        return FakeCameraReply::text(body);
    }
    // Every other query, "Set=" included, is acknowledged without changing any stored value.
    return FakeCameraReply::text(QByteArrayLiteral("OK"));
}
