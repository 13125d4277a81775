#pragma once

#include <QString>

// The SSH host keys of the microphone systems, remembered on first contact
// (trust on first use) in the program's own known-hosts file.
//
// The file uses the OpenSSH layout, one key per line:
//   <host pattern> <key type> <base64 public key>
// where the host pattern is the address for port 22 and "[address]:port"
// for any other port. Lines that do not read as such are kept but ignored.
//
// Safe to use from several threads at once (each SSH session runs on a
// thread of its own); file access is serialised inside the class.
class SshKnownHosts
{
public:
    enum class Result {
        Known,     // the offered key is the remembered one
        Added,     // first contact: the key is now remembered
        Changed,   // another key is remembered for this host: refuse
        Invalid,   // empty host or key
    };

    // The file given, or the program's known-hosts file.
    explicit SshKnownHosts(const QString &filePath = QString());

    QString filePath() const { return path; }

    // Compares the offered key with the one remembered for host and port and
    // remembers it on first contact. On Changed, rememberedType and
    // rememberedKey (when given) receive the remembered key.
    Result verify(const QString &host, int port, const QString &keyType, const QString &keyBase64,
                  QString *rememberedType = nullptr, QString *rememberedKey = nullptr) const;

    // The remembered key of host and port; false when there is none.
    bool lookup(const QString &host, int port, QString *keyType, QString *keyBase64) const;

    // Forgets the key of host and port; true when one was removed.
    bool forget(const QString &host, int port) const;

    // "SHA256:" and the unpadded base64 of the SHA-256 of the key blob, as
    // OpenSSH shows host keys; empty for a key that is not base64.
    static QString fingerprint(const QString &keyBase64);

    // The host pattern of a known-hosts line for host and port.
    static QString hostPattern(const QString &host, int port);

private:
    bool lookupLocked(const QString &pattern, QString *keyType, QString *keyBase64) const;

    QString path;
};
