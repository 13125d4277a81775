/*
 * Creates folders for this user and judges them by owner, type and mode. The verdict comes from
 * passes, which ensure and ensurePath run last, so a folder just made and one found in place meet
 * the same test.
 */
#include "platform/PrivateFolder.h"

#include "platform/PlatformPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

QByteArray native(const QString &path)
{
    // With a trailing slash, lstat would follow a symbolic link instead of reporting it, so the
    // path is cleaned first.
    QString clean = QDir::cleanPath(path);
    return QFile::encodeName(clean);
}

} // namespace

bool PrivateFolder::passes(const QString &path, bool privateMode)
{
    struct stat info {};
    if (::lstat(native(path).constData(), &info) != 0)
        return false;
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    // 077 masks the bits of group and others: 0700 leaves 0 and passes, 0750 leaves 050 and fails.
    return !privateMode || (info.st_mode & 077) == 0;
}

bool PrivateFolder::ensure(const QString &path, bool privateMode)
{
    const QByteArray name = native(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0) {
        if (errno != ENOENT)
            return false;
        // EEXIST means someone else created the entry since the lstat; passes then decides whether
        // it is acceptable.
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return passes(path, privateMode);
}

bool PrivateFolder::ensurePath(const QString &path)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    const QString parent = QFileInfo(clean).path();
    // Recursion builds missing parents from the top down and ends at the root, which is its own
    // parent. Parents that already exist are neither checked nor changed.
    if (parent != clean && !QFileInfo(parent).isDir() && !ensurePath(parent))
        return false;
    if (!ensure(clean, false))
        return false;
    const QByteArray name = native(clean);
    // Through a descriptor of the folder itself, never a link put in its
    // place after the check.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_uid == ::geteuid() && (info.st_mode & 07777) != 0700)
        ::fchmod(fd, 0700);
    ::close(fd);
    // The result of fchmod is not looked at above, because this check reads the mode again and
    // fails if it is still too open.
    return passes(clean, true);
}

bool PrivateFolder::isOwnRegularFile(const QString &path)
{
    struct stat info {};
    if (::lstat(native(path).constData(), &info) != 0)
        return false;
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

bool PrivateFolder::ensureUpdateFolder()
{
    const QString folder = QDir::cleanPath(PlatformPaths::updateFolder());
#ifdef Q_OS_MACOS
    // The temporary folder is the user's own there.
    return ensure(folder, false);
#else
    const QString holder = QFileInfo(folder).path();
    // The holder comes first: once others have no access to it, they cannot replace the folder
    // inside, which therefore needs no private mode itself.
    return ensure(holder, true) && ensure(folder, false);
#endif
}
