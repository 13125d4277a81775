// Reply handlers of CgiLinkItem for the commands that change or read camera
// state: preset recall, human tracking and its mode, the tracking maximum
// mode, the PTZ read-back, smart shot, the moving query and the steps of the
// centre-on-person chain. replyFinished() calls them for error-free replies
// only.
//
// The handlers that report camera state (maximum mode, PTZ, smart shot,
// moving, and the chain steps) read and drop the body for now; their
// parsing and signals come with the camera poller.

#include "CgiLinkItem.h"

#include <QNetworkReply>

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
    reply->readAll();
}

void CgiLinkItem::replyGetPtz(QNetworkReply *reply)
{
    reply->readAll();
}

void CgiLinkItem::replyGetSmartShot(QNetworkReply *reply)
{
    reply->readAll();
}

void CgiLinkItem::replyGetPtzMoving(QNetworkReply *reply)
{
    reply->readAll();
}

void CgiLinkItem::replySetUpdateDetect(QNetworkReply *reply)
{
    reply->readAll();
}

void CgiLinkItem::replyGetDetectNum(QNetworkReply *reply)
{
    reply->readAll();
}

void CgiLinkItem::replyGetTKDZone(QNetworkReply *reply)
{
    reply->readAll();
}

void CgiLinkItem::replySetMoveToPosition(QNetworkReply *reply)
{
    reply->readAll();
}
