/*
 * Connects the certificate errors of network replies to the pin store, which decides whether a
 * connection may go on. A request is prepared before it is sent and its reply watched right after;
 * the refusal is kept as a property on the reply, so it can be asked for once the reply has
 * failed.
 */
#include "net/CertificatePinGuard.h"

#include "net/CertificatePinStore.h"
#include "foundation/Util.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QUrl>

namespace {

// Set on a reply whose certificate the pin check refused.
const char *const kRefusedProperty = "certificateRefused";

} // namespace

void CertificatePinGuard::prepare(QNetworkRequest *request)
{
    if (!request)
        return;
    QSslConfiguration configuration = request->sslConfiguration();
    // With an empty authority list verification reports errors, and those errors are what start
    // the pin check.
    configuration.setCaCertificates(QList<QSslCertificate>());
    request->setSslConfiguration(configuration);
}

void CertificatePinGuard::watch(QNetworkReply *reply, const QString &source)
{
    if (!reply)
        return;
    // The reply is also the context object, so the connection ends with it. The errors have to be
    // ignored inside this handler, as the handshake fails once it returns without that.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [reply, source](const QList<QSslError> &errors) {
        const QUrl url = reply->url();
        const QSslCertificate leaf = leafOf(errors, reply->sslConfiguration());
        // A URL without a port counts as 443, so both spellings share one pin.
        if (accept(source, url.host(), quint16(url.port(443)), leaf))
            reply->ignoreSslErrors(errors);
        else
            reply->setProperty(kRefusedProperty, true);
    });
}

bool CertificatePinGuard::wasRefused(const QNetworkReply *reply)
{
    return reply && reply->property(kRefusedProperty).toBool();
}

bool CertificatePinGuard::accept(const QString &source, const QString &host, quint16 port,
                                 const QSslCertificate &leaf)
{
    CertificatePinStore store;
    const CertificatePinStore::Verdict verdict = store.verify(host, port, leaf);
    if (verdict == CertificatePinStore::FirstUse || verdict == CertificatePinStore::Matched)
        return true;
    // Empty when the refusal came from a missing certificate and nothing was pinned.
    const QString pinned = store.pinnedFingerprint(host, port);
    const QString presented = CertificatePinStore::fingerprint(leaf);
    Util::writeLog(source,
                   QStringLiteral("%1 .. certificate refused .. host=%2, port=%3, pinned=%4, presented=%5")
                       .arg(source, host, QString::number(port),
                            pinned.isEmpty() ? QStringLiteral("none") : pinned,
                            presented.isEmpty() ? QStringLiteral("none") : presented),
                   false, TraceHub::MAJOR_WARNING);
    return false;
}

QSslCertificate CertificatePinGuard::leafOf(const QList<QSslError> &errors, const QSslConfiguration &configuration)
{
    // The peer certificate comes first because an error may name another certificate of the chain.
    const QSslCertificate peer = configuration.peerCertificate();
    if (!peer.isNull())
        return peer;
    for (const QSslError &error : errors) {
        if (!error.certificate().isNull())
            return error.certificate();
    }
    return QSslCertificate();
}
