/*
 * Resolves the shared group once, then walks the data folder and gives the folder and its plain
 * files the fixed modes and that group. apply() turns the group name into an id, and applyTo()
 * passes that id down unchanged through its recursion. setMode() does the actual change on Unix;
 * on other platforms the walk only writes log lines. The caller hands in the result of
 * configuredGroup() itself, since apply() does not read the settings.
 */
#include "startup/FilePermissions.h"

#include "foundation/Util.h"
#include "platform/PlatformPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
// An unknown group name gives gid_t(-1), which setMode() takes as "keep the present group"; the
// modes are still set.
gid_t groupId(const QString &name)
{
    QString wanted = name;
#ifdef Q_OS_MACOS
    if (wanted.isEmpty())
        wanted = QStringLiteral("staff");
#endif
    if (wanted.isEmpty())
        return getgid();
    const struct group *entry = getgrnam(wanted.toLocal8Bit().constData());
    return entry ? entry->gr_gid : gid_t(-1);
}

// Changes the entry through a descriptor opened without following a link;
// a link, or an entry of the wrong kind, is left as it is.
void setMode(const QString &path, bool folder, gid_t gid)
{
    // O_NONBLOCK keeps the open from hanging on an entry such as a FIFO with no writer.
    const int flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | (folder ? O_DIRECTORY : 0);
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0)
        return;
    struct stat st;
    if (::fstat(fd, &st) == 0 && (folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode))) {
        // The group changes before the mode, because a change of group may clear the set-group-ID
        // bit that kFolderMode needs.
        if (gid != gid_t(-1) && st.st_gid != gid)
            (void)::fchown(fd, uid_t(-1), gid);
        (void)::fchmod(fd, folder ? FilePermissions::kFolderMode : FilePermissions::kFileMode);
    }
    ::close(fd);
}
#endif

void applyTo(const QString &folder, bool recurseIntoFolders, unsigned gid)
{
    const QString path = QFileInfo(folder).absoluteFilePath();
#ifdef Q_OS_UNIX
    setMode(path, true, gid_t(gid));
#endif
    Util::writeLog(QStringLiteral("modifyFilePermission"),
                   QStringLiteral("modifyFilePermission .. folder=%1").arg(path));
    QDir::Filters filters = QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden;
    if (recurseIntoFolders)
        filters |= QDir::Dirs;
    const QFileInfoList entries = QDir(path).entryInfoList(filters, QDir::Name | QDir::DirsFirst);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink())
            continue;
        // Folders are listed only when recursion was asked for, so passing true below keeps the
        // caller's choice.
        if (entry.isDir()) {
            applyTo(entry.absoluteFilePath(), true, gid);
            continue;
        }
#ifdef Q_OS_UNIX
        setMode(entry.absoluteFilePath(), false, gid_t(gid));
#endif
        Util::writeLog(QStringLiteral("modifyFilePermission"),
                       QStringLiteral("modifyFilePermission .. file=%1").arg(entry.absoluteFilePath()));
    }
}

} // namespace

QString FilePermissions::configuredGroup()
{
    if (!QFileInfo::exists(PlatformPaths::settingsFile()))
        return QString();
    QSettings settings(PlatformPaths::settingsFile(), QSettings::IniFormat);
    return settings.value(QStringLiteral("Permission/SharedGroup")).toString().trimmed();
}

void FilePermissions::apply(const QString &folder, bool recurseIntoFolders, const QString &sharedGroup)
{
#ifdef Q_OS_UNIX
    const unsigned gid = unsigned(groupId(sharedGroup));
#else
    Q_UNUSED(sharedGroup)
    const unsigned gid = unsigned(-1);
#endif
    applyTo(folder, recurseIntoFolders, gid);
}
