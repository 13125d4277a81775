/*
 * Turns camera commands into single GET requests and turns their replies into signals or follow-up
 * requests. A command enters through handleCgiCmd() or a sender, is built by sendRequest() and
 * leaves through httpGetRequest(); replyFinished() later picks the handler by the kind stored on
 * the reply. modelType, isAllowControl and useHttps decide what may leave and in which form, so a
 * command needs a finished recognition or a call of setModelType() first. Recognition is a small
 * state machine: the three tried flags and isCheckModelUnfinish say which dialect is asked next,
 * and each failed reply moves it one step on.
 */
#include "camera/CgiLinkItem.h"

#include "camera/CameraEndpoint.h"
#include "net/CertificatePinGuard.h"
#include "net/HttpLinkAccess.h"
#include "net/ReplySizeCap.h"
#include "camera/CgiRequestBuilder.h"
#include "camera/ConferenceCameraNameFilter.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QUrl>
#include <QtGlobal>

namespace {

const QString kSource = QStringLiteral("CgiLinkItem");

} // namespace

// The link starts with model type 0 and control not allowed, so until a dialect is known the
// command senders return without sending.
CgiLinkItem::CgiLinkItem(CGI_FUNCTION_TYPE purpose, const PTZDevice &device, QObject *parent)
    : QObject(parent)
    , deviceId(qint64(device.did))
    , device(device)
{
    Q_UNUSED(purpose)
}

CgiLinkItem::~CgiLinkItem() = default;

qint64 CgiLinkItem::getId() const
{
    return deviceId;
}

int CgiLinkItem::currentModelType() const
{
    return modelType;
}

bool CgiLinkItem::isControlAllowed() const
{
    return isAllowControl;
}

bool CgiLinkItem::isHttps() const
{
    return useHttps;
}

// The flag also turns true when a request of another kind fails in a way that starts a new
// recognition, so a link with a known model type can report true here.
bool CgiLinkItem::isDetecting() const
{
    return isCheckModelUnfinish;
}

bool CgiLinkItem::isCenterCharacterSet() const
{
    return isCenterCharacter;
}

void CgiLinkItem::handleCgiCmd(qint64 deviceId, CGI_FUNCTION_TYPE kind, QString value1, QString value2,
                               QString value3)
{
    Q_UNUSED(value2)
    Q_UNUSED(value3)
    if (deviceId != this->deviceId)
        return;
    // The later steps of a chain (tracking mode, person count, zones, move to position) have no
    // case here; the reply handlers call their senders directly.
    switch (kind) {
    case CGI_GET_DEVICE_INFO:
        // A detection starts with cgi-bin.
        sendGetDeviceInfo(JN_MODEL);
        // The reply arrives later through the event loop, so the flag marks the detection as
        // running in the meantime. cgiBinTried keeps continueDetection() from asking cgi-bin a
        // second time in this run.
        isCheckModelUnfinish = true;
        cgiBinTried = true;
        break;
    // What a liveness tick does depends on the state: a known dialect gets the authentication
    // query, a running detection is left alone, and otherwise a new detection starts. This is how
    // a link whose last detection failed in all dialects tries again.
    case CGI_AUTHENTICATION_QUERY:
        if (modelType != UNKNOWN_MODEL) {
            // At most one liveness request in flight: a camera that does not
            // answer gets no second one.
            if (livenessReply && !livenessReply->isFinished())
                break;
            sendAuthorizationCGI();
        } else if (isCheckModelUnfinish) {
            qInfo("CgiLinkItem::handleCgiCmd CGI_AUTHENTICATION_QUERY isCheckModelUnfinish");
        } else {
            sendGetDeviceInfo(JN_MODEL);
            isCheckModelUnfinish = true;
            cgiBinTried = true;
        }
        break;
    case CGI_SET_PRESET:
        setPreset(value1.toInt(nullptr, 10));
        break;
    case CGI_SET_HUMAN_TRACKING:
        setHumanTracking(value1.toInt(nullptr, 10));
        break;
    case CGI_GET_HUMAN_TRACKING_MAX_MODE:
        getHumanTrackingMaxMode();
        break;
    case CGI_GET_PTZ:
        getPtz();
        break;
    case CGI_GET_SMART_SHOT:
        getSmartShot();
        break;
    case CGI_SET_UPDATE_DETECT:
        setUpdateDetect();
        break;
    case CGI_GET_PTZ_MOVING:
        getPtzMoving();
        break;
    default:
        break;
    }
}

void CgiLinkItem::httpGetRequest(const QNetworkRequest &request, CGI_FUNCTION_TYPE kind)
{
    if (!networkAccess) {
        qInfo("CgiLinkItem::httpGetRequest networkAccessManager == nullptr");
        // A fresh access is wanted for one creation only, so the flag is cleared as soon as it is
        // used; later creations share connections again.
        networkAccess = new HttpLinkAccess(freshAccessNext ? HttpLinkAccess::Fresh : HttpLinkAccess::Shared, this);
        freshAccessNext = false;
    }
    // The scheme is read from the request and not from useHttps, because this method is public and
    // the flag may change while requests are under way.
    const bool https = request.url().scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    QNetworkRequest toSend(request);
    if (https)
        CertificatePinGuard::prepare(&toSend);
    QNetworkReply *reply = networkAccess->get(toSend);
    // With this as context object the connection ends with the link, so a late reply can't call
    // into a destroyed link.
    connect(reply, &QNetworkReply::finished, this, [this, reply]() { replyFinished(reply); });
    // replyFinished() reads this property to choose the handler. Without it the kind would read as
    // 0, which is CGI_GET_DEVICE_INFO.
    reply->setProperty("cmd", int(kind));
    ReplySizeCap::watch(reply, kSource);
    if (kind == CGI_AUTHENTICATION_QUERY)
        livenessReply = reply;
    // Self-signed camera certificates are trusted on first use; the decision
    // is taken for each reply when its handshake reports the certificate.
    if (https)
        CertificatePinGuard::watch(reply, kSource);
}

bool CgiLinkItem::sendRequest(int dialect, CGI_FUNCTION_TYPE kind, int first, int second)
{
    const CgiRequestBuilder builder(device.cameraAccount, device.cameraPassword, device.cameraIP);
    QNetworkRequest request;
    const quint32 number = QRandomGenerator::global()->generate();
    // Account, password and address come from the device copy taken at construction, while the
    // scheme is the current useHttps, so a scheme switched after a refused connection applies from
    // the next request on. Nothing is sent when the builder rejects the combination.
    if (!builder.build(dialect, kind, useHttps, number, &request, first, second)) {
        if (!CameraEndpoint::isValidAddress(device.cameraIP))
            qInfo("CgiLinkItem::sendRequest camera address is not valid, nothing sent");
        return false;
    }
    httpGetRequest(request, kind);
    return true;
}

bool CgiLinkItem::sendControlRequest(CGI_FUNCTION_TYPE kind, int first, int second)
{
    // A gate for commands that exist only in the cgi-bin dialect. Callers ignore the result, so on
    // other cameras these commands simply have no effect and no signal follows.
    if (!isAllowControl || modelType == HX_MODEL || modelType == QV_MODEL)
        return false;
    return sendRequest(JN_MODEL, kind, first, second);
}

void CgiLinkItem::sendGetDeviceInfo(int dialect)
{
    if (dialect != HX_MODEL && dialect != QV_MODEL && dialect != JN_MODEL)
        return;
    sendRequest(dialect, CGI_GET_DEVICE_INFO);
}

void CgiLinkItem::sendAuthorizationCGI()
{
    sendRequest(modelType, CGI_AUTHENTICATION_QUERY);
}

void CgiLinkItem::setPreset(int preset)
{
    if (!isAllowControl)
        return;
    // A preset recall ends a running centre-on-person chain.
    isCenterCharacter = false;
    // The flag is cleared before sending, so chain replies still on their way find it false and
    // request no further step.
    sendRequest(modelType, CGI_SET_PRESET, preset);
}

void CgiLinkItem::setHumanTracking(int value)
{
    // The same test as in sendControlRequest() is made here first, so that humanTrackingValue
    // changes only when the command can go out.
    if (!isAllowControl || modelType == HX_MODEL || modelType == QV_MODEL)
        return;
    // Kept for the second step: the reply to this command calls setHumanTrackingMode(), which
    // sends the stored value. If a second call comes before that reply, the mode request carries
    // the newer value.
    humanTrackingValue = value;
    sendControlRequest(CGI_SET_HUMAN_TRACKING, value);
}

void CgiLinkItem::setHumanTrackingMode()
{
    sendControlRequest(CGI_SET_HUMAN_TRACKING_MODE, humanTrackingValue);
}

void CgiLinkItem::getHumanTrackingMaxMode()
{
    sendControlRequest(CGI_GET_HUMAN_TRACKING_MAX_MODE);
}

void CgiLinkItem::getPtz()
{
    sendControlRequest(CGI_GET_PTZ);
}

void CgiLinkItem::getSmartShot()
{
    // Unlike the cgi-bin commands this one is built in the current dialect, so only the control
    // permission is checked.
    if (!isAllowControl)
        return;
    sendRequest(modelType, CGI_GET_SMART_SHOT);
}

void CgiLinkItem::setUpdateDetect()
{
    sendControlRequest(CGI_SET_UPDATE_DETECT);
}

void CgiLinkItem::setDetectNum()
{
    sendControlRequest(CGI_GET_DETECT_NUM);
}

void CgiLinkItem::getTKDZone(int count)
{
    sendControlRequest(CGI_GET_TKD_ZONE, count);
}

void CgiLinkItem::setMoveToPosition(int x, int y)
{
    sendControlRequest(CGI_SET_MOVE_TO_POSITION, x, y);
}

void CgiLinkItem::getPtzMoving()
{
    sendControlRequest(CGI_GET_PTZ_MOVING);
}

// Takes the result of a recognition made elsewhere, so this link needs no detection of its own. An
// unknown type is stored as well but withdraws the permission, which stops the command senders.
bool CgiLinkItem::setModelType(int type, bool https)
{
    modelType = type;
    qInfo("CgiLinkItem setModelType mode = %d", type);
    if (type == HX_MODEL || type == QV_MODEL || type == JN_MODEL) {
        qInfo("CgiLinkItem setModelType isAllowControl = true");
        isAllowControl = true;
    } else {
        qInfo("CgiLinkItem setModelType Unsupport mode = %d", type);
        isAllowControl = false;
    }
    useHttps = https;
    return isAllowControl;
}

void CgiLinkItem::centerCharacter()
{
    // Set before the query, since the reply handler looks at the flag when the answer arrives:
    // set, the answer drives the chain; clear, it is reported as emitPtzMoving.
    isCenterCharacter = true;
    handleCgiCmd(deviceId, CGI_GET_PTZ_MOVING);
}

void CgiLinkItem::queryPtzMoving()
{
    handleCgiCmd(deviceId, CGI_GET_PTZ_MOVING);
}

void CgiLinkItem::clearDetectionFlags()
{
    cgiBinTried = false;
    storksTried = false;
    webuiTried = false;
    isCheckModelUnfinish = false;
}

// Takes one step per failed reply. A run begun by handleCgiCmd() has cgi-bin marked already and
// goes storks, webui, then stops. A run begun by another failed request has no mark set and goes
// storks, webui, cgi-bin, then stops.
void CgiLinkItem::continueDetection()
{
    if (!storksTried) {
        storksTried = true;
        sendGetDeviceInfo(HX_MODEL);
    } else if (!webuiTried) {
        webuiTried = true;
        sendGetDeviceInfo(QV_MODEL);
    } else if (cgiBinTried) {
        // All three dialects failed: the next poll starts again.
        clearDetectionFlags();
    } else {
        cgiBinTried = true;
        sendGetDeviceInfo(JN_MODEL);
    }
}

void CgiLinkItem::replyFinished(QNetworkReply *reply)
{
    if (!reply)
        return;
    const int kind = reply->property("cmd").toInt();
    // An answer cut for its size counts as a failed one without a status.
    const int status = ReplySizeCap::wasCut(reply)
                           ? 0
                           : reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();

    // Failures are sorted by cause: refused credentials are reported, a refused connection
    // switches the scheme, error 99 drops the access, and other failures without status 200 lead
    // to the next detection step.
    if (error != QNetworkReply::NoError) {
        if (CertificatePinGuard::wasRefused(reply))
            emit emitCertificateRefused(int(device.did));
        if (status == 401 || status == 403 || error == QNetworkReply::AuthenticationRequiredError) {
            // A refused log-in ends the detection, as another dialect would be asked with the same
            // account and password.
            if (kind == CGI_GET_DEVICE_INFO)
                isCheckModelUnfinish = false;
            emit getReplyAuthoriztionResult(device.cameraIP, int(device.did));
            emit emitLoginResult(int(device.did), false);
        } else if (error == QNetworkReply::ConnectionRefusedError) {
            // The next dialect is asked over the other scheme. For example, cgi-bin refused over
            // http is followed by storks over https; if that is refused too, webui goes over http
            // again.
            useHttps = !useHttps;
            isCheckModelUnfinish = true;
        } else if (error == QNetworkReply::UnknownNetworkError) {
            // A reset of the link's connections: its pending requests go
            // with the access, and the next request makes a new one on
            // fresh connections.
            if (networkAccess) {
                // deleteLater() is used because this code runs inside a signal of a reply that
                // belongs to the access.
                networkAccess->deleteLater();
                networkAccess = nullptr;
            }
            freshAccessNext = true;
            // Without this the end of the method would continue the detection at once; now the
            // next tick decides.
            isCheckModelUnfinish = false;
        } else if (status != 200) {
            // Status 0, meaning no usable answer, counts here too. A 404 to the storks request,
            // for example, makes continueDetection() ask webui.
            isCheckModelUnfinish = true;
        }
    } else {
        switch (kind) {
        case CGI_GET_DEVICE_INFO:
            // An answer that was received but not recognised counts as a failed dialect, so the
            // detection goes on.
            if (!replyGetDeviceInfo(reply))
                isCheckModelUnfinish = true;
            break;
        case CGI_AUTHENTICATION_QUERY:
            replyAuthorization(reply);
            break;
        case CGI_SET_PRESET:
            replyPreset(reply);
            break;
        case CGI_SET_HUMAN_TRACKING:
            replyHumanTracking(reply);
            break;
        case CGI_SET_HUMAN_TRACKING_MODE:
            replyHumanTrackingMode(reply);
            break;
        case CGI_GET_HUMAN_TRACKING_MAX_MODE:
            replyGetHumanTrackingMaxMode(reply);
            break;
        case CGI_GET_PTZ:
            replyGetPtz(reply);
            break;
        case CGI_GET_SMART_SHOT:
            replyGetSmartShot(reply);
            break;
        case CGI_SET_UPDATE_DETECT:
            replySetUpdateDetect(reply);
            break;
        case CGI_GET_DETECT_NUM:
            replyGetDetectNum(reply);
            break;
        case CGI_GET_TKD_ZONE:
            replyGetTKDZone(reply);
            break;
        case CGI_SET_MOVE_TO_POSITION:
            replySetMoveToPosition(reply);
            break;
        case CGI_GET_PTZ_MOVING:
            replyGetPtzMoving(reply);
            break;
        default:
            // Kinds nobody requests (flip, mirror, focus and the rest): dropped.
            break;
        }
    }
    // The reply is still emitting finished here, so its deletion has to wait for the event loop.
    reply->deleteLater();

    // Done last, after every branch had its chance to set or clear the flag.
    if (isCheckModelUnfinish)
        continueDetection();
}

bool CgiLinkItem::replyGetDeviceInfo(QNetworkReply *reply)
{
    // Cleared at the start; on a false result replyFinished() sets it again.
    isCheckModelUnfinish = false;
    PTZDevice found;
    found.cameraIP = reply->url().host();

    const QByteArray body = reply->readAll();
    const QString text = QString::fromLatin1(body);
    if (!parseReplyresult(text, found)) {
        qInfo("CgiLinkItem parseReplyresult failed");
        return false;
    }
    const bool hasSysName = body.contains("sys_name");
    const bool hasModelName = body.contains("model_name");
    const bool hasCamName = body.contains("sys_cam_name");
    if (!hasSysName && !hasModelName && !hasCamName) {
        qInfo("CgiLinkItem parseReplyresult not supported model");
        return false;
    }

    // The model type follows the keys in the answer, not the dialect that was asked. sys_name wins
    // over model_name, and sys_cam_name decides only when both are absent.
    isAllowControl = true;
    if (hasSysName)
        modelType = JN_MODEL;
    else if (hasModelName)
        modelType = HX_MODEL;
    else
        modelType = QV_MODEL;

    if (modelType == JN_MODEL && !ConferenceCameraNameFilter::accepts(ConferenceCameraNameFilter::nameInReply(text))) {
        // Takes back the permission given above, so a cgi-bin camera with a name the filter
        // rejects stays unrecognised and can't receive commands.
        isAllowControl = false;
        modelType = UNKNOWN_MODEL;
        return false;
    }

    // Sent before the log-in signals, so a receiver knows model, name and scheme by the time the
    // log-in is reported.
    emit getCameraLoginInfo(modelType, int(deviceId), found.cameraIP, found.cameraName, found.cameraMAC, useHttps);
    // For webui this answer is not yet reported as a log-in; its result comes from the
    // authentication query, whose text replyAuthorization() checks.
    if (modelType == QV_MODEL)
        emit getQVLogin();
    else
        emit emitLoginResult(int(deviceId), true);

    clearDetectionFlags();
    // Reaches only cgi-bin cameras, as sendControlRequest() holds it back for the other two types.
    getHumanTrackingMaxMode();
    return true;
}

void CgiLinkItem::replyAuthorization(QNetworkReply *reply)
{
    QByteArray body = reply->readAll();
    const int zero = body.indexOf('\0');
    if (zero >= 0)
        body.truncate(zero);
    // An empty answer emits neither signal, so it counts as neither a good nor a failed log-in.
    if (body.isEmpty())
        return;
    const QString text = QString::fromLatin1(body);

    // For storks and cgi-bin an error-free answer with content is enough, while webui states the
    // outcome in its text. A sys_name in the answer must also pass the name filter, whatever the
    // dialect.
    bool good = false;
    if (modelType == HX_MODEL || modelType == JN_MODEL)
        good = true;
    else if (modelType == QV_MODEL)
        good = parseQVAuthorization(text);
    if (good && body.contains("sys_name"))
        good = ConferenceCameraNameFilter::accepts(ConferenceCameraNameFilter::nameInReply(text));

    emit getReplyAuthoriztionResult(device.cameraIP, int(device.did));
    emit emitLoginResult(int(device.did), good);
}

// The first marker found picks the parser, tested in the order storks, webui, cgi-bin. The markers
// match in any letter case, but the keys read afterwards must match exactly.
bool CgiLinkItem::parseReplyresult(const QString &text, PTZDevice &device)
{
    if (text.contains(QLatin1String("osd_disp="), Qt::CaseInsensitive))
        return parseHXMsg(text, device);
    if (text.contains(QLatin1String("<title>"), Qt::CaseInsensitive))
        return parseQVMsg(text, device);
    if (text.contains(QLatin1String("sys_name="), Qt::CaseInsensitive))
        return parseJNMsg(text, device);
    return false;
}

namespace {

bool takeNameAndMac(const QString &text, PTZDevice &device, const QString &macKey, const QString &macEnd,
                    const QString &nameKey, const QString &nameEnd)
{
    QString mac = CgiLinkItem::getFeatureString(text, macKey, macEnd);
    QString name = CgiLinkItem::getFeatureString(text, nameKey, nameEnd);
    mac.remove(QLatin1Char('"'));
    name.remove(QLatin1Char('"'));
    // One of the two values is enough, and the missing one is stored as empty. When both are
    // missing the device is left unchanged.
    if (mac.isEmpty() && name.isEmpty())
        return false;
    device.cameraMAC = mac;
    device.cameraName = name;
    return true;
}

} // namespace

bool CgiLinkItem::parseHXMsg(const QString &text, PTZDevice &device)
{
    return takeNameAndMac(text, device, QStringLiteral("mac="), QStringLiteral(";"), QStringLiteral("model_name="),
                          QStringLiteral(";"));
}

bool CgiLinkItem::parseQVMsg(const QString &text, PTZDevice &device)
{
    // The opening quote is part of the key, so the next quote closes the value:
    // sys_cam_name="Hall" gives Hall.
    return takeNameAndMac(text, device, QStringLiteral("net_mac=\""), QStringLiteral("\""),
                          QStringLiteral("sys_cam_name=\""), QStringLiteral("\""));
}

bool CgiLinkItem::parseJNMsg(const QString &text, PTZDevice &device)
{
    // Each value needs a "&" after it. In "net_mac=01&sys_name=Hall" the MAC is 01 and the name
    // reads as empty, yet the result is true.
    return takeNameAndMac(text, device, QStringLiteral("net_mac="), QStringLiteral("&"), QStringLiteral("sys_name="),
                          QStringLiteral("&"));
}

QString CgiLinkItem::getFeatureString(const QString &text, const QString &key, const QString &endMark,
                                      const QString &otherEndMark)
{
    const int found = text.indexOf(key, 0, Qt::CaseSensitive);
    if (found < 0)
        return QString();
    // The value begins right behind the key: in "sys_name=Hall&" the key is 9 characters long at
    // position 0, so start is 9, the "&" is found at 13 and the value is the 4 characters between.
    const int start = found + (key.isEmpty() ? 1 : key.size());
    if (start > text.size())
        return QString();
    int end = text.indexOf(endMark, start, Qt::CaseSensitive);
    if (end < 0)
        return QString();
    // The second mark can only shorten the value. It doesn't replace endMark, whose absence has
    // already returned an empty string.
    if (!otherEndMark.isEmpty()) {
        const int other = text.indexOf(otherEndMark, start, Qt::CaseSensitive);
        if (other >= 0 && other < end)
            end = other;
    }
    QString value = text.mid(start, end - start);
    value.remove(QLatin1Char('\n'));
    return value;
}

bool CgiLinkItem::parseQVAuthorization(const QString &text)
{
    // Only the words between the two marks are judged: ">>>Fail to Pass Authentication" gives
    // "Fail to Pass " and the result is false.
    const QString part = getFeatureString(text, QStringLiteral(">>>"), QStringLiteral("Authentication"));
    return !part.contains(QLatin1String("Fail to Pass"), Qt::CaseInsensitive);
}
