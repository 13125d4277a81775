/*
 * Composes the program's file and folder locations as text, without creating or checking them.
 * Product files build on productFolder, which builds on sharedFolder and dataRoot; log, legacy and
 * prelaunch locations start from the user's standard folders instead, so the data root variable
 * does not move them. Results are not cached, so a changed environment variable shows at the next
 * call.
 */
#include "platform/PlatformPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <unistd.h>

namespace {

QString withSlash(QString path)
{
    // Adds a slash only where none is present, so callers can append a name directly. An empty
    // path becomes "/".
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

} // namespace

QString PlatformPaths::dataRoot()
{
#ifdef Q_OS_MACOS
    // Empty rather than "/", because the callers append text that starts with a slash.
    return QString();
#else
    const QByteArray fromEnv = qgetenv(kDataRootVariable);
    // A variable set to nothing counts as unset. Cleaning drops a trailing slash, so "/tmp/t/"
    // leads to "/tmp/t/Users/Shared/" without a doubled one; a relative value stays relative.
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(fromEnv));
    const QStringList data = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    const QString base = data.isEmpty() ? homeFolder() + QStringLiteral("/.local/share") : data.first();
    return QDir::cleanPath(base + QStringLiteral("/Camvox"));
#endif
}

QString PlatformPaths::sharedFolder()
{
    return withSlash(dataRoot() + QStringLiteral("/Users/Shared"));
}

QString PlatformPaths::productFolder()
{
    return sharedFolder() + QStringLiteral("Brena Camvox/");
}

QString PlatformPaths::settingsFile()
{
    return productFolder() + QStringLiteral("settings.ini");
}

QString PlatformPaths::databaseFile()
{
    return productFolder() + QStringLiteral("CamvoxDB.db");
}

QString PlatformPaths::importedSettingsFile()
{
    return productFolder() + QStringLiteral("settings_imported.ini");
}

QString PlatformPaths::legacyUserDataFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data + QStringLiteral("/Brena Camvox/");
}

QString PlatformPaths::dbManagementFolder()
{
    return productFolder() + QStringLiteral("dbManagement/");
}

QString PlatformPaths::certificatePinsFile()
{
    return productFolder() + QStringLiteral("certificatePins.json");
}

QString PlatformPaths::sshKnownHostsFile()
{
    return productFolder() + QStringLiteral("known_hosts");
}

QString PlatformPaths::handOverTokenFile()
{
    return productFolder() + QStringLiteral("handover.token");
}

QString PlatformPaths::applicationsFolder()
{
    return withSlash(dataRoot() + QStringLiteral("/Applications"));
}

QString PlatformPaths::languageFolder()
{
#ifdef Q_OS_MACOS
    return QStringLiteral("/Applications/Brena Camvox.app/Contents/Resources/Language");
#else
    // Qt can give this folder only once the application object exists, so call this after its
    // construction.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Language");
#endif
}

QString PlatformPaths::webPagesFolder()
{
#ifdef Q_OS_MACOS
    return QStringLiteral("/Applications/Brena Camvox.app/Contents/Resources/WebPages");
#else
    return QCoreApplication::applicationDirPath() + QStringLiteral("/WebPages");
#endif
}

QString PlatformPaths::logFolder()
{
    return homeFolder() + QStringLiteral("/Brena/Log/Brena Camvox/");
}

QString PlatformPaths::homeFolder()
{
    const QStringList homes = QStandardPaths::standardLocations(QStandardPaths::HomeLocation);
    return homes.isEmpty() ? QDir::homePath() : homes.first();
}

QString PlatformPaths::prelaunchFile()
{
    const QStringList documents = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation);
    const QString folder = documents.isEmpty() ? homeFolder() + QStringLiteral("/Documents") : documents.first();
    return folder + QStringLiteral("/Brena/Brena Camvox/prelaunch.ini");
}

QString PlatformPaths::analyticsHelperSettingsFile()
{
    // PROGRAMDATA is consulted on every system. Without it, a data root of /tmp/t gives
    // "/tmp/t/Brena Camvox/settings.ini", which lacks "/Users/Shared" and so is a different file
    // from settingsFile().
    const QByteArray programData = qgetenv("PROGRAMDATA");
    const QString base = programData.isEmpty() ? dataRoot() : QString::fromLocal8Bit(programData);
    return base + QStringLiteral("/Brena Camvox/settings.ini");
}

QString PlatformPaths::launchAgentsFolder()
{
    return dataRoot() + QStringLiteral("/Library/LaunchAgents");
}

QString PlatformPaths::updateFolder()
{
#ifdef Q_OS_MACOS
    return withSlash(QDir::tempPath()) + QStringLiteral("SWUpdater/");
#else
    QString runtime = QDir::cleanPath(QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")));
    // Both an empty text and "." are treated as unset, since either would put the folder under the
    // current directory. The user id keeps accounts apart in the shared temporary folder: uid 1000
    // with /tmp gives "/tmp/camvox-runtime-1000/SWUpdater/". PrivateFolder::ensureUpdateFolder
    // takes the direct parent of this path as the private holder, so a further level in between
    // would change what it protects.
    if (runtime.isEmpty() || runtime == QLatin1String("."))
        runtime = withSlash(QDir::tempPath()) + QStringLiteral("camvox-runtime-%1").arg(::getuid());
    return withSlash(runtime) + QStringLiteral("SWUpdater/");
#endif
}
