/*
 * Points the process's home, data root and XDG folders at a fresh temporary directory through
 * environment variables, and can choose the offscreen platform. The returned object owns the
 * directory and deletes it when destroyed, while the variables go on naming it, so the caller
 * keeps it for the whole run.
 */
#include "RigProcess.h"

#include "platform/PlatformPaths.h"

#include <QDir>
#include <QFile>

std::unique_ptr<QTemporaryDir> RigProcess::isolate(const QString &name)
{
    // With a root already given, HOME and the XDG variables stay untouched as well.
    if (!qEnvironmentVariableIsEmpty(PlatformPaths::kDataRootVariable))
        return nullptr;
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QLatin1Char('/') + name + QStringLiteral(".XXXXXX"));
    if (!folder->isValid())
        return nullptr;
    const QString home = folder->filePath(QStringLiteral("home"));
    const QString root = folder->filePath(QStringLiteral("root"));
    QDir().mkpath(home);
    QDir().mkpath(root);
    qputenv("HOME", QFile::encodeName(home));
    qputenv(PlatformPaths::kDataRootVariable, QFile::encodeName(root));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home + QStringLiteral("/.cache")));
    return folder;
}

void RigProcess::offscreenUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
