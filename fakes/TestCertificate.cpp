/*
 * Builds a short-lived self-signed certificate with a fresh P-256 key in memory, hands both to Qt
 * as PEM, and wraps them in a TLS server configuration. If making the key or signing fails, create
 * returns the result without either.
 */
#include "TestCertificate.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {

QByteArray readBio(BIO *bio)
{
    char *data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    // The BIO owns the bytes; QByteArray copies them, so the result outlives it.
    return QByteArray(data, static_cast<int>(length));
}

} // namespace

TestCertificate TestCertificate::create(const QString &commonName)
{
    TestCertificate result;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    if (!pkey)
        return result;
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
    // The field counts from zero: 2 means X.509 version 3.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Starting a minute in the past tolerates small clock differences; the end is a day from now.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), pkey.get());
    X509_NAME *name = X509_get_subject_name(cert.get());
    const QByteArray cn = commonName.toUtf8();
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>(cn.constData()), -1, -1, 0);
    // Issuer equal to subject makes it self-signed. It must be set before signing, as the
    // signature covers it.
    X509_set_issuer_name(cert.get(), name);
    if (X509_sign(cert.get(), pkey.get(), EVP_sha256()) == 0)
        return result;

    std::unique_ptr<BIO, decltype(&BIO_free)> certBio(BIO_new(BIO_s_mem()), &BIO_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> keyBio(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_X509(certBio.get(), cert.get());
    // Without a cipher the key is written unencrypted, so QSslKey needs no passphrase.
    PEM_write_bio_PrivateKey(keyBio.get(), pkey.get(), nullptr, nullptr, 0, nullptr, nullptr);
    result.certificate = QSslCertificate(readBio(certBio.get()), QSsl::Pem);
    result.key = QSslKey(readBio(keyBio.get()), QSsl::Ec, QSsl::Pem);
    return result;
}

QSslConfiguration TestCertificate::serverConfiguration() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate);
    configuration.setPrivateKey(key);
    // The server asks clients for no certificate.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}
