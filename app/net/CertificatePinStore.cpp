/*
 * Keeps certificate fingerprints per host and port in a JSON file and compares newly presented
 * ones with them. Each operation takes the process-wide lock, reads the whole list, searches it
 * and, if it changed, writes the whole list back. No list is held between calls; the objects share
 * only the file and the lock.
 */
#include "net/CertificatePinStore.h"

#include "platform/PlatformPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QSslCertificate>

namespace {

// Serialises reading and writing of pin files inside the process.
QMutex &fileMutex()
{
    // One mutex serves all store objects, whatever their file. It is not recursive, so a method
    // that holds it must not call another that locks.
    static QMutex mutex;
    return mutex;
}

const QString kPins = QStringLiteral("pins");
const QString kHost = QStringLiteral("host");
const QString kPort = QStringLiteral("port");
const QString kSha256 = QStringLiteral("sha256");

// A file that is missing, unreadable or not valid JSON gives an empty list, as if nothing had been
// pinned.
QJsonArray readPins(const QString &path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return QJsonArray();
    // A pin file is a few lines per device; anything much larger is not ours.
    constexpr qint64 kMaxSize = 4 * 1024 * 1024;
    const QJsonDocument document = QJsonDocument::fromJson(in.read(kMaxSize));
    return document.object().value(kPins).toArray();
}

bool writePins(const QString &path, const QJsonArray &pins)
{
    // The save file does not create folders, so the path must exist before it is opened.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QJsonObject root;
    root.insert(kPins, pins);
    out.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    // The old file is replaced only here; if a write failed, commit returns false and the old pins
    // remain.
    return out.commit();
}

int indexOf(const QJsonArray &pins, const QString &host, quint16 port)
{
    for (int i = 0; i < pins.size(); ++i) {
        const QJsonObject pin = pins.at(i).toObject();
        // Host names match in any letter case. A pin without a numeric port reads as -1, which no
        // real port equals.
        if (pin.value(kHost).toString().compare(host, Qt::CaseInsensitive) == 0
            && pin.value(kPort).toInt(-1) == int(port))
            return i;
    }
    return -1;
}

} // namespace

CertificatePinStore::CertificatePinStore()
    : file(PlatformPaths::certificatePinsFile())
{
}

CertificatePinStore::CertificatePinStore(const QString &filePath)
    : file(filePath)
{
}

QString CertificatePinStore::filePath() const
{
    return file;
}

CertificatePinStore::Verdict CertificatePinStore::verify(const QString &host, quint16 port,
                                                         const QSslCertificate &leaf)
{
    // Checked before the lock and the file, so a null certificate is never pinned.
    const QString presented = fingerprint(leaf);
    if (presented.isEmpty())
        return NoCertificate;
    // Held from reading to writing; otherwise two threads could read the same list and the later
    // write would lose the other's pin.
    QMutexLocker lock(&fileMutex());
    QJsonArray pins = readPins(file);
    const int index = indexOf(pins, host, port);
    if (index >= 0) {
        const QString pinned = pins.at(index).toObject().value(kSha256).toString();
        // A mismatch leaves the stored pin as it is; a new certificate is accepted only after the
        // old pin has been forgotten.
        return pinned.compare(presented, Qt::CaseInsensitive) == 0 ? Matched : Mismatched;
    }
    QJsonObject pin;
    pin.insert(kHost, host);
    pin.insert(kPort, int(port));
    pin.insert(kSha256, presented);
    pins.append(pin);
    // A pin that cannot be written still lets this connection through: it
    // is the first use either way, and the next connection tries again.
    writePins(file, pins);
    return FirstUse;
}

QString CertificatePinStore::pinnedFingerprint(const QString &host, quint16 port) const
{
    QMutexLocker lock(&fileMutex());
    const QJsonArray pins = readPins(file);
    const int index = indexOf(pins, host, port);
    return index >= 0 ? pins.at(index).toObject().value(kSha256).toString() : QString();
}

bool CertificatePinStore::forget(const QString &host, quint16 port)
{
    QMutexLocker lock(&fileMutex());
    QJsonArray pins = readPins(file);
    bool removed = false;
    // Searches again after each removal, because the later entries move down by one, and so
    // duplicates go too.
    for (int index = indexOf(pins, host, port); index >= 0; index = indexOf(pins, host, port)) {
        pins.removeAt(index);
        removed = true;
    }
    if (removed)
        writePins(file, pins);
    return removed;
}

QString CertificatePinStore::fingerprint(const QSslCertificate &certificate)
{
    if (certificate.isNull())
        return QString();
    const QByteArray digest = certificate.digest(QCryptographicHash::Sha256);
    // The 32 digest bytes become 64 hex digits and 31 colons, 95 characters in all.
    return QString::fromLatin1(digest.toHex(':').toUpper());
}
