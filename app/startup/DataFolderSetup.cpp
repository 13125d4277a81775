/*
 * Prepares the product folder before its data is used. Databases are moved first, then the version
 * stored in the settings decides whether the existing data stays as it is. If it does not stay,
 * the settings file is deleted and the database renamed to a backup; after that, or when the
 * folder is new, files are copied from the legacy folder.
 */
#include "startup/DataFolderSetup.h"

#include "database/DBManager.h"
#include "foundation/Util.h"
#include "platform/PlatformPaths.h"
#include "startup/VersionCompare.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

void DataFolderSetup::confirmUserDataLocation()
{
    {
        DBManager legacy;
        legacy.moveDatabase(PlatformPaths::legacyUserDataFolder());
    }
    {
        DBManager shared;
        shared.moveDatabase(PlatformPaths::productFolder());
    }

    const QString folder = PlatformPaths::productFolder();
    if (QDir(folder).exists()) {
        if (QFileInfo::exists(PlatformPaths::settingsFile())) {
            QString stored;
            {
                // The inner scope ends the QSettings object before removeUserData may delete its
                // file.
                QSettings settings(PlatformPaths::settingsFile(), QSettings::IniFormat);
                stored = settings.value(QStringLiteral("BigData/appVersion"), QString::fromLatin1(kNoVersion))
                             .toString();
            }
            if (VersionCompare::compare(QString::fromLatin1(kOldestKeptVersion), stored) != -1)
                return;
        }
        // Also reached when the folder exists without a settings file, so a database found there
        // is set aside too.
        removeUserData();
    } else {
        // One level on macOS, where the shared folder always exists; the
        // data root elsewhere may still lack it.
        QDir().mkpath(folder);
    }
    copyLegacyFiles();
}

void DataFolderSetup::removeUserData()
{
    const QString settingsFile = PlatformPaths::settingsFile();
    if (QFileInfo::exists(settingsFile))
        QFile::remove(settingsFile);
    backupDatabase();
}

QString DataFolderSetup::backupPath()
{
    const QString base = PlatformPaths::databaseFile() + QStringLiteral(".bak-")
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    // A name already taken gets -2, then -3 and so on. The isSymLink test catches a broken link,
    // for which exists() returns false.
    QString path = base;
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = base + QStringLiteral("-%1").arg(n);
    return path;
}

QString DataFolderSetup::backupDatabase()
{
    const QString file = PlatformPaths::databaseFile();
    if (!QFileInfo::exists(file))
        return QString();
    const QString backup = backupPath();
    // QFile::rename does not overwrite. On failure the database stays in place; the empty result
    // then looks the same as having no database, and only the log tells them apart.
    if (!QFile::rename(file, backup)) {
        Util::writeLog(QStringLiteral("backupDatabase"),
                       QStringLiteral("backupDatabase .. cannot set the database aside, file=%1").arg(file), false,
                       TraceHub::ERROR);
        return QString();
    }
    Util::writeLog(QStringLiteral("backupDatabase"),
                   QStringLiteral("backupDatabase .. database set aside as %1").arg(backup), false,
                   TraceHub::MAJOR_WARNING);
    return backup;
}

void DataFolderSetup::copyLegacyFiles()
{
    const QDir legacy(PlatformPaths::legacyUserDataFolder());
    if (!legacy.exists())
        return;
    const QStringList files = legacy.entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort);
    // QFile::copy does not replace an existing file, so what is already in the product folder
    // wins. The name is appended directly, so productFolder() has to end with a separator.
    // Subfolders are not copied.
    for (const QString &name : files)
        QFile::copy(legacy.filePath(name), PlatformPaths::productFolder() + name);
}
