#pragma once

#include <QByteArray>
#include <QString>

// The signature that proves an installer archive is the maker's release:
// Ed25519 (OpenSSL EVP) over the offered version text and the SHA-256 of
// the archive's exact bytes. The update server publishes it as one more
// entry of "update.cfg", read by the same line rule as the others:
//
//   MacSignature = "<base64 of the 64-byte signature>"
//
// The verifying key is public and built into the program (a setting would
// let any local user replace it); tests put a key of their own in its
// place through setVerifyingKeyForTest. Stateless apart from that seam; any
// thread (the seam is set before use, on the test's thread).
namespace UpdateSignature {

// The key of the entry in "update.cfg".
constexpr const char *kEntryKey = "MacSignature";

// The signed bytes: a fixed label, the version text (UTF-8), a zero byte and
// the 32-byte SHA-256 of the archive.
QByteArray message(const QString &version, const QByteArray &archiveSha256);
// SHA-256 over the whole file; empty when it cannot be read.
QByteArray fileSha256(const QString &path);

// True when `signature` (64 bytes) is a valid Ed25519 signature of `message`
// under the raw 32-byte public key `publicKey`.
bool verify(const QByteArray &publicKey, const QByteArray &message, const QByteArray &signature);
// The built-in verifying key (raw, 32 bytes), or the test's key.
QByteArray verifyingKey();
// Replaces the built-in key; an empty key restores it.
void setVerifyingKeyForTest(const QByteArray &publicKey);

// Signs `message` with an Ed25519 private key given as PEM (PKCS#8, as
// "openssl genpkey -algorithm ed25519" writes it); empty on failure. The
// signing tool and the tests use it; the program never signs.
QByteArray sign(const QByteArray &privateKeyPem, const QByteArray &message);
// The raw 32-byte public key of a PEM private key; empty on failure.
QByteArray publicKeyOf(const QByteArray &privateKeyPem);
// A new Ed25519 private key as PEM (tests make their key pair with it).
QByteArray generatePrivateKeyPem();

// The "update.cfg" line for `signature`: MacSignature = "<base64>".
QString entryLine(const QByteArray &signature);

} // namespace UpdateSignature
