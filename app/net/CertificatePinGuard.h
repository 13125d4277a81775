#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class QNetworkReply;
class QNetworkRequest;
class QSslCertificate;
class QSslConfiguration;
class QSslError;

// Applies trust on first use (CertificatePinStore) to TLS links of devices
// with self-signed certificates.
//
// A link prepares its request with prepare(), so that no authority is trusted
// and every certificate goes through the pin check, and hands each reply to
// watch(). On the reply's certificate errors the leaf certificate is judged:
// the first certificate of a host and port is pinned and accepted, the pinned
// one is accepted again, and any other is refused: the handshake fails before
// a byte of the request (and so no "Authorization" header) is sent, and one
// log line names the host, the port and both fingerprints. Only the errors
// reported for that very certificate are ignored, never all errors of the
// connection, so a connection that is opened again meets the check again.
//
// Links that are no QNetworkReply (a WebSocket, for example) call accept()
// from their own certificate-error handler and ignore the reported errors
// only when it answers true.
class CertificatePinGuard
{
public:
    // Trusts no authority for this request: every certificate is judged by
    // its pin.
    static void prepare(QNetworkRequest *request);
    // Judges the certificate errors of one reply; source names the link in
    // the log line (for example "CgiLinkItem").
    static void watch(QNetworkReply *reply, const QString &source);
    // True when watch() refused the reply's certificate (the reply then
    // fails with a handshake error).
    static bool wasRefused(const QNetworkReply *reply);
    // True when the leaf certificate presented by host:port may be trusted
    // (first use or the pinned one); writes the refusal line otherwise.
    static bool accept(const QString &source, const QString &host, quint16 port, const QSslCertificate &leaf);
    // The leaf certificate of a handshake: the peer certificate of the
    // configuration, else the first certificate named by an error.
    static QSslCertificate leafOf(const QList<QSslError> &errors, const QSslConfiguration &configuration);
};
