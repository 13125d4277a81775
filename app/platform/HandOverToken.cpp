/*
 * Loads the shared token, creating its file on first use. A new token goes to a temporary file
 * that is renamed into place, and the result is then read back from the final path, so instances
 * that start together all end up with the token of whichever rename came first.
 */
#include "platform/HandOverToken.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

constexpr int kTokenBytes = 32;
constexpr qint64 kReadCap = 256;

const QFileDevice::Permissions kGroupReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::WriteGroup;

} // namespace

QByteArray HandOverToken::load(const QString &path)
{
    // exists() is false for a link whose target is missing; the second test sends that case to
    // read(), which refuses links, so no file is made.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return read(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QByteArray();
    // Written under a name of its own, then moved to `path` only when no
    // other instance made the file meanwhile (a rename that never replaces).
    const QString temporary = path + QStringLiteral(".%1.new").arg(QRandomGenerator::system()->generate64(), 0, 16);
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QByteArray();
    // The permissions are set before the token is written, so its bytes are never in the file
    // under the default mode.
    file.setPermissions(kGroupReadWrite);
    const QByteArray token = generate();
    const bool written = file.write(token) == token.size() && file.flush();
    file.close();
    // The rename fails when another instance was first; the temporary file is then removed and
    // read() returns that instance's token.
    if (!written || !QFile::rename(temporary, path))
        QFile::remove(temporary);
    return read(path);
}

bool HandOverToken::isToken(const QByteArray &text)
{
    if (text.size() != kTokenBytes * 2)
        return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

QByteArray HandOverToken::generate()
{
    QByteArray bytes(kTokenBytes, Qt::Uninitialized);
    QRandomGenerator *generator = QRandomGenerator::system();
    for (int i = 0; i < kTokenBytes; ++i)
        bytes[i] = char(generator->bounded(256));
    return bytes.toHex();
}

QByteArray HandOverToken::read(const QString &path)
{
    if (QFileInfo(path).isSymLink())
        return QByteArray();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // Trimming lets a token followed by a line feed pass isToken().
    const QByteArray text = file.read(kReadCap).trimmed();
    return isToken(text) ? text : QByteArray();
}
