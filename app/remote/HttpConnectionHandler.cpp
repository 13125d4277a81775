#include "remote/HttpConnectionHandler.h"

#include "foundation/Util.h"
#include "remote/HttpRequest.h"
#include "remote/HttpRequestHandler.h"
#include "remote/HttpResponse.h"
#include "remote/PeerLogLimiter.h"

#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <exception>
#include <limits>

namespace tideweb {

namespace {

const QByteArray kEntityTooLarge = "HTTP/1.1 413 entity too large\r\nConnection: close\r\n\r\n413 Entity too large\r\n";
// A body whose framing was refused (HttpRequest::abortStatus).
const QByteArray kLengthRequired = "HTTP/1.1 411 length required\r\nConnection: close\r\n\r\n411 Length required\r\n";
const QByteArray kBadRequest = "HTTP/1.1 400 bad request\r\nConnection: close\r\n\r\n400 Bad request\r\n";

std::atomic<int> failingAdoptions{0};

// The peer's address as lines name it, read from the descriptor itself
// (only where no socket has adopted it).
QString peerOf(qintptr descriptor)
{
    sockaddr_storage storage {};
    socklen_t length = sizeof storage;
    if (::getpeername(int(descriptor), reinterpret_cast<sockaddr *>(&storage), &length) != 0)
        return QString();
    return PeerLogLimiter::addressText(QHostAddress(reinterpret_cast<const sockaddr *>(&storage)));
}

qint64 monotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

void HttpConnectionHandler::failNextAdoptions(int count)
{
    failingAdoptions.store(count);
}

HttpConnectionHandler::HttpConnectionHandler(HttpRequestHandler *requestHandler, const HttpServerConfig &config,
                                             PeerLogLimiter *logLimiter)
    : config(config), requestHandler(requestHandler), logLimiter(logLimiter)
{
    readTimer = new QTimer(this);
    readTimer->setSingleShot(true);
    holdTimer = new QTimer(this);
    holdTimer->setSingleShot(true);
    thread = new QThread();
    thread->start();
    moveToThread(thread); // the timer, its child, goes along
    socket = new QTcpSocket();
    socket->moveToThread(thread);
    connect(socket, &QTcpSocket::readyRead, this, &HttpConnectionHandler::read);
    connect(socket, &QTcpSocket::disconnected, this, &HttpConnectionHandler::disconnected);
    connect(readTimer, &QTimer::timeout, this, &HttpConnectionHandler::readTimeout);
    connect(holdTimer, &QTimer::timeout, this, &HttpConnectionHandler::holdOver);
    connect(thread, &QThread::finished, this, &HttpConnectionHandler::thread_done);
}

HttpConnectionHandler::~HttpConnectionHandler()
{
    thread->quit();
    thread->wait();
    thread->deleteLater();
}

void HttpConnectionHandler::thread_done()
{
    readTimer->stop();
    holdTimer->stop();
    socket->close();
    delete socket;
    socket = nullptr;
    delete currentRequest;
    currentRequest = nullptr;
}

bool HttpConnectionHandler::tryTake()
{
    QMutexLocker lock(&stateLock);
    if (busy.load())
        return false;
    busy.store(true);
    waitingSinceMs = -1;
    rawIdleSinceMs = -1;
    handoverPending = false;
    return true;
}

qint64 HttpConnectionHandler::waitingSinceLocked() const
{
    if (handoverPending)
        return -1;
    if (waitingSinceMs >= 0)
        return waitingSinceMs;
    // A raw-command connection is kept without a read time-out, but once it
    // has been idle for longer it may give way like any waiting peer.
    if (rawIdleSinceMs >= 0 && monotonicMs() - rawIdleSinceMs >= config.readTimeoutMs)
        return rawIdleSinceMs;
    return -1;
}

qint64 HttpConnectionHandler::waitingSince() const
{
    QMutexLocker lock(&stateLock);
    return waitingSinceLocked();
}

bool HttpConnectionHandler::claimForHandover()
{
    QMutexLocker lock(&stateLock);
    if (!busy.load() || waitingSinceLocked() < 0)
        return false;
    handoverPending = true;
    return true;
}

void HttpConnectionHandler::abortConnection()
{
    QMutexLocker lock(&stateLock);
    if (descriptor >= 0)
        ::shutdown(int(descriptor), SHUT_RDWR);
}

void HttpConnectionHandler::setWaiting(bool waiting)
{
    QMutexLocker lock(&stateLock);
    waitingSinceMs = waiting ? monotonicMs() : -1;
    rawIdleSinceMs = -1;
}

void HttpConnectionHandler::setRawIdle()
{
    QMutexLocker lock(&stateLock);
    waitingSinceMs = -1;
    rawIdleSinceMs = monotonicMs();
}

void HttpConnectionHandler::forgetDescriptor()
{
    QMutexLocker lock(&stateLock);
    descriptor = -1;
}

void HttpConnectionHandler::handleConnection(tSocketDescriptor socketDescriptor)
{
    busy.store(true);
    // A connection still held (the handler was claimed from a waiting
    // peer) is dropped without a reply, as its read time-out would.
    switching = true;
    readTimer->stop();
    holdTimer->stop();
    holding = false;
    socket->abort();
    forgetDescriptor();
    switching = false;
    {
        QMutexLocker lock(&stateLock);
        handoverPending = false;
        waitingSinceMs = -1;
        rawIdleSinceMs = -1;
    }
    delete currentRequest;
    currentRequest = nullptr;

    bool adopted = false;
    if (failingAdoptions.load() > 0 && failingAdoptions.fetch_sub(1) > 0) {
        adopted = false;
    } else {
        adopted = socket->setSocketDescriptor(qintptr(socketDescriptor));
    }
    if (!adopted) {
        logNewConnection(peerOf(qintptr(socketDescriptor)));
        qCritical("HttpConnectionHandler (%p): cannot initialize socket: %s", static_cast<void *>(this),
                  qPrintable(socket->errorString()));
        // The descriptor is closed and the handler is free again, so a
        // failure never takes a handler out of service.
        ::close(int(socketDescriptor));
        socket->abort();
        busy.store(false);
        return;
    }
    // Replies leave as soon as they are complete (TCP_NODELAY): a reply
    // larger than one gathered write would otherwise wait for the peer's
    // delayed acknowledgement (about 40 ms) before its last part leaves.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // The socket has read the peer's address while adopting the descriptor;
    // its text is made again only when it differs from the last peer's.
    const QHostAddress address = socket->peerAddress();
    if (address != peerAddress || peer.isNull()) {
        peerAddress = address;
        peer = PeerLogLimiter::addressText(address);
    }
    logNewConnection(peer);
    {
        QMutexLocker lock(&stateLock);
        descriptor = qintptr(socketDescriptor);
        waitingSinceMs = monotonicMs();
    }
    readTimer->start(config.readTimeoutMs);
}

void HttpConnectionHandler::logNewConnection(const QString &address)
{
    const QString text = QStringLiteral("HttpListener: New connection");
    if (logLimiter)
        logLimiter->line(address, QStringLiteral("incomingConnection"), text);
    else
        Util::writeLog(QStringLiteral("incomingConnection"), text, false, TraceHub::MAJOR_MSG);
}

void HttpConnectionHandler::read()
{
    if (holding)
        return; // what arrives meanwhile is read once the held request is served
    while (socket->bytesAvailable() > 0) {
        if (!currentRequest) {
            currentRequest = new HttpRequest();
            currentRequest->setLogLimiter(logLimiter);
        }
        while (socket->bytesAvailable() > 0) {
            const int state = currentRequest->getStatus();
            if (state == HttpRequest::Complete || state == HttpRequest::Aborted
                || state == HttpRequest::RawCommand)
                break;
            currentRequest->readFromSocket(socket, peer);
            if (currentRequest->getStatus() == HttpRequest::WaitingForBody)
                readTimer->start(config.readTimeoutMs);
        }
        const int state = currentRequest->getStatus();
        if (state == HttpRequest::Aborted) {
            refuse(currentRequest->abortStatus());
            return;
        }
        if (state != HttpRequest::Complete && state != HttpRequest::RawCommand)
            return; // wait for more bytes
        if (!serveOrHold())
            return;
    }
}

void HttpConnectionHandler::refuse(int status)
{
    setWaiting(false);
    socket->write(status == 411 ? kLengthRequired : status == 400 ? kBadRequest : kEntityTooLarge);
    flushAndDisconnect();
    delete currentRequest;
    currentRequest = nullptr;
}

bool HttpConnectionHandler::serveOrHold()
{
    readTimer->stop();
    const qint64 hold = requestHandler->holdTime(*currentRequest);
    if (hold > 0) {
        holding = true;
        setWaiting(true);
        holdTimer->start(int(qMin<qint64>(hold, std::numeric_limits<int>::max())));
        return false;
    }
    serve();
    return socket->state() == QAbstractSocket::ConnectedState;
}

void HttpConnectionHandler::holdOver()
{
    holding = false;
    if (!currentRequest || socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (serveOrHold())
        read(); // what arrived while the request was held
}

void HttpConnectionHandler::serve()
{
    readTimer->stop();
    setWaiting(false);
    const bool raw = currentRequest->getStatus() == HttpRequest::RawCommand;
    HttpResponse response(socket, raw);
    response.setWriteTimeout(config.writeTimeoutMs);
    if (!raw && currentRequest->getMethod() == "HEAD")
        response.setHeadOnly(true);

    bool closeConnection = false;
    if (currentRequest->getHeader("Connection").toLower() == "close"
        || currentRequest->getVersion().toUpper() == "HTTP/1.0") {
        response.setHeader("Connection", "close");
        closeConnection = true;
    }
    try {
        requestHandler->service(*currentRequest, response);
    } catch (...) {
        qCritical("HttpConnectionHandler (%p): An uncatched exception occured in the request handler",
                  static_cast<void *>(this));
    }
    delete currentRequest;
    currentRequest = nullptr;

    if (response.dropsConnection()) {
        // A refused raw command: nothing more is sent and the peer goes.
        socket->abort();
        return;
    }
    if (!response.hasSentLastPart() && !raw)
        response.write(QByteArray(), true);
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (closeConnection) {
        flushAndDisconnect();
        return;
    }
    if (raw) {
        setRawIdle(); // stays open, without a read time-out, until the peer goes
        return;
    }
    const QMap<QByteArray, QByteArray> &headers = response.getHeaders();
    if (headers.value("Connection").toLower() == "close"
        || (!headers.contains("Content-Length") && headers.value("Transfer-Encoding").toLower() != "chunked")) {
        flushAndDisconnect();
        return;
    }
    setWaiting(true);
    readTimer->start(config.readTimeoutMs);
}

void HttpConnectionHandler::flushAndDisconnect()
{
    while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() > 0) {
        if (!socket->waitForBytesWritten(config.flushWaitMs))
            break;
    }
    if (socket->bytesToWrite() > 0)
        socket->abort(); // the peer took nothing within the wait
    else
        socket->disconnectFromHost();
}

void HttpConnectionHandler::readTimeout()
{
    flushAndDisconnect();
    delete currentRequest;
    currentRequest = nullptr;
}

void HttpConnectionHandler::disconnected()
{
    if (switching)
        return;
    socket->close();
    readTimer->stop();
    holdTimer->stop();
    holding = false;
    QMutexLocker lock(&stateLock);
    descriptor = -1;
    waitingSinceMs = -1;
    rawIdleSinceMs = -1;
    // A claimed handler stays busy: its next connection is on its way.
    if (!handoverPending)
        busy.store(false);
}

} // namespace tideweb
