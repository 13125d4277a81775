#include "net/HttpLinkAccess.h"

#include "net/SharedNetworkAccess.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QVariant>

HttpLinkAccess::HttpLinkAccess(Start start, QObject *parent)
    : QObject(parent)
    , fresh(start == Fresh)
{
    if (fresh)
        ownManager = new QNetworkAccessManager(this);
}

HttpLinkAccess::~HttpLinkAccess()
{
    // Replies first: a manager must outlive the replies it made. Deleting a
    // reply still under way aborts it without its finished signal.
    const QList<QNetworkReply *> replies = findChildren<QNetworkReply *>(QString(), Qt::FindDirectChildrenOnly);
    for (QNetworkReply *reply : replies) {
        disconnect(reply, nullptr, this, nullptr);
        delete reply;
    }
    // The own manager deletes its own replies.
    delete ownManager;
}

bool HttpLinkAccess::isFresh() const
{
    return fresh;
}

int HttpLinkAccess::sentCount() const
{
    return sent;
}

QNetworkAccessManager *HttpLinkAccess::currentManager() const
{
    return fresh ? ownManager : SharedNetworkAccess::manager();
}

QNetworkRequest HttpLinkAccess::prepared(const QNetworkRequest &request) const
{
    QNetworkRequest copy(request);
    // No credentials cached by the manager (another link's, perhaps) ever
    // ride on this request; the caller's own header goes as it is.
    copy.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    // Cookies are the link's own, not the shared manager's.
    copy.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    copy.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    if (cookies) {
        const QList<QNetworkCookie> own = cookies->cookiesForUrl(copy.url());
        if (!own.isEmpty())
            copy.setHeader(QNetworkRequest::CookieHeader, QVariant::fromValue(own));
    }
    return copy;
}

QNetworkReply *HttpLinkAccess::get(const QNetworkRequest &request)
{
    QNetworkAccessManager *manager = currentManager();
    return adopt(manager->get(prepared(request)), manager);
}

QNetworkReply *HttpLinkAccess::post(const QNetworkRequest &request, const QByteArray &body)
{
    QNetworkAccessManager *manager = currentManager();
    return adopt(manager->post(prepared(request), body), manager);
}

QNetworkReply *HttpLinkAccess::adopt(QNetworkReply *reply, QNetworkAccessManager *manager)
{
    ++sent;
    // Replies of the own manager stay its children (it deletes them first
    // when it goes); those of the shared manager become this access's.
    if (manager != ownManager)
        reply->setParent(this);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply]() { saveCookies(reply); });
    // Connected before the caller's own handler, so the fresh start is
    // settled when the caller sends its next request from that handler.
    connect(reply, &QNetworkReply::finished, this, [this, reply, manager]() { replyFinished(reply, manager); });
    return reply;
}

void HttpLinkAccess::saveCookies(QNetworkReply *reply)
{
    const QVariant header = reply->header(QNetworkRequest::SetCookieHeader);
    if (!header.isValid())
        return;
    QList<QNetworkCookie> received = qvariant_cast<QList<QNetworkCookie>>(header);
    if (received.isEmpty())
        return;
    const QUrl url = reply->url();
    for (QNetworkCookie &cookie : received)
        cookie.normalize(url);
    if (!cookies)
        cookies = new QNetworkCookieJar(this);
    cookies->setCookiesFromUrl(received, url);
}

void HttpLinkAccess::replyFinished(QNetworkReply *reply, QNetworkAccessManager *manager)
{
    const bool networkFailure = reply->error() == QNetworkReply::UnknownNetworkError;
    if (manager == ownManager) {
        if (fresh && !networkFailure)
            fresh = false;
        if (!fresh)
            dropOwnManagerWhenIdle();
    } else if (networkFailure) {
        SharedNetworkAccess::noteNetworkFailure(manager);
    }
}

void HttpLinkAccess::dropOwnManagerWhenIdle()
{
    if (!ownManager)
        return;
    const QList<QNetworkReply *> replies = ownManager->findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : replies) {
        if (!reply->isFinished())
            return;
    }
    // Later: the caller is still reading the reply that just finished.
    ownManager->deleteLater();
    ownManager = nullptr;
}
