#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>

// A self-signed certificate with its private key, made at test time, for
// the fake camera's https side. Two calls give two different certificates.
struct FakeCameraCertificate
{
    QSslCertificate certificate;
    QSslKey key;

    bool isNull() const;
    // SHA-256 of the certificate (upper-case hex pairs joined by ":").
    QString fingerprint() const;

    // A new EC P-256 key and a certificate for it, valid from an hour ago
    // for a year; null on failure.
    static FakeCameraCertificate generate(const QString &commonName = QStringLiteral("fake-camera"));
};
