/*
 * Polls one network camera through two CgiLinkItem objects and turns their signals into reports of
 * its own. initThreadInfo() stores the set-up and builds the links, and has to come before run(),
 * which starts the ticks and the first detection. Each tick asks the log-in link for
 * authentication, and the answers arrive in the handler slots, which update the refusal and
 * silence flags before or while they report. The refusal flags choose the period of the ticks and
 * lengthen the no-response time.
 */
#include "camera/CheckCamAliveThread.h"

#include "camera/CgiLinkItem.h"
#include "foundation/Util.h"

#include <QDebug>
#include <QTimer>

namespace {

const QString kCheckTimerName = QStringLiteral("checkTimer");
const QString kNoResponseTimerName = QStringLiteral("noResponseTimer");

} // namespace

CheckCamAliveThread::CheckCamAliveThread(QObject *parent)
    : QObject(parent)
{
    // Both timers are made here but neither runs yet: run() starts the first,
    // noResponseTimerStart() the second.
    ensureCheckTimer();
    ensureNoResponseTimer();
}

CheckCamAliveThread::~CheckCamAliveThread()
{
    qInfo("CheckCamAliveThread::~CheckCamAliveThread()");
}

void CheckCamAliveThread::ensureCheckTimer()
{
    // dropTimer() leaves a null pointer, so this makes a new timer after stopCheckAlive() and
    // otherwise keeps the present one, running or not.
    if (checkTimer)
        return;
    checkTimer = new QTimer(this);
    checkTimer->setObjectName(kCheckTimerName);
    checkTimer->setSingleShot(false);
    checkTimer->setTimerType(Qt::PreciseTimer);
    // Only a first value: run() hands currentCheckInterval() to start(), which replaces it.
    checkTimer->setInterval(checkIntervalMs);
    connect(checkTimer, &QTimer::timeout, this, &CheckCamAliveThread::handleCheckAlive);
}

void CheckCamAliveThread::ensureNoResponseTimer()
{
    if (noResponseTimer)
        return;
    noResponseTimer = new QTimer(this);
    noResponseTimer->setObjectName(kNoResponseTimerName);
    noResponseTimer->setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the silence is measured.
    noResponseTimer->setTimerType(Qt::PreciseTimer);
    noResponseTimer->setInterval(noResponseMs);
    connect(noResponseTimer, &QTimer::timeout, this, &CheckCamAliveThread::handleNoResponseDevice);
}

// Takes the pointer by reference so that the owner's member becomes null, which the ensure methods
// rely on. The timer object lives on until the event loop deletes it, so it is stopped and
// disconnected first and cannot call the owner in between. deleteLater() also allows a call from
// within the timer's own timeout.
void CheckCamAliveThread::dropTimer(QTimer *&timer, QObject *owner)
{
    if (!timer)
        return;
    timer->stop();
    QObject::disconnect(timer, nullptr, owner, nullptr);
    timer->deleteLater();
    timer = nullptr;
}

void CheckCamAliveThread::initThreadInfo(QString cameraIP, int deviceID, PTZDevice device, int connectType)
{
    qInfo().noquote() << "CheckCamAliveThread::initThreadInfo" << cameraIP << deviceID;
    this->cameraIP = cameraIP;
    this->deviceID = deviceID;
    this->device = device;
    this->connectType = connectType;
    // A new set-up (an edit of the group) is tried at the normal tick.
    loginRefused = false;
    certificateRefused = false;
    // The flags are now clear, so a check timer still running at the slow period goes back to the
    // normal one.
    applyCadence();
    // Replaces timers that stopCheckAlive() deleted, without starting them.
    ensureCheckTimer();
    ensureNoResponseTimer();
    if (connectType == kUsbConnectType)
        return;
    rebuildLoginLink();
    rebuildControlLink();
}

void CheckCamAliveThread::rebuildLoginLink()
{
    // The old link exists until the event loop deletes it. Disconnecting it first keeps a late
    // answer for the previous set-up from being reported as one for the new set-up.
    if (itemCgiLink) {
        disconnect(itemCgiLink, nullptr, this, nullptr);
        itemCgiLink->deleteLater();
    }
    itemCgiLink = new CgiLinkItem(CGI_GET_DEVICE_INFO, device, this);
    // With direct connections the slots run inside the link's emit, so the flags are up to date
    // when the emit returns. It also means that a rebuild can happen while the old link is still
    // on the call stack, hence deleteLater() rather than delete.
    connect(itemCgiLink, &CgiLinkItem::getCameraLoginInfo, this, &CheckCamAliveThread::handleReplyCameraInfo,
            Qt::DirectConnection);
    connect(itemCgiLink, &CgiLinkItem::emitLoginResult, this, &CheckCamAliveThread::handleLoginResult,
            Qt::DirectConnection);
    connect(itemCgiLink, &CgiLinkItem::getQVLogin, this, &CheckCamAliveThread::handleQVLogin, Qt::DirectConnection);
    connect(itemCgiLink, &CgiLinkItem::getReplyAuthoriztionResult, this,
            &CheckCamAliveThread::getReplyAuthoriztionResultSuccess, Qt::DirectConnection);
    connect(itemCgiLink, &CgiLinkItem::emitHumanTrackingMaxModeInfo, this,
            &CheckCamAliveThread::handleHumanTrackingMaxModeInfo, Qt::DirectConnection);
    connect(itemCgiLink, &CgiLinkItem::emitCertificateRefused, this, &CheckCamAliveThread::handleCertificateRefused,
            Qt::DirectConnection);
}

void CheckCamAliveThread::rebuildControlLink()
{
    if (humanTrackingCgiLink) {
        disconnect(humanTrackingCgiLink, nullptr, this, nullptr);
        humanTrackingCgiLink->deleteLater();
    }
    humanTrackingCgiLink = new CgiLinkItem(CGI_SET_HUMAN_TRACKING, device, this);
    // Only the state reports: a failed command or a detection on this link
    // never changes the camera state the main window shows.
    connect(humanTrackingCgiLink, &CgiLinkItem::emitPtzInfo, this, &CheckCamAliveThread::handlePtzInfo,
            Qt::DirectConnection);
    connect(humanTrackingCgiLink, &CgiLinkItem::emitSmartShot, this, &CheckCamAliveThread::handleSmartShot,
            Qt::DirectConnection);
    connect(humanTrackingCgiLink, &CgiLinkItem::emitPtzMoving, this, &CheckCamAliveThread::handlePtzMoving,
            Qt::DirectConnection);
}

void CheckCamAliveThread::run()
{
    if (connectType == kUsbConnectType)
        return;
    ensureCheckTimer();
    qInfo().noquote() << "CheckCamAliveThread::run" << cameraIP << "start checkTimer";
    // start() also restarts a running timer, so a second run() counts a full period again. A
    // camera that is refused at this moment keeps the slow period.
    checkTimer->start(currentCheckInterval());
    // Detection begins at once, without waiting for the first tick.
    if (itemCgiLink)
        itemCgiLink->handleCgiCmd(deviceID, CGI_GET_DEVICE_INFO);
}

void CheckCamAliveThread::stopCheckAlive()
{
    qInfo().noquote() << "CheckCamAliveThread::stopCheckAlive" << cameraIP;
    dropTimer(checkTimer, this);
    dropTimer(noResponseTimer, this);
}

// With the default times this counts 15000 ms, or 15000 + 30000 = 45000 ms while the camera
// refuses. The plain 15000 ms would run out before the next question and report a camera gone that
// is merely asked less often.
void CheckCamAliveThread::noResponseTimerStart()
{
    ensureNoResponseTimer();
    noResponseTimer->stop();
    // While refused the next answer is a slow tick away.
    noResponseTimer->start(noResponseMs + (isRefused() ? refusedRetryMs : 0));
}

void CheckCamAliveThread::setPollTimes(int checkIntervalMs, int noResponseMs)
{
    // Zero or a negative number selects the default: (0, 200) gives 5000 and 200 ms. The
    // parameters hide the members of the same name, so "this->" is required.
    this->checkIntervalMs = checkIntervalMs > 0 ? checkIntervalMs : kCheckIntervalMs;
    this->noResponseMs = noResponseMs > 0 ? noResponseMs : kNoResponseMs;
}

void CheckCamAliveThread::setRefusedRetryTime(int ms)
{
    refusedRetryMs = ms > 0 ? ms : kRefusedRetryMs;
    // Unlike setPollTimes(), this reaches a timer that is already running, provided the camera is
    // refused now.
    applyCadence();
}

int CheckCamAliveThread::currentCheckInterval() const
{
    return isRefused() ? refusedRetryMs : checkIntervalMs;
}

void CheckCamAliveThread::applyCadence()
{
    // start() begins the period anew, so it is called only when the period really changes;
    // otherwise every repeated report would push the next tick back. A stopped timer is left
    // stopped, since run() picks the period itself.
    if (checkTimer && checkTimer->isActive() && checkTimer->interval() != currentCheckInterval())
        checkTimer->start(currentCheckInterval());
}

void CheckCamAliveThread::handleCheckAlive()
{
    if (itemCgiLink)
        itemCgiLink->handleCgiCmd(deviceID, CGI_AUTHENTICATION_QUERY);
}

// Asks for authentication at once instead of leaving it to the next tick, which may be a whole
// period away.
void CheckCamAliveThread::handleQVLogin()
{
    if (itemCgiLink)
        itemCgiLink->handleCgiCmd(deviceID, CGI_AUTHENTICATION_QUERY);
}

void CheckCamAliveThread::handleNoResponseDevice()
{
    Util::writeLog(QStringLiteral("handleNoResponseDevice"),
                   QStringLiteral("CheckCamAliveThread .. handleNoResponseDevice .. cameraIP=%1").arg(cameraIP), false,
                   TraceHub::MAJOR_MSG);
    // Set before the signal, so a receiver that calls noResponse() from its slot already sees the
    // silence.
    isNoResponse = true;
    // Single-shot and not restarted here: one report per silence.
    emit updateCameraConnectTimeout(cameraIP, deviceID, -1);
}

void CheckCamAliveThread::handleReplyCameraInfo(int modelType, int deviceID, QString cameraIp, QString cameraName,
                                                QString cameraMAC, bool https)
{
    isNoResponse = false;
    // The scheme is kept for getWebURL(), the name for the dual-lens test in
    // handleHumanTrackingMaxModeInfo().
    this->https = https;
    this->cameraName = cameraName;
    // The control link learns the model type and scheme before emitCameraInfo goes out, so a
    // command sent from a receiver's slot already uses them.
    if (humanTrackingCgiLink)
        humanTrackingCgiLink->setModelType(modelType, https);
    emit emitCameraInfo(modelType, deviceID, cameraIp, cameraName, cameraMAC);
}

void CheckCamAliveThread::handleLoginResult(int deviceID, bool isLoginOk)
{
    // True only when something changes, so the log gets one entry per series of refusals. The
    // first refusal compares false with true, logs and slows the ticks; the second compares true
    // with true and is skipped; an accepted log-in enters again and restores the normal tick. A
    // log-in result of either outcome also ends a certificate refusal.
    if (loginRefused != !isLoginOk || certificateRefused) {
        if (!isLoginOk)
            Util::writeLog(QStringLiteral("handleLoginResult"),
                           QStringLiteral("CheckCamAliveThread .. log-in refused, asked again every %1 s .. "
                                          "cameraIP=%2")
                               .arg(refusedRetryMs / 1000.0)
                               .arg(cameraIP),
                           false, TraceHub::MAJOR_MSG);
        loginRefused = !isLoginOk;
        certificateRefused = false;
        applyCadence();
    }
    // Sent before isNoResponse is cleared below, so the report can still tell that this answer
    // ended a silence.
    emit updateCameraState(deviceID, isLoginOk, false, isNoResponse);
    if (noResponseTimer)
        noResponseTimer->stop();
    isNoResponse = false;
}

void CheckCamAliveThread::getReplyAuthoriztionResultSuccess(QString camIp, int deviceID)
{
    Q_UNUSED(camIp)
    Q_UNUSED(deviceID)
    isNoResponse = false;
    // An authorization reply starts the silence time over. The arguments are not needed, because
    // the object watches a single camera.
    noResponseTimerStart();
}

void CheckCamAliveThread::handleCertificateRefused(int deviceID)
{
    // Tested before the flag is set, so only the first refusal of a series is logged, while the
    // signal at the end goes out for each one.
    if (!certificateRefused)
        Util::writeLog(QStringLiteral("handleCertificateRefused"),
                       QStringLiteral("CheckCamAliveThread .. certificate refused, asked again every %1 s until the "
                                      "group is edited .. cameraIP=%2")
                           .arg(refusedRetryMs / 1000.0)
                           .arg(cameraIP),
                       false, TraceHub::MAJOR_WARNING);
    // Stays set until the next log-in result or a new initThreadInfo(). loginRefused is left as it
    // was, since either flag alone keeps the slow period.
    certificateRefused = true;
    applyCadence();
    // The camera answered (with another certificate): it is not silent.
    if (noResponseTimer)
        noResponseTimer->stop();
    isNoResponse = false;
    emit updateCameraCertificateRefused(cameraIP, deviceID);
}

void CheckCamAliveThread::handleHumanTrackingMaxModeInfo(int deviceId, int maxModeValue)
{
    // Uses the name from the last camera report, so the name is still empty if no report has come
    // yet.
    emit emitHumanTrackingMaxModeInfo(deviceId, maxModeValue, Util::isDualLensSeries(cameraName));
}

void CheckCamAliveThread::handlePtzInfo(int panValue, int tiltValue, int zoomValue)
{
    // The link's signal does not say which camera it belongs to, so the id and address are added
    // from the stored device.
    emit emitPtzInfo(panValue, tiltValue, zoomValue, int(device.did), device.cameraIP);
}

void CheckCamAliveThread::handleSmartShot(int deviceId, int smartShotValue)
{
    emit emitSmartShot(deviceId, smartShotValue);
}

void CheckCamAliveThread::handlePtzMoving(bool isMoving)
{
    emit emitPtzMoving(int(device.did), isMoving);
}

void CheckCamAliveThread::sendControl(CGI_FUNCTION_TYPE kind, const QString &value1)
{
    if (!humanTrackingCgiLink)
        return;
    humanTrackingCgiLink->handleCgiCmd(deviceID, kind, value1, QString(), QString());
}

void CheckCamAliveThread::setPreset(int preset)
{
    sendControl(CGI_SET_PRESET, QString::number(preset));
}

void CheckCamAliveThread::setHumanTracking(int value)
{
    sendControl(CGI_SET_HUMAN_TRACKING, QString::number(value));
}

void CheckCamAliveThread::getPtz()
{
    sendControl(CGI_GET_PTZ);
}

void CheckCamAliveThread::getSmartShot()
{
    sendControl(CGI_GET_SMART_SHOT);
}

void CheckCamAliveThread::centerCharacter()
{
    if (humanTrackingCgiLink)
        humanTrackingCgiLink->centerCharacter();
}

void CheckCamAliveThread::queryPtzMoving()
{
    if (humanTrackingCgiLink)
        humanTrackingCgiLink->queryPtzMoving();
}

QUrl CheckCamAliveThread::getWebURL() const
{
    return QUrl((https ? QStringLiteral("https://") : QStringLiteral("http://")) + cameraIP);
}

bool CheckCamAliveThread::isNoResponseTimerActive() const
{
    // The pointer is null after stopCheckAlive(), which counts as not active.
    return noResponseTimer && noResponseTimer->isActive();
}
