#pragma once

#include "camera/CgiFunctionType.h"
#include "foundation/PTZDevice.h"

#include <QObject>
#include <QPointer>
#include <QString>

class HttpLinkAccess;
class QNetworkReply;
class QNetworkRequest;

// The HTTP client of one network PTZ camera of the maker.
//
// A camera speaks one of three URL dialects (storks, webui, cgi-bin, model
// types 1 to 3). The link recognises the dialect by asking for the device
// information in each dialect in turn, logs in by the dialect's rule, and
// sends preset recalls, human-tracking switching, the PTZ read-back and the
// other camera commands. Every reply comes back to replyFinished(), which
// dispatches by the command kind stored on the reply as the property "cmd".
//
// The camera poller owns two links per camera: the log-in link (recognition,
// log-in, liveness) and the control link (commands). Both behave alike.
//
// Requests go through the HTTP client every link shares (HttpLinkAccess):
// one HTTP thread and keep-alive connections for all links, with each link's
// own "Authorization" header and cookies. The link makes its access on its
// first request; network error 99 drops it together with the link's pending
// requests, and the next request makes it anew on fresh connections.
//
// There is no request time-out here: a camera that does not answer leaves
// its request pending, and the poller's no-response timer reports it. Of the
// liveness requests (the authentication query of each tick) at most one is
// in flight: a tick while it is pending sends nothing.
//
// Answers are read up to ReplySizeCap's cap (256 KiB); a larger one is
// aborted and handled as a failed reply without a status.
//
// Over https the camera's self-signed certificate is trusted on first use
// (CertificatePinGuard): a certificate other than the pinned one fails the
// request before the "Authorization" header is sent.
//
// Neither the account, the password nor the "Authorization" value ever
// reaches a log or diagnostic line.
class CgiLinkItem : public QObject
{
    Q_OBJECT

public:
    // purpose names what the creator has in mind; it changes nothing.
    CgiLinkItem(CGI_FUNCTION_TYPE purpose, const PTZDevice &device, QObject *parent = nullptr);
    ~CgiLinkItem() override;

    qint64 getId() const;

    // The dispatcher: does nothing for a deviceId other than the link's.
    // Numbers travel as decimal text (text that is no number reads as 0).
    void handleCgiCmd(qint64 deviceId, CGI_FUNCTION_TYPE kind, QString value1 = QString(),
                      QString value2 = QString(), QString value3 = QString());

    // Sends one GET; the reply comes back to replyFinished().
    void httpGetRequest(const QNetworkRequest &request, CGI_FUNCTION_TYPE kind);

    // ---- Senders: each builds one request and returns at once ------------
    // Device information in the given dialect (1 storks, 2 webui, 3 cgi-bin;
    // any other value sends nothing), whatever the model type.
    void sendGetDeviceInfo(int dialect);
    // The authentication query of the current dialect.
    void sendAuthorizationCGI();
    // The following send nothing until a dialect is recognised (or given by
    // setModelType); the cgi-bin commands leave only to cgi-bin cameras.
    void setPreset(int preset);
    void setHumanTracking(int value);
    void setHumanTrackingMode();
    void getHumanTrackingMaxMode();
    void getPtz();
    void getSmartShot();
    void setUpdateDetect();
    void setDetectNum();
    void getTKDZone(int count);
    void setMoveToPosition(int x, int y);
    void getPtzMoving();

    // Gives the link a dialect and scheme (the poller hands the log-in link's
    // result to the control link); returns whether commands may be sent.
    bool setModelType(int type, bool https);
    // Starts the centre-on-person chain (cgi-bin cameras).
    void centerCharacter();
    // Asks once whether the camera is moving.
    void queryPtzMoving();

    // ---- Reply text ---------------------------------------------------------
    // Fills cameraName and cameraMAC of device from a device-information
    // reply; true when either was found.
    static bool parseReplyresult(const QString &text, PTZDevice &device);
    static bool parseHXMsg(const QString &text, PTZDevice &device);
    static bool parseQVMsg(const QString &text, PTZDevice &device);
    static bool parseJNMsg(const QString &text, PTZDevice &device);
    // The text between key and the first endMark after it (or otherEndMark
    // when that comes first), line feeds removed; empty without key or
    // endMark.
    static QString getFeatureString(const QString &text, const QString &key, const QString &endMark,
                                    const QString &otherEndMark = QString());
    // True unless a webui authentication answer reports "Fail to Pass".
    static bool parseQVAuthorization(const QString &text);

    // ---- Read-only views of the link's state ------------------------------
    int currentModelType() const;
    bool isControlAllowed() const;
    bool isHttps() const;
    bool isDetecting() const;
    // The centre-on-person chain was started and no preset recalled since.
    bool isCenterCharacterSet() const;

signals:
    void getCameraLoginInfo(int modelType, int deviceId, QString camIp, QString camName, QString camMac,
                            bool https);
    void emitLoginResult(int deviceID, bool isLoginOk);
    void getQVLogin();
    void getReplyAuthoriztionResult(QString camIp, int deviceID);
    void emitHumanTrackingMaxModeInfo(int deviceId, int maxModeValue);
    void emitPtzInfo(int panValue, int tiltValue, int zoomValue);
    void emitSmartShot(int deviceID, int smartShotValue);
    void emitPtzMoving(bool isMoving);
    // Over https the camera presented a certificate other than the one first
    // trusted for its address: the request failed before it was sent.
    void emitCertificateRefused(int deviceID);

public slots:
    void replyFinished(QNetworkReply *reply);

private:
    // Builds and sends one request of the given dialect; false when nothing
    // was sent.
    bool sendRequest(int dialect, CGI_FUNCTION_TYPE kind, int first = 0, int second = 0);
    // The cgi-bin commands: sent only to a recognised camera that is neither
    // storks nor webui.
    bool sendControlRequest(CGI_FUNCTION_TYPE kind, int first = 0, int second = 0);
    void clearDetectionFlags();
    // Sends the next device-information request of a running detection.
    void continueDetection();

    // Recognition and log-in.
    bool replyGetDeviceInfo(QNetworkReply *reply);
    void replyAuthorization(QNetworkReply *reply);

    // State replies (CgiLinkItemStateReplies.cpp).
    void replyPreset(QNetworkReply *reply);
    void replyHumanTracking(QNetworkReply *reply);
    void replyHumanTrackingMode(QNetworkReply *reply);
    void replyGetHumanTrackingMaxMode(QNetworkReply *reply);
    void replyGetPtz(QNetworkReply *reply);
    void replyGetSmartShot(QNetworkReply *reply);
    void replyGetPtzMoving(QNetworkReply *reply);
    void replySetUpdateDetect(QNetworkReply *reply);
    void replyGetDetectNum(QNetworkReply *reply);
    void replyGetTKDZone(QNetworkReply *reply);
    void replySetMoveToPosition(QNetworkReply *reply);

    qint64 deviceId = 0;
    PTZDevice device;
    // Made on the first request, dropped on network error 99.
    HttpLinkAccess *networkAccess = nullptr;
    // The next access starts on connections of its own (after error 99).
    bool freshAccessNext = false;
    int modelType = 0;
    bool cgiBinTried = false;
    bool storksTried = false;
    bool webuiTried = false;
    bool isCheckModelUnfinish = false;
    bool isAllowControl = false;
    int humanTrackingValue = 0;
    bool useHttps = false;
    bool isCenterCharacter = false;
    // The last authentication query sent; null once its access is gone.
    QPointer<QNetworkReply> livenessReply;
};
