/*
 * Holds a connection to a local server, sends it queued text messages and turns its replies into
 * signals. When the link opens, onConnected() compares the server's user id with the expected one
 * and sets trusted, without which nothing is sent and arriving bytes are dropped. Replies go
 * through the frame reader to handleReply(), which chooses the signal by their kind. Messages
 * leave one at a time, each waiting for the Ack of the one before. A failed or refused connection
 * is tried again by a single-shot timer.
 */
#include "camera/LocalSocket.h"

#include "camera/SettingToolReply.h"
#include "foundation/Util.h"
#include "platform/PeerCredentials.h"

#include <QTimer>

namespace {
void logLine(const QString &message, int level = 4)
{
    Util::writeLog(QStringLiteral("LocalSocket"), message, false, TraceHub::LogLevel(level));
}
} // namespace

LocalSocket::LocalSocket(QObject *parent)
    : QObject(parent)
    , expectedUid(PeerCredentials::ownUserId())
{
    reconnectTimer = new QTimer(this);
    reconnectTimer->setSingleShot(true);
    reconnectTimer->setInterval(kReconnectMs);
    connect(reconnectTimer, &QTimer::timeout, this, &LocalSocket::reconnect);
    // A repeating timer that offers the queue to sendNext() again and again while the link is up;
    // a call that finds nothing to do returns at once.
    sendTimer = new QTimer(this);
    sendTimer->setInterval(kSendTimerMs);
    connect(sendTimer, &QTimer::timeout, this, &LocalSocket::sendNext);

    localSocket = new QLocalSocket(this);
    // QLocalSocket::error is both a getter and a signal here, so QOverload has to pick the signal
    // by its argument.
    connect(localSocket, QOverload<QLocalSocket::LocalSocketError>::of(&QLocalSocket::error), this,
            &LocalSocket::onError);
    connect(localSocket, &QLocalSocket::connected, this, &LocalSocket::onConnected);
    connect(localSocket, &QLocalSocket::disconnected, this, &LocalSocket::onDisconnected);
    connect(localSocket, &QLocalSocket::readyRead, this, &LocalSocket::onReadyRead);
}

LocalSocket::~LocalSocket()
{
    // No signal of a dying link reaches the window.
    localSocket->disconnect(this);
}

void LocalSocket::setReconnectInterval(int ms)
{
    // Zero or a negative number becomes 1 ms, so retries cannot follow each other without a pause.
    reconnectTimer->setInterval(qMax(1, ms));
}

void LocalSocket::connectToServer()
{
    // An attempt under way or an open link is left alone, so calling this again does no harm.
    if (localSocket->state() != QLocalSocket::UnconnectedState)
        return;
    // A fresh reader drops an incomplete record of the last connection, which would otherwise be
    // joined to the first bytes of the new one.
    reader = FrameReader();
    localSocket->connectToServer(serverName, QIODevice::ReadWrite);
}

void LocalSocket::reconnect()
{
    connectToServer();
}

void LocalSocket::onConnected()
{
    // The text in why decides the outcome: it is filled when the user id cannot be read or differs
    // from expectedUid, and emptied when they match.
    uint uid = 0;
    QString why;
    if (!PeerCredentials::peerUserId(localSocket->socketDescriptor(), &uid, &why))
        why = QStringLiteral("the server's account cannot be read (%1)").arg(why);
    else if (uid != expectedUid)
        why = QStringLiteral("the server runs under another account (uid %1)").arg(uid);
    else
        why.clear();
    if (!why.isEmpty()) {
        logLine(QStringLiteral("LocalSocket .. refused %1: %2").arg(serverName, why), 2);
        // Has to be false before abort(): onDisconnected() then returns early and does not ask for
        // the tool to be reopened. That is why the retry is started here.
        trusted = false;
        emit peerRefused(why);
        localSocket->abort();
        reconnectTimer->start();
        return;
    }
    // Set before sendNext(), which sends nothing without it. The call at the end sends a message
    // that was queued before the link was up, without waiting for the timer.
    trusted = true;
    logLine(QStringLiteral("LocalSocket .. connected to %1").arg(serverName));
    sendTimer->start();
    emit connectSettingToolSuccess();
    sendNext();
}

void LocalSocket::onDisconnected()
{
    sendTimer->stop();
    // Only the loss of an accepted link is reported. No retry is started here; the signals leave
    // the next step to their receivers.
    if (!trusted)
        return;
    trusted = false;
    logLine(QStringLiteral("LocalSocket .. disconnected"));
    emit resetModalView();
    emit reopenSettingTool();
}

void LocalSocket::onError(QLocalSocket::LocalSocketError error)
{
    if (error == QLocalSocket::PeerClosedError)
        return; // disconnected() follows
    // Covers attempts that fail before a link is accepted, such as when no server is listening.
    // The loss of an accepted link is left to onDisconnected().
    if (localSocket->state() != QLocalSocket::ConnectedState && !trusted)
        reconnectTimer->start();
}

void LocalSocket::onReadyRead()
{
    if (!trusted) {
        localSocket->readAll();
        return;
    }
    reader.append(localSocket->readAll());
    QString text;
    // One read can bring several records. A receiver may close the link from its slot while a
    // reply is handled, so trusted is tested again after each one.
    while (reader.next(&text)) {
        handleReply(text);
        if (!trusted)
            return;
    }
    if (reader.isCorrupt()) {
        logLine(QStringLiteral("LocalSocket .. frame error: a record is odd or larger than %1 bytes")
                    .arg(SettingToolFrame::kMaxMessageBytes),
                2);
        // trusted is still true, so this ends like any other loss of the link, with the signals of
        // onDisconnected().
        localSocket->abort();
    }
}

void LocalSocket::handleReply(const QString &text)
{
    // The raw text goes out first for every reply, even one of no known kind.
    emit showString(text);
    const SettingToolReply::Match found = SettingToolReply::match(text);
    const QString &arg = found.argument;
    switch (found.kind) {
    case SettingToolReply::UpdateConnectList:
        emit cameraList(arg);
        break;
    case SettingToolReply::TrackingMode:
        emit humanTrackingModeInfo(arg);
        break;
    case SettingToolReply::PtzValue:
    case SettingToolReply::PtRange:
        emit panTiltZoomInfo(arg);
        break;
    case SettingToolReply::SetupMicPos:
        emit autoFocusInfo(arg);
        break;
    case SettingToolReply::CloseSetupMicPos:
        emit closeSetupPage(arg);
        break;
    case SettingToolReply::CamPidVid:
        emit pidVidInfo(arg);
        break;
    case SettingToolReply::HelpMaskState:
        emit enableBlockView(arg.toInt() != 0);
        break;
    case SettingToolReply::PauseVirtualCam:
        emit emitCameraPreview(arg);
        break;
    case SettingToolReply::AdjustTilt:
        emit setAdjustedCoordinate(arg);
        break;
    case SettingToolReply::ErrorCode:
        emit errorMsg(arg);
        break;
    case SettingToolReply::SystemClose:
        emit reopenSettingTool();
        break;
    case SettingToolReply::FocusMode:
        emit emitFocusMode(arg);
        break;
    case SettingToolReply::PtzMoving: {
        // "/p12/p1" splits into "", "12" and "1" and reports device 12 as moving. The empty first
        // part must be kept, or the positions would shift; an argument with fewer than two "/p" is
        // ignored.
        const QStringList fields = arg.split(QStringLiteral("/p"), Qt::KeepEmptyParts);
        if (fields.size() > 2)
            emit emitPtzMoving(fields.at(1).toInt(), fields.at(2).toInt() != 0);
        break;
    }
    case SettingToolReply::AiFrontFace:
        emit emitAiFrontFace(arg);
        break;
    case SettingToolReply::Ack:
        // Must be set before sendNext(), which otherwise returns without sending the next message.
        acknowledged = true;
        sendNext();
        break;
    case SettingToolReply::None:
        break;
    }
}

void LocalSocket::sendMessage(const QString &message)
{
    queue.append(message);
    // The new message is already at the end, so what goes is the one that has waited longest.
    while (queue.size() > kMaxQueue) {
        queue.removeFirst();
        logLine(QStringLiteral("LocalSocket .. send queue full, the oldest message is dropped"), 2);
    }
    sendNext();
}

void LocalSocket::sendNext()
{
    // Reached from the timer, a new message, an Ack and a new connection, so all conditions are
    // tested here rather than by the callers.
    if (!acknowledged || !trusted || queue.isEmpty() || localSocket->state() != QLocalSocket::ConnectedState)
        return;
    localSocket->write(SettingToolFrame::encode(queue.takeFirst()));
    // Holds back the next message until an Ack arrives, so at most one is unanswered.
    acknowledged = false;
}
