/*
 * Adds plugin folders to Qt's library paths until the SQLITECIPHER driver is found, trying the
 * program's own folder first.
 */
#include "database/SqlCipherDriverLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>

QString SqlCipherDriverLoader::driverName()
{
    return QStringLiteral("SQLITECIPHER");
}

bool SqlCipherDriverLoader::addPluginFolder(const QString &folder)
{
    // A folder counts only if it holds a "sqldrivers" subfolder, because Qt searches for SQL
    // drivers there.
    if (folder.isEmpty() || !QFileInfo(QDir(folder).filePath(QStringLiteral("sqldrivers"))).isDir())
        return false;
    const QString path = QDir(folder).absolutePath();
    if (QCoreApplication::libraryPaths().contains(path))
        return false;
    QCoreApplication::addLibraryPath(path);
    return true;
}

bool SqlCipherDriverLoader::ensureAvailable()
{
    // applicationDirPath() needs an existing application object, so this step is skipped without
    // one.
    if (QCoreApplication::instance())
        addPluginFolder(QCoreApplication::applicationDirPath());
    if (QSqlDatabase::isDriverAvailable(driverName()))
        return true;
#ifdef CAMVOX_BUILD_PLUGIN_DIR
    if (addPluginFolder(QStringLiteral(CAMVOX_BUILD_PLUGIN_DIR)))
        return QSqlDatabase::isDriverAvailable(driverName());
#endif
    return false;
}
