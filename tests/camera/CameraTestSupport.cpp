/*
 * Gives the camera tests their device records and expected header values, and lets them watch a
 * link from outside. A link's state is read from its child objects: unfinished QNetworkReply
 * children are requests still under way, and a missing HttpLinkAccess child means that nothing was
 * sent. waitUntilIdle() combines the reply count with the link's own detection flag.
 */
#include "CameraTestSupport.h"

#include "FakeCameraRequest.h"
#include "camera/CgiLinkItem.h"
#include "net/HttpLinkAccess.h"

#include <QDeadlineTimer>
#include <QNetworkReply>
#include <QTest>

namespace CameraTestSupport {

PTZDevice device(quint32 did, const QString &account, const QString &password, const QString &address)
{
    PTZDevice record;
    record.did = did;
    record.cameraAccount = account;
    record.cameraPassword = password;
    record.cameraIP = address;
    return record;
}

QByteArray basic(const QString &account, const QString &password)
{
    return "Basic " + (account + QLatin1Char(':') + password).toUtf8().toBase64();
}

int pendingReplies(const QObject &link)
{
    int count = 0;
    const QList<QNetworkReply *> replies = link.findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : replies) {
        // Handled replies are only waiting for their deferred deletion.
        if (!reply->isFinished())
            ++count;
    }
    return count;
}

bool neverSent(const QObject &link)
{
    return link.findChildren<HttpLinkAccess *>().isEmpty();
}

QList<QByteArray> targets(const QList<FakeCameraRequest> &requests)
{
    QList<QByteArray> list;
    for (const FakeCameraRequest &request : requests)
        list.append(request.target);
    return list;
}

bool waitUntilIdle(const CgiLinkItem &link, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (pendingReplies(link) == 0 && !link.isDetecting())
            return true;
        // qWait() runs the event loop, without which no reply could arrive and the count would
        // never fall.
        QTest::qWait(10);
    }
    return false;
}

} // namespace CameraTestSupport
