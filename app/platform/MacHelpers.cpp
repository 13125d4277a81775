// The stand-ins of the macOS helpers for the other systems. macOS builds
// MacHelpersMac.mm in place of this file.
#include "platform/MacHelpers.h"

#include "platform/MacScripts.h"
#include "platform/PlatformPaths.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QVector>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

using MacHelpersSeam::ScriptOutcome;
using MacHelpersSeam::ScriptRunner;

// Blocks the calling thread until the command ends, with no time limit. A shell that cannot start
// counts as Failed; Cancelled can come only from a replacement runner.
ScriptOutcome runWithShell(const QString &command)
{
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    if (!shell.waitForFinished(-1))
        return ScriptOutcome::Failed;
    // The exit code means something only after a normal exit, so both are checked.
    return shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0 ? ScriptOutcome::Success
                                                                             : ScriptOutcome::Failed;
}

// Holds the one replacement runner of the process, empty until setScriptRunner() fills it. No lock
// guards it, so replace it only while no script is running.
ScriptRunner &runner()
{
    static ScriptRunner current;
    return current;
}

// Runs the command and logs as the system's script run would.
bool runAdministratorScript(const char *function, const char *what, const QString &command)
{
    const ScriptOutcome outcome = runner() ? runner()(command) : runWithShell(command);
    if (outcome == ScriptOutcome::Success) {
        qInfo().noquote() << QStringLiteral("%1 .. %2 Success!").arg(QLatin1String(function), QLatin1String(what));
        return true;
    }
    qInfo().noquote() << QStringLiteral("%1 .. %2 Failed!%3")
                             .arg(QLatin1String(function), QLatin1String(what),
                                  outcome == ScriptOutcome::Cancelled ? QStringLiteral("{ cancelled }")
                                                                      : QStringLiteral("{ failed }"));
    return false;
}

// The group is "sudo" unless the settings file exists and names another; a blank entry keeps
// "sudo".
QString adminGroupName()
{
    QString name = QStringLiteral("sudo");
    if (QFileInfo::exists(PlatformPaths::settingsFile())) {
        QSettings settings(PlatformPaths::settingsFile(), QSettings::IniFormat);
        const QString configured = settings.value(QStringLiteral("Permission/AdminGroup")).toString().trimmed();
        if (!configured.isEmpty())
            name = configured;
    }
    return name;
}

} // namespace

void MacHelpersSeam::setScriptRunner(ScriptRunner replacement)
{
    runner() = std::move(replacement);
}

QString getBundleIdentifier()
{
    return QString();
}

// Writes the login item into the user's own folder first, then runs one command, built from the
// staged file and the launch agents folder, to install it. The return value is that command's
// outcome.
bool installDaemon()
{
    const QString staging = PlatformPaths::homeFolder() + QStringLiteral("/Library/LaunchAgents");
    if (!QFileInfo::exists(staging)) {
        QDir().mkpath(staging);
        qInfo().noquote() << QStringLiteral("installDaemon .. create folder LaunchAgents");
    } else {
        qInfo().noquote() << QStringLiteral("installDaemon .. folder LaunchAgents has exists");
    }
    const QString identifier = MacScripts::effectiveIdentifier(getBundleIdentifier());
    const QString staged = staging + QLatin1Char('/') + MacScripts::loginItemFileName(identifier);
    QFile file(staged);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(MacScripts::loginItemPropertyList(identifier, QCoreApplication::applicationFilePath()));
    // Closing writes out buffered data, so the command, a separate process, reads the complete
    // file.
    file.close();
    QDir().mkpath(PlatformPaths::launchAgentsFolder());
    const QString command = MacScripts::installCommand(staged, PlatformPaths::launchAgentsFolder());
    // The log shows the administrator script form, while the plain command is what runs.
    qInfo().noquote() << QStringLiteral("installDaemon .. fullScript: %1").arg(MacScripts::administratorScript(command));
    return runAdministratorScript("installDaemon", "fullAppleScript", command);
}

bool uninstallDaemon()
{
    const QString installed = PlatformPaths::launchAgentsFolder() + QLatin1Char('/')
                              + MacScripts::loginItemFileName(getBundleIdentifier());
    const QString command = MacScripts::uninstallCommand(installed);
    qInfo().noquote() << QStringLiteral("uninstallDaemon .. removeScript: %1")
                             .arg(MacScripts::administratorScript(command));
    return runAdministratorScript("uninstallDaemon", "removeAppleScript", command);
}

bool grantAdminPermissionMac()
{
    return runAdministratorScript("grantAdminPermissionMac", "fullAppleScript",
                                  MacScripts::grantCommand(PlatformPaths::launchAgentsFolder()));
}

// Reports whether the effective user belongs to the administrator group. A failed lookup returns
// its error text instead of the check's text, so callers always get something to show.
QString checkPermissionMac()
{
    const uid_t uid = geteuid();
    // The result points into storage of the C library that another passwd lookup may overwrite. It
    // is read again by getgrouplist() below, so keep such lookups out of the lines between.
    const struct passwd *user = getpwuid(uid);
    if (!user || !user->pw_name) {
        qInfo().noquote() << QStringLiteral("Failed to get current user: { uid %1 }").arg(uid);
        return QStringLiteral("Failed to get current user");
    }
    const QString userName = QString::fromLocal8Bit(user->pw_name);
    const QByteArray groupName = adminGroupName().toLocal8Bit();
    const struct group *admin = getgrnam(groupName.constData());
    if (!admin) {
        qInfo().noquote() << QStringLiteral("Failed to get admin group: { %1 }").arg(QString::fromLocal8Bit(groupName));
        return QStringLiteral("Failed to get admin group");
    }
    const gid_t adminGid = admin->gr_gid;
    // Root counts as a member whatever its groups are.
    bool member = uid == 0;
    int count = 64;
    QVector<gid_t> groups(count);
    // When the array is too small the call fails and stores the needed count. With 100 groups, the
    // first call fails with count 100, the array grows to 164, and the second call succeeds and
    // sets count back to 100. The list comes from the account database, including the primary
    // group, not from the groups this process was started with.
    while (getgrouplist(user->pw_name, user->pw_gid, groups.data(), &count) < 0) {
        groups.resize(count + 64);
        count = groups.size();
    }
    // Only the first `count` entries are filled; the rest are zeros and would match a group whose
    // id is 0.
    for (int i = 0; i < count && !member; ++i)
        member = groups.at(i) == adminGid;
    const QString group = QString::fromLocal8Bit(groupName);
    qInfo().noquote() << QStringLiteral("checkPermissionMac .. %1 is %2: %3").arg(userName, group).arg(member ? 1 : 0);
    return MacScripts::administratorCheckText(userName, group, member);
}

// Does nothing on these systems.
void handleDockNumber()
{
}
