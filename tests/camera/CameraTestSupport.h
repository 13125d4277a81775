#pragma once

#include "foundation/PTZDevice.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QString>
#include <QUrl>

class CgiLinkItem;
class QObject;
struct FakeCameraRequest;

// Small helpers shared by the camera tests.
namespace CameraTestSupport {

// A group record whose camera is at address with this account.
PTZDevice device(quint32 did, const QString &account, const QString &password,
                 const QString &address = QStringLiteral("127.0.0.1"));
// "Basic " and Base64 of "account:password".
QByteArray basic(const QString &account, const QString &password);
// Replies of the link still waiting for an answer or for their handling.
int pendingReplies(const QObject &link);
// True when the link has never made its network access, i.e. has never
// sent a request.
bool neverSent(const QObject &link);
// The path and query of each request ("/cgi-bin?Get=...").
QList<QByteArray> targets(const QList<FakeCameraRequest> &requests);
// Waits until the link sends nothing more: no reply pending and no detection
// running.
bool waitUntilIdle(const CgiLinkItem &link, int timeoutMs = 10000);

// A finished reply with a chosen network error, handed to replyFinished as
// the network layer would.
class InjectedReply : public QNetworkReply
{
public:
    InjectedReply(NetworkError error, int kind, const QUrl &url)
    {
        setUrl(url);
        setOperation(QNetworkAccessManager::GetOperation);
        setError(error, QStringLiteral("injected"));
        setProperty("cmd", kind);
        open(QIODevice::ReadOnly);
        setFinished(true);
    }
    void abort() override {}

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

} // namespace CameraTestSupport
