// Reply handlers of CgiLinkItem for the commands that change or read camera
// state: preset recall, human tracking and its mode, the tracking maximum
// mode, the PTZ read-back, smart shot, the moving query and the steps of the
// centre-on-person chain. replyFinished() calls them for error-free replies
// only.
//
// The centre-on-person chain runs while isCenterCharacter is set (from
// centerCharacter() until the next preset recall): a moving camera is asked
// again every 100 ms; a camera at rest refreshes its person detection, reads
// the number of persons and their zones, and is moved onto the zone nearest
// the picture centre. While the flag is set, a moving answer is a chain step
// and never reported as emitPtzMoving.

#include "camera/CameraStateReplyParser.h"
#include "camera/CgiLinkItem.h"
#include "foundation/Util.h"

#include <QNetworkReply>
#include <QPoint>
#include <QTimer>

namespace {

// The maximum tracking mode worth reporting: lower values mean the camera
// has no selectable tracking modes.
constexpr int kLowestReportedMaxMode = 4;
// Pause before a moving camera is asked again during the chain.
constexpr int kMovingRepeatMs = 100;

QString bodyText(QNetworkReply *reply)
{
    return CameraStateReplyParser::replyText(reply->readAll());
}

} // namespace

void CgiLinkItem::replyPreset(QNetworkReply *reply)
{
    reply->readAll();
}

void CgiLinkItem::replyHumanTracking(QNetworkReply *reply)
{
    reply->readAll();
    // Tracking is switched in two steps: on or off first, then the mode.
    setHumanTrackingMode();
}

void CgiLinkItem::replyHumanTrackingMode(QNetworkReply *reply)
{
    reply->readAll();
}

void CgiLinkItem::replyGetHumanTrackingMaxMode(QNetworkReply *reply)
{
    const QString text = bodyText(reply);
    if (modelType != JN_MODEL)
        return;
    int value = 0;
    if (CameraStateReplyParser::maxMode(text, &value) && value >= kLowestReportedMaxMode)
        emit emitHumanTrackingMaxModeInfo(int(deviceId), value);
}

void CgiLinkItem::replyGetPtz(QNetworkReply *reply)
{
    const CameraStateReplyParser::Ptz ptz = CameraStateReplyParser::ptz(bodyText(reply));
    emit emitPtzInfo(ptz.pan, ptz.tilt, ptz.zoom);
}

void CgiLinkItem::replyGetSmartShot(QNetworkReply *reply)
{
    int value = 0;
    if (CameraStateReplyParser::smartShot(bodyText(reply), &value))
        emit emitSmartShot(int(deviceId), value);
}

void CgiLinkItem::replyGetPtzMoving(QNetworkReply *reply)
{
    const CameraStateReplyParser::Moving moving = CameraStateReplyParser::moving(bodyText(reply));
    if (!isCenterCharacter) {
        emit emitPtzMoving(moving == CameraStateReplyParser::MovingYes);
        return;
    }
    if (moving == CameraStateReplyParser::MovingYes)
        QTimer::singleShot(kMovingRepeatMs, this, [this] { getPtzMoving(); });
    else if (moving == CameraStateReplyParser::MovingNo)
        setUpdateDetect();
}

void CgiLinkItem::replySetUpdateDetect(QNetworkReply *reply)
{
    reply->readAll();
    if (isCenterCharacter)
        setDetectNum();
}

void CgiLinkItem::replyGetDetectNum(QNetworkReply *reply)
{
    const QString text = bodyText(reply);
    if (!isCenterCharacter)
        return;
    int count = 0;
    if (CameraStateReplyParser::detectNum(text, &count) && count > 0)
        getTKDZone(count);
}

void CgiLinkItem::replyGetTKDZone(QNetworkReply *reply)
{
    const QString text = bodyText(reply);
    if (!isCenterCharacter)
        return;
    QList<QRect> zones;
    if (!CameraStateReplyParser::zones(text, &zones))
        return;
    const QPoint point = Util::getCenterCharacterPoint(zones);
    if (point != QPoint(0, 0))
        setMoveToPosition(point.x(), point.y());
}

void CgiLinkItem::replySetMoveToPosition(QNetworkReply *reply)
{
    // The chain ends here; isCenterCharacter stays set until a preset recall.
    reply->readAll();
}
