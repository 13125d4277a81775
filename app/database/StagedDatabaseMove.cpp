/*
 * Moves a staged database over the live one and then clears the staging folder. run() checks what
 * is there and calls replaceTarget(), which copies into a temporary file, compares sizes and
 * renames. Failures are logged, not returned.
 */
#include "database/StagedDatabaseMove.h"

#include "foundation/Util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

void logFailure(const QString &message)
{
    Util::writeLog(QStringLiteral("moveDatabase"), message, false, TraceHub::ERROR);
}

} // namespace

bool StagedDatabaseMove::run(const QString &folder)
{
    const QString staging = folder + QLatin1String(kStagingFolder);
    QDir stagingDir(staging);
    if (!stagingDir.exists())
        return false;

    const QString source = staging + QLatin1String(kFileName);
    const QString target = folder + QLatin1String(kFileName);
    // A staging folder without a database file is simply removed.
    if (QFileInfo::exists(source)) {
        QString error;
        if (!replaceTarget(source, target, &error)) {
            logFailure(QStringLiteral("moveDatabase .. cannot replace %1 by %2: %3 .. staged copy kept")
                           .arg(target, source, error));
            // Returning before the removal keeps the staged copy for a later call.
            return true;
        }
    }
    if (!stagingDir.removeRecursively())
        logFailure(QStringLiteral("moveDatabase .. cannot remove %1").arg(staging));
    return true;
}

bool StagedDatabaseMove::replaceTarget(const QString &source, const QString &target, QString *error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    const qint64 expected = in.size();

    // Lying beside the target keeps the file on the same file system, which rename() needs.
    // Auto-remove deletes it on every early return below.
    QTemporaryFile staged(target + QStringLiteral(".XXXXXX.moving"));
    staged.setAutoRemove(true);
    if (!staged.open()) {
        *error = staged.errorString();
        return false;
    }
    QByteArray chunk;
    qint64 written = 0;
    // Reads 65536 bytes at a time. An empty chunk means either the end or a read error, so
    // in.error() is checked after the loop.
    while (!(chunk = in.read(1 << 16)).isEmpty()) {
        if (staged.write(chunk) != chunk.size()) {
            *error = staged.errorString();
            return false;
        }
        written += chunk.size();
    }
    if (in.error() != QFileDevice::NoError) {
        *error = in.errorString();
        return false;
    }
    // Buffered bytes must reach the file before its size on disk is compared.
    if (!staged.flush()) {
        *error = staged.errorString();
        return false;
    }
    const qint64 copied = QFileInfo(staged.fileName()).size();
    if (written != expected || copied != expected) {
        *error = QStringLiteral("copy has %1 bytes, source %2").arg(copied).arg(expected);
        return false;
    }
    staged.setPermissions(in.permissions());
    staged.close();

    // rename() replaces the target in one step, so a reader sees either the
    // old file or the whole new one.
    const QByteArray from = QFile::encodeName(staged.fileName());
    const QByteArray to = QFile::encodeName(target);
#ifdef Q_OS_WIN
    // On Windows rename() refuses an existing target.
    QFile::remove(target);
#endif
    if (std::rename(from.constData(), to.constData()) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    staged.setAutoRemove(false);
    return true;
}
