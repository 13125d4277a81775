/*
 * Derives the single-instance server's name from the user's cache folder and readies that place,
 * so prepare() has to come before the server listens on serverName().
 */
#include "platform/SingleInstancePlace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QStandardPaths>

QString SingleInstancePlace::cacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

QString SingleInstancePlace::serverName()
{
    return cacheFolder() + QLatin1Char('/') + QLatin1String(kServerId);
}

bool SingleInstancePlace::prepare()
{
    const QString folder = cacheFolder();
    if (!QFileInfo(folder).isDir()) {
        if (!QDir().mkpath(folder))
            return false;
        // Only a folder made here gets these permissions; one that already exists keeps its own.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    }
    // On Unix a leftover socket file would make the next listen() fail with the address in use.
    QLocalServer::removeServer(serverName());
    return true;
}
