/*
 * Builds the byte string that ties a version text to an archive digest, and signs and verifies
 * such strings with Ed25519 through OpenSSL. Signer and verifier must pass identical bytes, so
 * both depend on the layout in message(). OpenSSL objects sit in unique_ptr types with their own
 * deleters, so early returns free them. Failures come back as false or an empty array, and the
 * only changeable state is the replacement key.
 */
#include "update/UpdateSignature.h"

#include <QCryptographicHash>
#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace UpdateSignature {

namespace {

// The maker's release verifying key (Ed25519, raw public key). The private
// half is kept by the maker's release process, never in this repository.
const unsigned char kBuiltInKey[32] = {
    0xec, 0xca, 0x4c, 0xd3, 0xce, 0x1f, 0x96, 0x91, 
    0x8b, 0x59, 0xed, 0xe3, 0xfd, 0xac, 0x4d, 0xcf, 
    0x98, 0x4d, 0x01, 0x9e, 0x34, 0x95, 0x2c, 0x34, 
    0xd3, 0x4f, 0xea, 0xac, 0xca, 0x19, 0x84, 0xb0
};

// The label keeps a signature made with the same key for another purpose from passing here.
// Changing it invalidates every signature already issued.
constexpr char kLabel[] = "Camvox update signature 1";

// Empty means that the built-in key applies. verifyingKey reads this and setVerifyingKeyForTest
// writes it, without a lock.
QByteArray &testKey()
{
    static QByteArray key;
    return key;
}

struct PkeyFree
{
    void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); }
};
struct CtxFree
{
    void operator()(EVP_MD_CTX *c) const { EVP_MD_CTX_free(c); }
};
struct BioFree
{
    void operator()(BIO *b) const { BIO_free(b); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using Ctx = std::unique_ptr<EVP_MD_CTX, CtxFree>;
using Bio = std::unique_ptr<BIO, BioFree>;

// Gives null for unreadable PEM and also for a key of another type, so the callers can rely on
// Ed25519 sizes.
Pkey readPrivateKey(const QByteArray &pem)
{
    // The BIO reads the caller's bytes in place without copying them, so pem must outlive it.
    Bio bio(BIO_new_mem_buf(pem.constData(), pem.size()));
    if (!bio)
        return nullptr;
    Pkey key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        return nullptr;
    return key;
}

} // namespace

QByteArray message(const QString &version, const QByteArray &archiveSha256)
{
    QByteArray bytes(kLabel);
    bytes += '\n';
    bytes += version.toUtf8();
    // Ends the version text, whose length varies, before the digest. It has to be appended as a
    // char, since an empty C string would add nothing. With version 1.2.3 the message has 25 + 1 +
    // 5 + 1 + 32 = 64 bytes.
    bytes += '\0';
    bytes += archiveSha256;
    return bytes;
}

QByteArray fileSha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Reads the device to its end in pieces, so a large archive is not loaded whole. A read error
    // gives the empty result.
    if (!hash.addData(&file))
        return QByteArray();
    return hash.result();
}

bool verify(const QByteArray &publicKey, const QByteArray &message, const QByteArray &signature)
{
    // Ed25519 fixes both lengths. Checking them first also turns away the empty arrays that failed
    // decoding leaves.
    if (publicKey.size() != 32 || signature.size() != 64)
        return false;
    Pkey key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                         reinterpret_cast<const unsigned char *>(publicKey.constData()),
                                         static_cast<size_t>(publicKey.size())));
    Ctx ctx(EVP_MD_CTX_new());
    // The digest argument stays null because Ed25519 does its own hashing, and OpenSSL refuses a
    // separate digest for it.
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Ed25519 works only through this one-shot call, not through repeated updates. A mismatch
    // gives 0 and other errors may give negative values, so only 1 counts as success.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                            static_cast<size_t>(signature.size()),
                            reinterpret_cast<const unsigned char *>(message.constData()),
                            static_cast<size_t>(message.size()))
        == 1;
}

QByteArray verifyingKey()
{
    if (!testKey().isEmpty())
        return testKey();
    return QByteArray(reinterpret_cast<const char *>(kBuiltInKey), sizeof kBuiltInKey);
}

void setVerifyingKeyForTest(const QByteArray &publicKey)
{
    testKey() = publicKey;
}

QByteArray sign(const QByteArray &privateKeyPem, const QByteArray &message)
{
    Pkey key = readPrivateKey(privateKeyPem);
    Ctx ctx(EVP_MD_CTX_new());
    if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return QByteArray();
    size_t length = 0;
    const auto *data = reinterpret_cast<const unsigned char *>(message.constData());
    // With a null buffer this call only reports the space needed, 64 bytes for Ed25519. The second
    // call writes the signature and sets the length used.
    if (EVP_DigestSign(ctx.get(), nullptr, &length, data, static_cast<size_t>(message.size())) != 1)
        return QByteArray();
    QByteArray signature(static_cast<int>(length), '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char *>(signature.data()), &length, data,
                       static_cast<size_t>(message.size()))
        != 1)
        return QByteArray();
    signature.resize(static_cast<int>(length));
    return signature;
}

QByteArray publicKeyOf(const QByteArray &privateKeyPem)
{
    Pkey key = readPrivateKey(privateKeyPem);
    if (!key)
        return QByteArray();
    // Goes in as the capacity of the buffer and comes back as the number of bytes written.
    size_t length = 32;
    QByteArray raw(32, '\0');
    if (EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char *>(raw.data()), &length) != 1
        || length != 32)
        return QByteArray();
    return raw;
}

QByteArray generatePrivateKeyPem()
{
    std::unique_ptr<EVP_PKEY_CTX, void (*)(EVP_PKEY_CTX *)> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr),
                                                                EVP_PKEY_CTX_free);
    EVP_PKEY *raw = nullptr;
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &raw) != 1)
        return QByteArray();
    // Takes ownership at once, so the returns below free the generated key.
    Pkey key(raw);
    Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return QByteArray();
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    // data points into the BIO's own memory, so the bytes are copied before bio is destroyed on
    // return.
    return QByteArray(data, static_cast<int>(size));
}

QString entryLine(const QByteArray &signature)
{
    // Base64 contains no double quote, so the line has exactly two and
    // UpdateDescription::valueOfLine gets the signature text back unchanged.
    return QStringLiteral("%1 = \"%2\"").arg(QLatin1String(kEntryKey), QString::fromLatin1(signature.toBase64()));
}

} // namespace UpdateSignature
