/*
 * Checks an update archive against its description file and, only after that succeeds, has
 * UpdateCommands unpack it and run its script. The version text read from the description is both
 * compared with the running version and put into the signed message, so one text has to satisfy
 * both checks.
 */
#include "update/UpdateInstaller.h"

#include "platform/PrivateFolder.h"
#include "update/UpdateCommands.h"
#include "update/UpdateDescription.h"
#include "update/UpdateSignature.h"

#include <QDir>

bool UpdateInstaller::verify(const QString &folder, const QString &runningVersion)
{
    const QString archive = folder + QLatin1String(kArchiveName);
    const QString description = folder + QLatin1String(kDescriptionName);
    if (!PrivateFolder::isOwnRegularFile(archive) || !PrivateFolder::isOwnRegularFile(description))
        return false;
    const QString version = UpdateDescription::value(description, QStringLiteral("MacVersion"));
    if (!UpdateDescription::isNewer(runningVersion, version))
        return false;
    const QString entry = UpdateDescription::value(description, QLatin1String(UpdateSignature::kEntryKey));
    if (entry == QLatin1String("EOF"))
        return false;
    // Malformed base64 decodes to an empty array, which UpdateSignature::verify rejects by its
    // length.
    const QByteArray signature = QByteArray::fromBase64(entry.trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray digest = UpdateSignature::fileSha256(archive);
    if (digest.size() != 32)
        return false;
    return UpdateSignature::verify(UpdateSignature::verifyingKey(), UpdateSignature::message(version, digest),
                                   signature);
}

bool UpdateInstaller::install(const QString &folder, const QString &runningVersion)
{
    // The programs get the path without its trailing slash, but verify needs the original, because
    // it appends the file names directly.
    const QString working = QDir::cleanPath(folder);
    if (!PrivateFolder::ensureUpdateFolder() || !PrivateFolder::passes(working, false)
        || !verify(folder, runningVersion))
        return false;
    // -o overwrites files left by an earlier unpacking without a prompt, which would otherwise
    // hold up the waiting thread.
    UpdateCommands::run(QStringLiteral("unzip"), {QStringLiteral("-o"), QLatin1String(kArchiveName)}, working);
    UpdateCommands::run(QStringLiteral("sh"), {QStringLiteral("./install.sh")}, working);
    return true;
}
