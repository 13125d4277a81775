#pragma once

#include <QObject>

class QByteArray;
class QNetworkAccessManager;
class QNetworkCookieJar;
class QNetworkReply;
class QNetworkRequest;

// One device link's way to the HTTP client it shares with every other link
// of its thread (SharedNetworkAccess).
//
// What stays per link although the manager and its keep-alive connections
// are shared:
// - Credentials: every request carries the caller's own "Authorization"
//   header. Credentials Qt caches per manager (from a user name in a URL or
//   an answer to an authentication challenge) are never added to a link's
//   request, so two links to one address with different accounts never send
//   each other's.
// - Cookies: a link sends only the cookies its own answers have set.
// - Its replies: replies sent through the shared manager are children of
//   this object. Deleting the access drops them: a reply still under way is
//   aborted, its connection closed, and its finished signal never comes.
// - A fresh start: an access made with Fresh sends through a manager of its
//   own (its own HTTP thread and new connections) until the first of its
//   answers that is not network error 99 (the network layer's catch-all)
//   comes back; from then on it sends through the shared manager again, and
//   its own manager goes once none of its replies is under way. A link makes
//   its access anew with Fresh after error 99: that resets the link's
//   connections without touching those of the other links.
//
// Time-outs, headers, certificate checks and the size cap stay with the
// caller, per reply. A link's requests leave in the order they are sent: the
// pool hands queued requests to free connections first come, first served.
//
// Thread: the thread of its parent (the GUI thread in the program).
// Ownership: a child of the link; replies belong to it (or to its own
// manager) until the link deletes them.
class HttpLinkAccess : public QObject
{
    Q_OBJECT

public:
    enum Start { Shared, Fresh };

    HttpLinkAccess(Start start, QObject *parent);
    ~HttpLinkAccess() override;

    QNetworkReply *get(const QNetworkRequest &request);
    QNetworkReply *post(const QNetworkRequest &request, const QByteArray &body);

    // Requests still go through the access's own manager.
    bool isFresh() const;
    // Requests sent through this access so far.
    int sentCount() const;

private:
    QNetworkAccessManager *currentManager() const;
    QNetworkRequest prepared(const QNetworkRequest &request) const;
    QNetworkReply *adopt(QNetworkReply *reply, QNetworkAccessManager *manager);
    void saveCookies(QNetworkReply *reply);
    void replyFinished(QNetworkReply *reply, QNetworkAccessManager *manager);
    void dropOwnManagerWhenIdle();

    // Made by a Fresh start; null once the fresh start is over and its
    // replies are done.
    QNetworkAccessManager *ownManager = nullptr;
    bool fresh = false;
    QNetworkCookieJar *cookies = nullptr;
    int sent = 0;
};
