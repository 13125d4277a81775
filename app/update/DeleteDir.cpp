#include "update/DeleteDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool deleteDir(const QString &path, int recreate)
{
    QDir folder(path);
    if (!folder.exists()) {
        if (recreate)
            QDir().mkpath(path);
        return true;
    }
    const QDir::Filters everything = QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    // Subfolders first; a link to a folder is not one of them.
    const QFileInfoList subfolders = folder.entryInfoList(QDir::Dirs | QDir::NoSymLinks | everything);
    for (const QFileInfo &sub : subfolders)
        deleteDir(sub.absoluteFilePath(), 0);
    // Files, and every symbolic link (to a file, a folder or nothing).
    const QFileInfoList entries = folder.entryInfoList(QDir::AllEntries | everything);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            continue;
        if (!QFile::remove(entry.absoluteFilePath()))
            return false;
    }
    if (!QDir().rmdir(folder.absolutePath()))
        return false;
    if (recreate)
        QDir().mkpath(path);
    return true;
}
