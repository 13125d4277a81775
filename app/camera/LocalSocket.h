#pragma once

#include "camera/SettingToolFrame.h"

#include <QLocalSocket>
#include <QObject>
#include <QString>
#include <QStringList>

class QTimer;

// The link object of the camera setting tool: a QLocalSocket to the local
// server "CamvoxServer", one QString per message (QDataStream version 16,
// decoded by FrameReader with a size bound), each received text matched to
// its reply verb (SettingToolReply) and emitted on that verb's signal.
//
// Trust: the server must run under this process's user account. After the
// socket connects, the peer's user id is read (SO_PEERCRED / getpeereid); a
// server of another account, or one whose account cannot be read, is
// refused: a level-2 log line, the socket is aborted, nothing it sent is
// read, and the link tries again after the reconnect interval (no reopen is
// signalled, since no link was made).
//
// Life: an unreachable server is retried every reconnectInterval ms; a lost
// connection (after a trusted connect) emits resetModalView() then
// reopenSettingTool(); a stream that breaks the frame (odd or oversized
// record) is logged and the socket aborted, which counts as lost.
//
// Sending: sendMessage() queues (at most kMaxQueue, the oldest dropped); a
// message leaves only while the acknowledgement flag is set (set at
// creation and by each "CMVX_REP_Ack Message : "), which it clears. The
// 1000 ms send timer, set up at connect, offers the queue again.
//
// GUI thread; the main window owns it (as its parent) and rebuilds it on
// every reopen.
class LocalSocket : public QObject
{
    Q_OBJECT

public:
    static constexpr int kReconnectMs = 3000;
    static constexpr int kSendTimerMs = 1000;
    static constexpr int kMaxQueue = 64;

    explicit LocalSocket(QObject *parent = nullptr);
    ~LocalSocket() override;

    // Connects read-write to serverName() (default "CamvoxServer"; on Unix
    // a name without a slash lies in the temporary folder).
    void connectToServer();
    QLocalSocket *socket() const { return localSocket; }
    void setServerName(const QString &name) { serverName = name; }
    QString getServerName() const { return serverName; }
    void setReconnectInterval(int ms);
    // Test seam: the account the server must run under (default: ours).
    void setExpectedUserIdForTest(uint uid) { expectedUid = uid; }

    void sendMessage(const QString &message);
    bool isAcknowledged() const { return acknowledged; }
    int queuedCount() const { return queue.size(); }
    // Connected to a server of our account.
    bool isLinked() const { return trusted; }

signals:
    void connectSettingToolSuccess();
    void showString(QString getString);
    void cameraList(QString modelList);
    void humanTrackingModeInfo(QString infoString);
    void panTiltZoomInfo(QString infoString);
    void ptzFlipInfo(QString infoString);
    void ptzMirrorInfo(QString infoString);
    void panTiltInfo(QString infoString);
    void localSocketReady();
    void errorMsg(QString errorMsg);
    void reopenSettingTool();
    void setAdjustedCoordinate(QString infoString);
    void emitFocusMode(QString infoString);
    void emitPtzMoving(int deviceId, bool isMoving);
    void emitAiFrontFace(QString infoString);
    void emitCameraPreview(QString infoString);
    void autoFocusInfo(QString infoString);
    void closeSetupPage(QString infoString);
    void pidVidInfo(QString infoString);
    void enableBlockView(bool enable);
    void resetModalView();
    // A server was refused (another account); `why` as logged.
    void peerRefused(QString why);

private:
    void onConnected();
    void onDisconnected();
    void onError(QLocalSocket::LocalSocketError error);
    void onReadyRead();
    void reconnect();
    void sendNext();
    void handleReply(const QString &text);

    QLocalSocket *localSocket = nullptr;
    QTimer *reconnectTimer = nullptr;
    QTimer *sendTimer = nullptr;
    QString serverName = QStringLiteral("CamvoxServer");
    uint expectedUid;
    FrameReader reader;
    QStringList queue;
    bool acknowledged = true;
    bool trusted = false;
};
