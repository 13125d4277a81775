/*
 * Moves settings and the device database between installations through a single package file. An
 * export copies the database, adds the settings as rows and renames the finished file into place.
 * An import runs in two halves joined by a settings file: prepareImport() writes it with the
 * package's path inside, and at the next start applyImportedSettings() must run before
 * adoptImportedDatabase(), which finds the path in the live settings. New files are built under
 * temporary names and renamed at the end, so a failure part-way leaves the earlier file usable.
 */
#include "startup/SettingsPackage.h"

#include "database/DBManager.h"
#include "foundation/ExportIniData.h"
#include "foundation/Util.h"
#include "startup/PackageKeys.h"
#include "startup/VersionCompare.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const QString kGeneral = QStringLiteral("General");
const QString kCertificateEx = QStringLiteral("CertificateEx");
const QString kLegacyCertificate = QStringLiteral("certificate");

// Holds the replacement rename for the whole process; it starts empty, which makes renameOver()
// use posixRename().
SettingsPackage::Renamer &renamerSeam()
{
    static SettingsPackage::Renamer renamer;
    return renamer;
}

void logLine(const char *function, const QString &message, TraceHub::LogLevel level = TraceHub::MAJOR_MSG)
{
    Util::writeLog(QString::fromLatin1(function), message, false, level);
}

// Unlike QFile::rename(), this replaces an existing target on POSIX systems. On failure errno
// holds the reason, so callers that log it must read it before making other calls.
bool posixRename(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    return std::rename(source.constData(), target.constData()) == 0;
}

bool renameOver(const QString &from, const QString &to)
{
    const SettingsPackage::Renamer &seam = renamerSeam();
    return seam ? seam(from, to) : posixRename(from, to);
}

// A package must be an existing regular file of bounded size; checked before
// any database connection opens it (opening a missing path would create it).
bool isReadablePackageFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable() && info.size() > 0
           && info.size() <= SettingsPackage::kMaxPackageBytes;
}

// Copies the file `source` into the open `target` and flushes it; empty on
// success, else what failed.
QString copyInto(const QString &source, QFile &target)
{
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly))
        return from.errorString();
    QByteArray chunk;
    // Reads 65536 bytes at a time. An empty chunk means either the end of the file or a read
    // error, which the check after the loop tells apart.
    while (!(chunk = from.read(1 << 16)).isEmpty()) {
        if (target.write(chunk) != chunk.size())
            return target.errorString();
    }
    if (from.error() != QFileDevice::NoError)
        return from.errorString();
    // Buffered bytes may fail only when they are handed to the system, for example on a full disk,
    // so success is reported after the flush.
    if (!target.flush())
        return target.errorString();
    return QString();
}

// A private copy (mode 0600, removed with `staged`) of the package file:
// every database connection works on the copy, never on the user's file
// (opening a plain database with the configured passphrase encrypts it).
QString stageCopy(const QString &packagePath, QTemporaryFile &staged)
{
    if (!isReadablePackageFile(packagePath))
        return QStringLiteral("package missing, unreadable or too large");
    staged.setAutoRemove(true);
    if (!staged.open())
        return staged.errorString();
    const QString failure = copyInto(packagePath, staged);
    // Closing keeps the file and its name; it is deleted when `staged` is destroyed, so the caller
    // must keep that object alive while the copy is in use.
    staged.close();
    return failure;
}

// Replaces `target` by a fresh copy of `source`, in one rename, with mode
// 0660 (a failed copy leaves an earlier `target` as it was).
QString keepCopy(const QString &source, const QString &target)
{
    // The temporary file lies beside the target, because a rename cannot cross file systems.
    QTemporaryFile copy(target + QStringLiteral(".XXXXXX"));
    if (!copy.open())
        return copy.errorString();
    QString failure = copyInto(source, copy);
    copy.close();
    if (failure.isEmpty()) {
        QFile::setPermissions(copy.fileName(), SettingsPackage::kDatabaseMode);
        // Once renamed, the file is no longer temporary and automatic removal is switched off.
        // After a failure it stays on and clears the copy away.
        if (posixRename(copy.fileName(), target))
            copy.setAutoRemove(false);
        else
            failure = QString::fromLocal8Bit(std::strerror(errno));
    }
    return failure;
}

} // namespace

// The name is exact to the second, so two exports into one folder within the same second get the
// same name and exportTo() refuses the later one.
QString SettingsPackage::fileName(const QString &folder, const QDateTime &when)
{
    return folder + QStringLiteral("/Brena Camvox-") + when.toString(QStringLiteral("yyyyMMdd-hhmmss"))
           + QStringLiteral(".cmvx");
}

// `settings` must have no group open, since allKeys() gives names relative to the current group
// and the split below would take them for top-level keys.
QList<SettingsPackage::Row> SettingsPackage::rowsOf(QSettings &settings)
{
    QList<Row> rows;
    const QStringList keys = settings.allKeys();
    for (const QString &full : keys) {
        Row row;
        // The part before the first slash is the group: "Http/port" becomes group Http, key port,
        // while "lastLaunchDate" has no slash and goes under General.
        const int slash = full.indexOf(QLatin1Char('/'));
        if (slash < 0) {
            row.group = kGeneral;
            row.key = full;
        } else {
            row.group = full.left(slash);
            row.key = full.mid(slash + 1).section(QLatin1Char('/'), 0, 0);
        }
        if (row.key == kLegacyCertificate || !PackageKeys::travels(row.group, row.key))
            continue;
        const QVariant value = settings.value(full);
        // The password is decrypted here because prepareImport() encrypts it again when it writes
        // the imported settings.
        row.value = row.key == kCertificateEx ? Util::brenaDecrypt(value) : value.toString();
        rows.append(row);
    }
    return rows;
}

// The live database is closed during the copy, so its file is not copied under an open connection.
// There is no early return: each step depends on `ok`, and control reaches the reopening at the
// end after a failure too.
bool SettingsPackage::exportTo(DBManager &live, QSettings &settings, const QString &packagePath)
{
    const QString source = live.getDatabaseFileName();
    live.releaseDB();
    // Written under a temporary name (mode 0600: the package holds the
    // device accounts) and given its name only when complete.
    QTemporaryFile written(packagePath + QStringLiteral(".XXXXXX"));
    bool ok = written.open() && copyInto(source, written).isEmpty();
    written.close();
    if (ok) {
        // A separate manager opens the copy, so the export table is added to the package and not
        // to the live database.
        DBManager package;
        ok = package.initDB(written.fileName()) >= 0 && package.createTableExportIni();
        if (ok) {
            const QList<Row> rows = rowsOf(settings);
            for (const Row &row : rows)
                package.addExportIniData(row.group, row.key, row.value);
        }
        package.releaseDB();
    }
    // The existence check is needed because posixRename() would silently replace a file already
    // there. Rights are set before the rename, so the package appears under its final name with
    // its final mode.
    ok = ok && QFile::setPermissions(written.fileName(), kPackageMode) && !QFileInfo::exists(packagePath)
         && posixRename(written.fileName(), packagePath);
    if (ok)
        written.setAutoRemove(false);
    live.initDB(QString());
    return ok;
}

// Works in three passes: read all rows, check the version, then write. The first two can still
// refuse the package, so nothing touches the imported settings file until both have passed.
SettingsPackage::Result SettingsPackage::prepareImport(const QString &packagePath,
                                                       const QString &importedSettingsPath,
                                                       const QString &runningVersion)
{
    QList<ExportIniData> rows;
    bool read = false;
    {
        // `package` is declared inside the scope of `staged` and so is destroyed first; the copy
        // outlives the object that opened it.
        QTemporaryFile staged(importedSettingsPath + QStringLiteral(".XXXXXX.reading"));
        if (stageCopy(packagePath, staged).isEmpty()) {
            DBManager package;
            read = package.initDB(staged.fileName()) >= 0 && package.getExportIniData(rows);
        }
    }
    if (!read) {
        logLine("generateImportedIniFile", QStringLiteral("generateImportedIniFile .. Imported failed .. "
                                                          "getExportIniData failed .. "));
        return NotAPackage;
    }

    bool versioned = false;
    for (const ExportIniData &row : qAsConst(rows)) {
        if (row.groupName != QLatin1String("BigData") || row.keyName != QLatin1String("appVersion"))
            continue;
        versioned = true;
        // A result of 1 is taken to mean that the package's version is newer than the running one;
        // equal and older versions go on.
        if (VersionCompare::compare(runningVersion, row.keyValue) == 1) {
            logLine("generateImportedIniFile",
                    QStringLiteral("generateImportedIniFile .. Imported failed .. Cannot import the data "
                                   "version newer than current one .. return"));
            return NewerVersion;
        }
    }

    // A file left over from an earlier import is emptied first.
    QFile::remove(importedSettingsPath);
    {
        QSettings imported(importedSettingsPath, QSettings::IniFormat);
        imported.clear();
        int left = 0;
        for (const ExportIniData &row : qAsConst(rows)) {
            // The filter is applied again on the way in, because the rows come from outside and
            // may hold keys that rowsOf() would not have written.
            if (!PackageKeys::travels(row.groupName, row.keyName)) {
                ++left;
                continue;
            }
            // General rows are written without a group. QSettings keeps top-level keys in the
            // section [General] itself, and a group opened under that name would be stored as a
            // different one.
            const bool grouped = !row.groupName.isEmpty() && row.groupName != kGeneral;
            if (grouped)
                imported.beginGroup(row.groupName);
            // Both password names end up in the one encrypted key; if a package holds both rows,
            // the later one wins.
            if (row.keyName == kLegacyCertificate || row.keyName == kCertificateEx)
                imported.setValue(kCertificateEx, Util::brenaEncrypt(row.keyValue));
            else
                imported.setValue(row.keyName, row.keyValue);
            if (grouped)
                imported.endGroup();
        }
        // Without a recorded version the start after next would take the
        // settings for those of an unknown old version and remove them with
        // the database; the package counts as written by this version.
        if (!versioned)
            imported.setValue(QStringLiteral("BigData/appVersion"), runningVersion);
        // This key links the two halves of the import: adoptImportedDatabase() finds the package
        // by it at the next start, so the package must still be at this path then.
        imported.setValue(QString::fromLatin1(kImportFileNameKey), packagePath);
        imported.sync();
        if (left > 0)
            logLine("generateImportedIniFile",
                    QStringLiteral("generateImportedIniFile .. %1 rows of keys that stay on this computer left out")
                        .arg(left));
    }
    logLine("generateImportedIniFile", QStringLiteral("generateImportedIniFile .. add data from ExportIni "
                                                      "table to imported ini is done .. "));
    return ImportPrepared;
}

bool SettingsPackage::applyImportedSettings(const QString &importedSettingsPath, const QString &settingsPath)
{
    if (!QFileInfo::exists(importedSettingsPath)) {
        logLine("handleImportedIniFile",
                QStringLiteral("handleImportedIniFile .. imported ini file doesn't exist .. no need to handle"));
        return false;
    }
    // The imported file takes the live file's rights, never more.
    if (QFileInfo::exists(settingsPath))
        QFile::setPermissions(importedSettingsPath, QFile::permissions(settingsPath));
    // The rights were set above, before the rename, so the live name does not carry the wrong ones
    // even briefly.
    if (!renameOver(importedSettingsPath, settingsPath)) {
        logLine("handleImportedIniFile", QStringLiteral("handleImportedIniFile .. ini file imported failed .. %1")
                                             .arg(QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    logLine("handleImportedIniFile", QStringLiteral("handleImportedIniFile .. original ini file replaced by "
                                                    "the imported ini file .. "));
    logLine("handleImportedIniFile", QStringLiteral("handleImportedIniFile .. ini file imported successfully!"));
    return true;
}

// `failure` steers the whole sequence: stage, check, back up, replace. The first step that fails
// fills it, the later ones are skipped, and the current database stays in place.
bool SettingsPackage::adoptImportedDatabase(const QString &settingsPath, const QString &databasePath)
{
    const QString key = QString::fromLatin1(kImportFileNameKey);
    QString packagePath;
    {
        // The inner scope ends the use of the settings file before any database work, with the
        // key's removal already synced to disk.
        QSettings file(settingsPath, QSettings::IniFormat);
        if (!file.contains(key)) {
            logLine("handleImportedDatabase", QStringLiteral("handleImportedDatabase .. imported ini file key "
                                                             "doesn't exist .. no need to handle"));
            return false;
        }
        packagePath = file.value(key).toString();
        // Removed first: a package that cannot be adopted is not tried again.
        file.remove(key);
        file.sync();
    }

    // Created beside the database so that the final rename stays on one file system and replaces
    // it in a single step.
    QTemporaryFile staged(databasePath + QStringLiteral(".XXXXXX.importing"));
    QString failure = stageCopy(packagePath, staged);
    if (failure.isEmpty()) {
        DBManager check;
        const bool opened = check.initDB(staged.fileName()) >= 0 && check.hasGroupTable();
        // Released before the rename whether or not the check passed, so the file is not moved
        // under this connection.
        check.releaseDB();
        if (!opened)
            failure = QStringLiteral("package does not open with the configured passphrase or lacks a group table");
    }
    // The replaced database stays as one copy beside it, so an import can be
    // undone by hand; without that copy nothing is replaced.
    if (failure.isEmpty() && QFileInfo::exists(databasePath))
        failure = keepCopy(databasePath, databasePath + QLatin1String(kBackupSuffix));
    // Reached without a failure only when the backup was made or there was no database to back up.
    if (failure.isEmpty()) {
        QFile::setPermissions(staged.fileName(), kDatabaseMode);
        if (!posixRename(staged.fileName(), databasePath))
            failure = QString::fromLocal8Bit(std::strerror(errno));
        else
            staged.setAutoRemove(false);
    }
    if (!failure.isEmpty()) {
        logLine("handleImportedDatabase",
                QStringLiteral("handleImportedDatabase .. package %1 not adopted, current database kept .. %2")
                    .arg(packagePath, failure),
                TraceHub::ERROR);
        return false;
    }
    logLine("handleImportedDatabase", QStringLiteral("handleImportedDatabase .. original database file replaced "
                                                     "by the cmvx file %1 ..")
                                          .arg(packagePath));
    return true;
}

// The replacement stays in force until another call, and an empty one restores the normal rename.
// It affects applyImportedSettings() alone; exports, backups and database adoption call
// posixRename() directly.
void SettingsPackage::setRenamerForTest(Renamer renamer)
{
    renamerSeam() = std::move(renamer);
}
