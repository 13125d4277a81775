#pragma once

#include <QString>
#include <QtGlobal>

class QSslCertificate;

// Trust on first use for devices with self-signed certificates (cameras over
// https, and any other link that meets such a device).
//
// The store remembers, per host and port, the SHA-256 fingerprint of the leaf
// certificate that the device presented first. Later certificates are
// compared with it. The pins live in one JSON file (by default
// PlatformPaths::certificatePinsFile()); every call reads the file afresh, so
// several store objects on the same file agree, and every change is written
// at once through a temporary file. Fingerprints are not secret.
class CertificatePinStore
{
public:
    enum Verdict {
        FirstUse,    // nothing was pinned for this host and port: now pinned
        Matched,     // the certificate is the pinned one
        Mismatched,  // another certificate is pinned: refuse
        NoCertificate // no certificate to judge: refuse
    };

    // A store on the program's pin file.
    CertificatePinStore();
    // A store on another file.
    explicit CertificatePinStore(const QString &filePath);

    QString filePath() const;

    // Judges a leaf certificate; pins it when the host and port have no pin.
    Verdict verify(const QString &host, quint16 port, const QSslCertificate &leaf);
    // The pinned fingerprint, or an empty text.
    QString pinnedFingerprint(const QString &host, quint16 port) const;
    // Forgets the pin of one host and port (for example after the address of
    // a device was changed). True when a pin was removed.
    bool forget(const QString &host, quint16 port);

    // SHA-256 of the certificate's DER form: upper-case hex pairs joined by
    // ":"; empty for a null certificate.
    static QString fingerprint(const QSslCertificate &certificate);

private:
    QString file;
};
