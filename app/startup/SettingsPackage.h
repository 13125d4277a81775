#pragma once

#include <QDateTime>
#include <QFileDevice>
#include <QList>
#include <QString>

#include <functional>

class DBManager;
class QSettings;

// The settings package: one file (".cmvx") that carries the device database
// and every key of settings.ini from one installation to another.
//
// A package is a byte copy of the device database (same encryption and
// passphrase) plus the table exportIni, one row per settings key: group
// ("General" for a top-level key), key and value as text. Only the user's
// options travel (PackageKeys), never this computer's own keys (configured
// secrets, addresses), in either direction. The remote-control password
// (CertificateEx) travels as plain text inside the encrypted file; the legacy
// key "certificate" is left out. A package is written with mode 0600.
//
// Import has two stages. prepareImport() reads a private copy of a package
// (the user's file is never opened by the database layer) and writes its
// keys into the imported settings file (with ImportFileName naming the
// package); at the next start, before the database is opened,
// applyImportedSettings() renames that file over settings.ini and
// adoptImportedDatabase() puts the package's database in place, keeping the
// database it replaces as "CamvoxDB.db.bak" (one copy, replaced at the next
// adoption) so an import can be undone by hand.
//
// Stateless apart from the test seam; GUI thread (it opens database
// connections of its own).
class SettingsPackage
{
public:
    // Result types of the transfer dialog.
    enum Result { NotAPackage = 0, NewerVersion = 1, ImportPrepared = 2, ExportFailed = 3, Exported = 4 };

    // A package larger than this is not read (outside input).
    static constexpr qint64 kMaxPackageBytes = qint64(256) * 1024 * 1024;
    static constexpr const char *kImportFileNameKey = "ImportFileName";
    // Appended to the database's name for the copy an adoption keeps.
    static constexpr const char *kBackupSuffix = ".bak";
    static constexpr QFileDevice::Permissions kPackageMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    static constexpr QFileDevice::Permissions kDatabaseMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                              | QFileDevice::ReadGroup | QFileDevice::WriteGroup;

    struct Row
    {
        QString group;
        QString key;
        QString value;
    };

    // folder + "/Brena Camvox-yyyyMMdd-hhmmss.cmvx".
    static QString fileName(const QString &folder, const QDateTime &when);
    // The rows for every key of `settings`, in the order allKeys() gives.
    static QList<Row> rowsOf(QSettings &settings);

    // Copies the live database (released for the copy and opened again
    // before returning, whatever the outcome) to `packagePath` and adds the
    // travelling rows of `settings`. False when the copy or the table
    // creation failed, or `packagePath` is taken (nothing is left behind).
    static bool exportTo(DBManager &live, QSettings &settings, const QString &packagePath);

    // First import stage: NotAPackage, NewerVersion (nothing written in
    // either case) or ImportPrepared (imported settings file written).
    // `runningVersion` is the version of this program.
    static Result prepareImport(const QString &packagePath, const QString &importedSettingsPath,
                                const QString &runningVersion);

    // Next start, first step: renames the imported settings file over the
    // live one in one step, keeping the live file's permissions. No imported
    // file: false, nothing changes. A failed rename leaves both files as
    // they were (the next start tries again).
    static bool applyImportedSettings(const QString &importedSettingsPath, const QString &settingsPath);

    // Next start, second step: when `settingsPath` names a package under
    // ImportFileName, the package is copied beside `databasePath`, must open
    // with the configured passphrase and hold every table a group is read
    // from (DBManager::hasGroupTable); the current database is then kept as
    // `databasePath` + ".bak" and only then replaced (mode 0660). The key is
    // removed in every case. True when the package's database is in place.
    static bool adoptImportedDatabase(const QString &settingsPath, const QString &databasePath);

    // Test seam: the rename of applyImportedSettings (null: POSIX rename).
    using Renamer = std::function<bool(const QString &from, const QString &to)>;
    static void setRenamerForTest(Renamer renamer);
};
