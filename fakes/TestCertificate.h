#pragma once

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>

// A self-signed certificate made at run time (EC P-256, valid for a day) for
// fake TLS peers on loopback. Nothing is written to disk.
class TestCertificate
{
public:
    static TestCertificate create(const QString &commonName = QStringLiteral("127.0.0.1"));

    bool isValid() const { return !certificate.isNull() && !key.isNull(); }
    // A server configuration with this certificate and key.
    QSslConfiguration serverConfiguration() const;

    QSslCertificate certificate;
    QSslKey key;
};
