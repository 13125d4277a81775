/*
 * Remembers one SSH key per host pattern in a text file and judges offered keys against it. The
 * class caches nothing: lookup, verify and forget each read the whole file again, so instances
 * naming the same path see each other's changes. These three take the shared lock themselves and
 * then work through the helpers, which take no lock. verify and forget hold it from the read to
 * the rewrite, so no other thread's change can fall in between and be lost.
 */
#include "net/SshKnownHosts.h"

#include "platform/PlatformPaths.h"
#include "foundation/Util.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QStringList>

namespace {

// One lock for every instance: all of them may name the same file.
QMutex &fileLock()
{
    static QMutex lock;
    return lock;
}

// A known-hosts file of a sane size; a larger one is not read.
constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

struct Entry {
    QString pattern;
    QString type;
    QString key;
};

// False for blank lines, "#" comments and lines with fewer than three fields, with the entry left
// untouched. Anything after the third field is ignored, so a line ending in a remark still
// matches.
bool parseLine(const QString &line, Entry *entry)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
        return false;
    const QStringList parts = trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() < 3)
        return false;
    entry->pattern = parts.at(0);
    entry->type = parts.at(1);
    entry->key = parts.at(2);
    return true;
}

// A missing file reads as no lines, which is how a first contact can start without one.
QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.exists() || file.size() > kMaxFileBytes || !file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

bool writeLines(const QString &path, const QStringList &lines)
{
    // QSaveFile creates the file but not its folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the real one only in commit(), so a failed
    // write leaves the old keys in place. commit() also returns false when an earlier write
    // failed, so the result of write() need not be tested.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    for (const QString &line : lines) {
        // Splitting "a\nb\n" gives "a", "b" and an empty last part; without this skip every
        // rewrite would add one more blank line.
        if (line.isEmpty())
            continue;
        bytes += line.toUtf8();
        bytes += '\n';
    }
    file.write(bytes);
    return file.commit();
}

// Accepts the characters of base64 and of key type names such as "ecdsa-sha2-nistp256". Blanks and
// line breaks fail, so an accepted text stays a single field. A character outside Latin-1 turns
// into 0 and fails too.
bool isKeyText(const QString &text)
{
    for (const QChar c : text) {
        const char l = c.toLatin1();
        const bool ok = (l >= 'A' && l <= 'Z') || (l >= 'a' && l <= 'z') || (l >= '0' && l <= '9')
                        || l == '+' || l == '/' || l == '=' || l == '-' || l == '.' || l == '@';
        if (!ok)
            return false;
    }
    return !text.isEmpty();
}

} // namespace

SshKnownHosts::SshKnownHosts(const QString &filePath)
    : path(filePath.isEmpty() ? PlatformPaths::sshKnownHostsFile() : filePath)
{
}

// Everything that reads or writes entries builds its pattern here, so a plain string comparison is
// enough: " Mic1 " and "mic1" on port 2222 both become "[mic1]:2222".
QString SshKnownHosts::hostPattern(const QString &host, int port)
{
    const QString name = host.trimmed().toLower();
    if (port == 22)
        return name;
    return QStringLiteral("[%1]:%2").arg(name).arg(port);
}

QString SshKnownHosts::fingerprint(const QString &keyBase64)
{
    const QByteArray blob = QByteArray::fromBase64(keyBase64.toLatin1());
    if (blob.isEmpty())
        return QString();
    const QByteArray digest = QCryptographicHash::hash(blob, QCryptographicHash::Sha256);
    QByteArray text = digest.toBase64();
    // The 32 bytes of a SHA-256 take 44 base64 characters, the last one "="; 43 remain.
    while (text.endsWith('='))
        text.chop(1);
    return QStringLiteral("SHA256:") + QString::fromLatin1(text);
}

// The caller must already hold fileLock(), which is not recursive: locking it here again would
// deadlock. The first line with exactly this pattern wins; wildcards and comma lists are not
// interpreted. The outputs are written only on a match.
bool SshKnownHosts::lookupLocked(const QString &pattern, QString *keyType, QString *keyBase64) const
{
    const QStringList lines = readLines(path);
    for (const QString &line : lines) {
        Entry entry;
        if (!parseLine(line, &entry) || entry.pattern != pattern)
            continue;
        if (keyType)
            *keyType = entry.type;
        if (keyBase64)
            *keyBase64 = entry.key;
        return true;
    }
    return false;
}

bool SshKnownHosts::lookup(const QString &host, int port, QString *keyType, QString *keyBase64) const
{
    QMutexLocker locker(&fileLock());
    return lookupLocked(hostPattern(host, port), keyType, keyBase64);
}

SshKnownHosts::Result SshKnownHosts::verify(const QString &host, int port, const QString &keyType,
                                            const QString &keyBase64, QString *rememberedType,
                                            QString *rememberedKey) const
{
    const QString pattern = hostPattern(host, port);
    // Host and key go into one line of the file: refuse anything that
    // could break the line apart.
    if (host.trimmed().isEmpty() || pattern.contains(QLatin1Char(' '))
        || pattern.contains(QLatin1Char('\n')) || !isKeyText(keyType) || !isKeyText(keyBase64))
        return Result::Invalid;

    // Lookup and append share one hold of the lock; otherwise two sessions meeting a new host
    // together could both add a line for it.
    QMutexLocker locker(&fileLock());
    QString knownType;
    QString knownKey;
    if (lookupLocked(pattern, &knownType, &knownKey)) {
        if (knownType == keyType && knownKey == keyBase64)
            return Result::Known;
        // The file stays as it is on this path, so a host whose key was replaced keeps giving
        // Changed until forget() removes the old entry.
        if (rememberedType)
            *rememberedType = knownType;
        if (rememberedKey)
            *rememberedKey = knownKey;
        return Result::Changed;
    }

    QStringList lines = readLines(path);
    lines.append(QStringLiteral("%1 %2 %3").arg(pattern, keyType, keyBase64));
    if (!writeLines(path, lines)) {
        Util::writeLog(QStringLiteral("SshKnownHosts::verify"),
                       QStringLiteral("cannot write the known-hosts file .. path=%1").arg(path),
                       false, TraceHub::MAJOR_WARNING);
    }
    return Result::Added;
}

bool SshKnownHosts::forget(const QString &host, int port) const
{
    const QString pattern = hostPattern(host, port);
    QMutexLocker locker(&fileLock());
    const QStringList lines = readLines(path);
    QStringList kept;
    bool removed = false;
    for (const QString &line : lines) {
        Entry entry;
        // Every line with this pattern goes, duplicates included, or the next lookup would find
        // the leftover. Comments and unreadable lines fail parseLine and are kept in their order.
        if (parseLine(line, &entry) && entry.pattern == pattern) {
            removed = true;
            continue;
        }
        kept.append(line);
    }
    if (removed)
        writeLines(path, kept);
    return removed;
}
