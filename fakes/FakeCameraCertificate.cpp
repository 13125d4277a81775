/*
 * Makes a fresh self-signed certificate and its elliptic-curve key with OpenSSL and hands both to
 * Qt as PEM text. generate() creates the key, fills in and signs the certificate, writes both into
 * memory buffers and parses those into the Qt types. When a checked step fails it returns an empty
 * result, which isNull() reports.
 */
#include "FakeCameraCertificate.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <openssl/bio.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/obj_mac.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>

namespace {

// These deleters let unique_ptr free the OpenSSL objects on every early return.
struct BioDeleter { void operator()(BIO *bio) const { BIO_free(bio); } };
struct KeyDeleter { void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); } };
struct KeyContextDeleter { void operator()(EVP_PKEY_CTX *context) const { EVP_PKEY_CTX_free(context); } };
struct X509Deleter { void operator()(X509 *x509) const { X509_free(x509); } };

QByteArray bioBytes(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // The pointer leads into the BIO's own memory, so the bytes are copied to outlive it.
    return size > 0 ? QByteArray(data, int(size)) : QByteArray();
}

std::unique_ptr<EVP_PKEY, KeyDeleter> makeKey()
{
    std::unique_ptr<EVP_PKEY_CTX, KeyContextDeleter> context(EVP_PKEY_CTX_new_id(EVP_PKEY_EC, nullptr));
    // OpenSSL signals success here with a positive number; 0 and negative values are both
    // failures.
    if (!context || EVP_PKEY_keygen_init(context.get()) <= 0
        || EVP_PKEY_CTX_set_ec_paramgen_curve_nid(context.get(), NID_X9_62_prime256v1) <= 0)
        return nullptr;
    EVP_PKEY *key = nullptr;
    if (EVP_PKEY_keygen(context.get(), &key) <= 0)
        return nullptr;
    return std::unique_ptr<EVP_PKEY, KeyDeleter>(key);
}

} // namespace

bool FakeCameraCertificate::isNull() const
{
    // Half a pair counts as null, since a TLS server needs both.
    return certificate.isNull() || key.isNull();
}

QString FakeCameraCertificate::fingerprint() const
{
    // 32 digest bytes become 64 hex digits and 31 colons, 95 characters in all.
    return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex(':').toUpper());
}

FakeCameraCertificate FakeCameraCertificate::generate(const QString &commonName)
{
    FakeCameraCertificate result;
    std::unique_ptr<EVP_PKEY, KeyDeleter> key = makeKey();
    std::unique_ptr<X509, X509Deleter> x509(X509_new());
    if (!key || !x509)
        return result;

    // The field counts from zero, so 2 means X.509 version 3.
    X509_set_version(x509.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x509.get()), long(QRandomGenerator::global()->bounded(1, 0x7fffffff)));
    // Starting an hour back tolerates a peer whose clock is slightly behind.
    X509_gmtime_adj(X509_getm_notBefore(x509.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x509.get()), 365L * 24 * 3600);
    X509_set_pubkey(x509.get(), key.get());
    X509_NAME *name = X509_get_subject_name(x509.get());
    const QByteArray cn = commonName.toUtf8();
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(cn.constData()),
                               -1, -1, 0);
    // Issuer equal to subject makes it self-signed. This must precede signing, because the
    // signature covers all these fields.
    X509_set_issuer_name(x509.get(), name);
    if (X509_sign(x509.get(), key.get(), EVP_sha256()) <= 0)
        return result;

    std::unique_ptr<BIO, BioDeleter> certBio(BIO_new(BIO_s_mem()));
    std::unique_ptr<BIO, BioDeleter> keyBio(BIO_new(BIO_s_mem()));
    if (!certBio || !keyBio || PEM_write_bio_X509(certBio.get(), x509.get()) != 1
        || PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return result;

    result.certificate = QSslCertificate(bioBytes(certBio.get()), QSsl::Pem);
    // The algorithm must match makeKey(), or the key would come out null.
    result.key = QSslKey(bioBytes(keyBio.get()), QSsl::Ec, QSsl::Pem);
    return result;
}
