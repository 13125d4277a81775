#pragma once

#include "camera/CgiFunctionType.h"
#include "foundation/PTZDevice.h"

#include <QObject>
#include <QString>
#include <QUrl>

class CgiLinkItem;
class QTimer;

// Watches the network camera of one group and carries every command the rest
// of the program sends to it.
//
// Despite its name this is a plain QObject on the GUI thread, driven by two
// timers and by the signals of its two camera links:
// - the log-in link recognises the camera's dialect, logs in, and is asked
//   for authentication on every liveness tick (every 5000 ms);
// - the control link carries presets, human tracking, the PTZ read-back, the
//   smart-shot query and the centre-on-person chain.
// Camera information and log-in results go on to the main window; when no
// state report restarts the no-response timer for 15000 ms, the camera is
// reported gone (once per silence). A camera that never answered is never
// reported.
//
// At most one timer of each kind exists: stopCheckAlive() deletes both, and
// the next operation that needs one makes it again.
//
// A camera that refuses the account, or presents over https a certificate
// other than the one first trusted, is asked again only every
// kRefusedRetryMs (so the retries never lock its account), and its
// no-response time grows by as much; the first accepted log-in or a new
// initThreadInfo() (an edit of the group, which also asks at once) bring
// back the normal tick. A refused certificate is reported (updateCameraCertificateRefused)
// and stops the no-response time: the camera answered, with the wrong
// certificate.
//
// A camera connected by USB (connect type 1) is not polled: no link is made,
// run() does nothing and commands are dropped.
class CheckCamAliveThread : public QObject
{
    Q_OBJECT

public:
    static constexpr int kCheckIntervalMs = 5000;
    static constexpr int kNoResponseMs = 15000;
    static constexpr int kRefusedRetryMs = 30000;
    static constexpr int kUsbConnectType = 1;

    explicit CheckCamAliveThread(QObject *parent = nullptr);
    ~CheckCamAliveThread() override;

    // Configures the poller and rebuilds both links (not for connect type 1).
    void initThreadInfo(QString cameraIP, int deviceID, PTZDevice device, int connectType);
    // Starts the liveness ticks and a model detection at once.
    void run();
    // Stops and deletes both timers; the links stay and still report.
    void stopCheckAlive();

    // Commands forwarded to the control link; dropped while it does not
    // exist.
    void setPreset(int preset);
    void setHumanTracking(int value);
    void getPtz();
    void getSmartShot();
    void centerCharacter();
    void queryPtzMoving();

    // "https://" or "http://" (the scheme of the last camera report) and the
    // camera address.
    QUrl getWebURL() const;

    // Test seam: shorter tick and no-response times; production keeps 5000
    // and 15000 ms. Applies to timers started from now on.
    void setPollTimes(int checkIntervalMs, int noResponseMs);
    // Test seam: the tick while the camera refuses (production 30000 ms).
    void setRefusedRetryTime(int ms);

    // Read-only views.
    CgiLinkItem *loginLink() const { return itemCgiLink; }
    CgiLinkItem *controlLink() const { return humanTrackingCgiLink; }
    bool noResponse() const { return isNoResponse; }
    QString currentCameraName() const { return cameraName; }
    // The liveness ticks run (between run() and stopCheckAlive()).
    bool isPolling() const { return checkTimer != nullptr; }
    // The no-response time is counting.
    bool isNoResponseTimerActive() const;
    // The camera refused the account, or its certificate was refused, at
    // the last answer: the ticks come at the slow cadence.
    bool isRefused() const { return loginRefused || certificateRefused; }
    bool isCertificateRefused() const { return certificateRefused; }
    // The period of the liveness ticks now.
    int currentCheckInterval() const;

public slots:
    // (Re)starts the single-shot no-response time; the main window calls it
    // after every camera state report it has handled.
    void noResponseTimerStart();

signals:
    void updateCameraConnectTimeout(QString cameraIP, int deviceID, int mode);
    void emitCameraInfo(int modelType, int deviceID, QString cameraIp, QString cameraName, QString cameraMAC);
    void updateCameraState(int deviceID, bool isLoginOk, bool isOnAirConnected, bool isNoResponse);
    void emitPtzInfo(int panValue, int tiltValue, int zoomValue, int deviceID, QString cameraIP);
    // Declared for the main window's connections; nothing asks a camera for
    // flip, mirror or focus mode, so they are never raised.
    void emitFlipInfo(int flip, int deviceID, QString cameraIP);
    void emitMirrorInfo(int mirror, int deviceID, QString cameraIP);
    void emitFocusMode(QString cameraIP, int connectType, int focusMode);
    void emitSmartShot(int deviceId, int smartShotValue);
    void emitHumanTrackingMaxModeInfo(int deviceId, int maxModeValue, bool dualLens);
    void emitPtzMoving(int deviceId, bool isMoving);
    // The camera's certificate is not the one first trusted for its address
    // (each refused request; the edit of the group trusts the new one).
    void updateCameraCertificateRefused(QString cameraIP, int deviceID);

private slots:
    void handleCheckAlive();
    void handleNoResponseDevice();
    void handleQVLogin();
    void handleReplyCameraInfo(int modelType, int deviceID, QString cameraIp, QString cameraName, QString cameraMAC,
                               bool https);
    void handleLoginResult(int deviceID, bool isLoginOk);
    void getReplyAuthoriztionResultSuccess(QString camIp, int deviceID);
    void handleHumanTrackingMaxModeInfo(int deviceId, int maxModeValue);
    void handlePtzInfo(int panValue, int tiltValue, int zoomValue);
    void handleSmartShot(int deviceId, int smartShotValue);
    void handlePtzMoving(bool isMoving);
    void handleCertificateRefused(int deviceID);

private:
    // Applies the tick of the moment to a running check timer.
    void applyCadence();
    void ensureCheckTimer();
    void ensureNoResponseTimer();
    static void dropTimer(QTimer *&timer, QObject *owner);
    void rebuildLoginLink();
    void rebuildControlLink();
    // One command to the control link; the values a kind does not use are
    // empty.
    void sendControl(CGI_FUNCTION_TYPE kind, const QString &value1 = QString());

    QString cameraIP;
    int deviceID = 0;
    PTZDevice device;
    int connectType = 0;
    QString cameraName;
    bool https = false;
    bool isNoResponse = false;
    QTimer *checkTimer = nullptr;
    QTimer *noResponseTimer = nullptr;
    CgiLinkItem *itemCgiLink = nullptr;
    CgiLinkItem *humanTrackingCgiLink = nullptr;

    int checkIntervalMs = kCheckIntervalMs;
    int noResponseMs = kNoResponseMs;
    int refusedRetryMs = kRefusedRetryMs;
    bool loginRefused = false;
    bool certificateRefused = false;
};
