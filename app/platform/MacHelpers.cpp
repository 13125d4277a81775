#include "platform/MacHelpers.h"

#include "platform/PlatformPaths.h"

#include <QFileInfo>
#include <QSettings>
#include <QVector>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

QString adminGroupName()
{
#ifdef Q_OS_MACOS
    QString name = QStringLiteral("admin");
#else
    QString name = QStringLiteral("sudo");
#endif
    if (QFileInfo::exists(PlatformPaths::settingsFile())) {
        QSettings settings(PlatformPaths::settingsFile(), QSettings::IniFormat);
        const QString configured = settings.value(QStringLiteral("Permission/AdminGroup")).toString().trimmed();
        if (!configured.isEmpty())
            name = configured;
    }
    return name;
}

} // namespace

QString checkPermissionMac()
{
#ifdef Q_OS_UNIX
    const struct passwd *user = getpwuid(geteuid());
    if (!user || !user->pw_name)
        return QStringLiteral("Failed to get current user");
    const QString groupName = adminGroupName();
    const struct group *admin = getgrnam(groupName.toLocal8Bit().constData());
    if (!admin)
        return QStringLiteral("Failed to get admin group");
#ifdef Q_OS_MACOS
    using GroupId = int;
#else
    using GroupId = gid_t;
#endif
    int count = 64;
    QVector<GroupId> groups(count);
    while (getgrouplist(user->pw_name, GroupId(user->pw_gid), groups.data(), &count) < 0) {
        groups.resize(count + 64);
        count = groups.size();
    }
    bool member = false;
    for (int i = 0; i < count; ++i)
        member = member || gid_t(groups.at(i)) == admin->gr_gid;
    return QStringLiteral("%1 is %2 : %3")
        .arg(QString::fromLocal8Bit(user->pw_name), groupName)
        .arg(member ? 1 : 0);
#else
    return QStringLiteral("Failed to get current user");
#endif
}

void handleDockNumber()
{
}
