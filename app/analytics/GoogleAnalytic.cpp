/*
 * Builds form-encoded page-view and event hits and posts them while the consent flag is on.
 * Construction settles the ids, the document host and the flag; each send method checks the flag,
 * fills a hit with the stored values and its arguments, and hands the body to post(). Replies
 * return through one shared handler that just disposes of them. The flag in memory mirrors the
 * stored consent, so both change together.
 */
#include "analytics/GoogleAnalytic.h"

#include "analytics/AnalyticsAddresses.h"
#include "analytics/ConsentReconciliation.h"
#include "analytics/MeasurementHit.h"
#include "foundation/Util.h"
#include "platform/PlatformPaths.h"

#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QUuid>

GoogleAnalytic::GoogleAnalytic(QObject *parent)
    : QObject(parent)
    , settings(new QSettings(PlatformPaths::settingsFile(), QSettings::IniFormat, this))
{
    // Needs the settings handle from the initializer list, but not the HTTP client, which may
    // therefore follow.
    defineGoogleAnalytic();
    network = new QNetworkAccessManager(this);
    // One connection on the manager covers the replies of all posts, so post() need not connect
    // each one.
    connect(network, &QNetworkAccessManager::finished, this, &GoogleAnalytic::getNetworkReply);
}

GoogleAnalytic::~GoogleAnalytic() = default;

void GoogleAnalytic::defineGoogleAnalytic()
{
    // A new random id for each run of this method; it is not written to the settings. Calling the
    // method again also replaces ids given through setGoogleAnalytic().
    cid = QUuid::createUuid().toString();
    Util::beginGroup(settings, QStringLiteral("BigData"));
    tid = settings->value(QLatin1String(AnalyticsAddresses::kTrackingIdKey),
                          QString::fromLatin1(AnalyticsAddresses::kDefaultTrackingId))
              .toString();
    // Must run while the group is open, because the reconciliation reads and writes its keys
    // relative to it.
    enableGA = ConsentReconciliation::reconcile(*settings, PlatformPaths::prelaunchFile(), QDateTime::currentDateTime());
    settings->endGroup();
    // Writes the reconciled values to the file now instead of at some later point, so other
    // readers of the file can see them.
    settings->sync();
    host = QHostInfo::localHostName() + QLatin1Char('.') + QHostInfo::localDomainName();
    Util::writeLog(QStringLiteral("defineGoogleAnalytic"),
                   QStringLiteral("defineGoogleAnalytic .. trackingID=%1, enableGA=%2").arg(tid).arg(enableGA ? 1 : 0));
}

void GoogleAnalytic::enableGoogleAnalytic(bool enable)
{
    Util::beginGroup(settings, QStringLiteral("BigData"));
    settings->setValue(QStringLiteral("UserDataCollectAgree"), enable ? QStringLiteral("1") : QStringLiteral("0"));
    enableGA = enable;
    // The handle lives as long as this object, so a group left open would prefix the keys of later
    // accesses.
    settings->endGroup();
    settings->sync();
}

void GoogleAnalytic::setGoogleAnalytic(const QString &clientId, const QString &trackingId,
                                       const QString &documentHost)
{
    // Passing only a client id leaves the tracking id and the document host as they were, since
    // their default arguments are empty.
    if (!clientId.isEmpty())
        cid = clientId;
    if (!trackingId.isEmpty())
        tid = trackingId;
    if (!documentHost.isEmpty())
        host = documentHost;
}

QString GoogleAnalytic::collectAddress() const
{
    return QStringLiteral("http://") + AnalyticsAddresses::collectionHost(PlatformPaths::settingsFile())
           + QStringLiteral("/collect");
}

void GoogleAnalytic::sendPageView(const QString &path, const QString &title, const QString &language,
                                  const QString &platform)
{
    // Without consent no hit is built, so hitSent stays silent too.
    if (!enableGA)
        return;
    MeasurementHit hit;
    hit.add(QStringLiteral("v"), QStringLiteral("1"))
        .add(QStringLiteral("tid"), tid)
        .add(QStringLiteral("cid"), cid)
        .add(QStringLiteral("t"), QStringLiteral("pageview"))
        .add(QStringLiteral("dh"), host)
        .add(QStringLiteral("dp"), path)
        .add(QStringLiteral("dt"), title)
        .add(QStringLiteral("ul"), language)
        .add(QStringLiteral("cd1"), platform)
        .add(QStringLiteral("ua"), MeasurementHit::userAgentText());
    post(hit.body());
}

void GoogleAnalytic::sendEvent(const QString &category, const QString &action, const QString &label, int value,
                               const QString &page, const QString &language)
{
    if (!enableGA)
        return;
    MeasurementHit hit;
    hit.add(QStringLiteral("v"), QStringLiteral("1"))
        .add(QStringLiteral("tid"), tid)
        .add(QStringLiteral("cid"), cid)
        .add(QStringLiteral("t"), QStringLiteral("event"))
        .add(QStringLiteral("ec"), category)
        .add(QStringLiteral("ea"), action)
        .add(QStringLiteral("el"), label)
        .add(QStringLiteral("ev"), QString::number(value))
        .add(QStringLiteral("dh"), host)
        .add(QStringLiteral("dp"), page)
        .add(QStringLiteral("ul"), language)
        .add(QStringLiteral("ua"), MeasurementHit::userAgentText());
    post(hit.body());
}

void GoogleAnalytic::post(const QByteArray &body)
{
    // The address is worked out anew for each post, so a changed collection host applies to the
    // next hit. The braces keep this line from being read as a function declaration.
    QNetworkRequest request{QUrl(collectAddress())};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    network->post(request, body);
    // Tells that the body was handed over, not that it arrived; the answer is still outstanding.
    emit hitSent(body);
}

void GoogleAnalytic::getNetworkReply(QNetworkReply *reply)
{
    // The manager leaves finished replies to its user by default, so without this they would pile
    // up until the manager is destroyed. Deletion is deferred because the reply is still in use by
    // the signal.
    if (reply)
        reply->deleteLater();
}
