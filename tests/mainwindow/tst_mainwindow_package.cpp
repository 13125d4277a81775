// The settings package through the window, offscreen, over a temporary root
// and a real encrypted database: export, the first import stage with its
// refusals, the recorded self-restart, and the next starts that put the
// imported settings and database in place (or keep the current ones); what
// travels in a package and what stays, the copy an adoption keeps, and the
// modes of the files written.
#include "MicLogCapture.h"
#include "SqlCipherShell.h"
#include "TestEnvironment.h"
#include "WindowStartRig.h"
#include "database/DBManager.h"
#include "database/SqlCipherDriverLoader.h"
#include "foundation/ConfiguredSecrets.h"
#include "foundation/Util.h"
#include "mainwindow/MainWindow.h"
#include "platform/PlatformPaths.h"
#include "settings/ImportConfirmDialog.h"
#include "settings/PathPicker.h"
#include "settings/SettingDialog.h"
#include "settings/TransferDataDialog.h"
#include "startup/SettingsPackage.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Each test plays both halves of a transfer by hand: a window exports or imports, goes out of
// scope, and a new window on the same root acts as the next start. Restarts are only counted, so
// the tests decide when the next start happens. Packages lie in a directory apart from the root,
// which lets a test wipe the root between export and import and know that whatever appears later
// came from the package. Outcomes are read from the transfer dialog's type, from the settings
// files, from the captured log and, for databases, through a separate shell that does not depend
// on the window's connection.
const QString kRunningVersion = QString::fromLatin1(WindowStartRig::kRunning);

// A file that is missing or cannot be opened gives an empty array, the same as an empty file. Two
// missing files therefore compare equal, so a test that cares about existence has to check it
// separately, as importRefusals does.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keeps the order in which the window holds its groups, so comparisons with an expected list check
// the order as well as the names.
QStringList groupNames(MainWindow &window)
{
    QStringList names;
    for (const PTZDevice &g : window.groups())
        names << g.deviceName;
    return names;
}

// Each row comes back as one line joined with bars, such as General|CloseButtonBehavior|1. The
// outcome of the shell run is not passed on, so a check that a row is absent means something only
// beside a check that another row is present.
QStringList exportRows(const QString &package)
{
    const SqlCipherShell::Result r = SqlCipherShell::run(
        package, ConfiguredSecrets::databasePassphrase(),
        QStringLiteral("SELECT groupName, keyName, keyValue FROM exportIni ORDER BY eid;"));
    return r.lines;
}

// Gives -1 when the shell printed nothing, which keeps a query without an answer apart from a
// table that is really absent (0).
int liveTableCount(const QString &table)
{
    const SqlCipherShell::Result r = SqlCipherShell::run(
        PlatformPaths::databaseFile(), ConfiguredSecrets::databasePassphrase(),
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='%1';").arg(table));
    return r.lines.isEmpty() ? -1 : r.lines.last().toInt();
}

// Sorted by name, unlike groupNames, so expected lists must be alphabetical. It reads any database
// file with the configured passphrase, which lets the tests look into the kept copy as well as the
// live database.
QStringList groupNamesIn(const QString &database)
{
    const SqlCipherShell::Result r = SqlCipherShell::run(
        database, ConfiguredSecrets::databasePassphrase(),
        QStringLiteral("SELECT deviceName FROM DeviceV2 ORDER BY deviceName;"));
    return r.lines;
}

// Qt also reports what the current user may do, in separate ReadUser, WriteUser and ExeUser bits.
// Masking down to owner, group and other leaves the plain file mode, so the result can be compared
// with the constants below.
int modeOf(const QString &path)
{
    return int(QFileInfo(path).permissions()
               & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                  | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                  | QFileDevice::WriteOther | QFileDevice::ExeOther));
}

// These constants carry no user bits, so they match only values that went through modeOf, not raw
// QFileInfo permissions.
const int kMode0600 = int(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
const int kMode0660 = int(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                          | QFileDevice::WriteGroup);

// A package written directly: an encrypted database holding only exportIni.
bool writePackage(const QString &path, const QList<SettingsPackage::Row> &rows)
{
    // Only a negative result from initDB counts as failure. The manager is local, so it is
    // destroyed before the caller hands the file to an import.
    DBManager manager;
    if (manager.initDB(path) < 0 || !manager.createTableExportIni())
        return false;
    for (const SettingsPackage::Row &row : rows)
        manager.addExportIniData(row.group, row.key, row.value);
    return true;
}

} // namespace

// One object serves all the tests: init() and cleanup() renew the rig around each data row, while
// the members below live on for the whole run. Files left in `outside` are therefore still there
// for later tests, which is why fixed package names are removed before use.
class MainWindowPackageTest : public WindowStartRig
{
    Q_OBJECT

private slots:
    // A failed check here makes Qt Test skip all the test functions, so nothing runs against real
    // user folders or without the encryption driver and shell. The log capture is touched last so
    // that it exists before the first window is built.
    void initTestCase()
    {
        QVERIFY(TestEnvironment::isIsolated());
        QVERIFY(SqlCipherDriverLoader::ensureAvailable());
        QVERIFY(SqlCipherShell::isAvailable());
        MicLogCapture::instance();
    }
    // Runs before every data row, not just once per test function, so each row begins with a
    // restart count of zero.
    void init()
    {
        QVERIFY(setUpRig());
        QVERIFY(outside.isValid());
        restarts = 0;
    }
    // Also runs after a test that returned early from a failed check. The choosers and the renamer
    // are static hooks, so one left in place would answer for the next test.
    void cleanup()
    {
        PathPicker::setFolderAskForTest(nullptr);
        PathPicker::setFileAskForTest(nullptr);
        SettingsPackage::setRenamerForTest(nullptr);
        tearDownRig();
    }

    void exportEnabledWithGroups();
    // Qt Test pairs this with roundTrip through the _data suffix and calls the test once for each
    // row; the other _data slots work the same way.
    void roundTrip_data();
    void roundTrip();
    void importRefusals_data();
    void importRefusals();
    void olderPackageWithLegacyPassword();
    void cancelledChoicesWriteNothing();
    void packageGoneBeforeRestart();
    void failedSettingsRenameWaits();
    void failedExportCopy();
    void packageWithoutAGroupTableIsNotAdopted_data();
    void packageWithoutAGroupTableIsNotAdopted();
    void adoptionKeepsTheReplacedDatabase();
    void ownKeysAreNotExported();
    void ownKeysInAPackageStayOut();
    void plainPackageFileIsNotChanged();

private:
    // The System page's Export button pressed, the folder chooser answering
    // `folder`; the package written there (empty when none).
    QString pressExport(MainWindow &window, const QString &folder);
    // Import, Continue in the warning, `package` chosen, and the result's
    // button pressed; the result type shown.
    int pressImport(MainWindow &window, const QString &package);
    // From a window over three groups and three chosen keys: the package.
    QString exportThreeGroups(bool withVersion);
    // A window over a fresh root (one old-only key) that imports `package`
    // and is closed again; the transfer dialog's type.
    int importIntoFreshRoot(const QString &package, bool closeResult = true);
    std::unique_ptr<MainWindow> start();

    // A directory of its own, so wiping the shared folder between export and import leaves the
    // packages alone. It is deleted with the test object.
    QTemporaryDir outside;
    // Raised by the second restart action that start() installs. Tests read it to tell an import
    // that asked for a restart from one that was refused.
    int restarts = 0;
};

std::unique_ptr<MainWindow> MainWindowPackageTest::start()
{
    // The actions are replaced before the window is handed out, so an import in a test ends in a
    // count. The test then destroys this window and calls start() again to play the restarted
    // program.
    auto window = build();
    window->setRestartActions([]() {}, [this]() { ++restarts; });
    return window;
}

QString MainWindowPackageTest::exportThreeGroups(bool withVersion)
{
    // Anything other than three stored groups ends the helper with an empty string, which is also
    // its answer to every later failure; callers must check for it.
    if (seed({group(QStringLiteral("Alpha"), QStringLiteral("127.0.0.21")),
              group(QStringLiteral("Beta"), QStringLiteral("127.0.0.22")),
              group(QStringLiteral("Gamma"), QStringLiteral("127.0.0.23"))})
            .size()
        != 3)
        return QString();
    writeSetting(QStringLiteral("CloseButtonBehavior"), QStringLiteral("1"));
    writeSetting(QStringLiteral("Update/UpdateRemindVersion"), QStringLiteral("1.2.3.4"));
    // The space and the quote have to survive the SQL of the package and the settings file format
    // on the way back. The value is stored encrypted here, and roundTrip expects it readable
    // inside the package.
    writeSetting(QStringLiteral("Http/CertificateEx"), Util::brenaEncrypt(QStringLiteral("pa ss'word")));
    // An ungrouped key that must stay behind: roundTrip finds it neither in the package rows nor
    // in the settings after the import.
    writeSetting(QStringLiteral("certificate"), QStringLiteral("legacy"));
    const QString folder = outside.path() + QStringLiteral("/export");
    QDir().mkpath(folder);
    auto window = start();
    // This has to wait until the window runs, because a start records the running version. It goes
    // through the window's own settings object so that the export sees the key gone.
    if (!withVersion)
        window->windowSettings()->remove(QStringLiteral("BigData/appVersion"));
    // The folder is captured by value because the hook stays installed after this function
    // returns.
    PathPicker::setFolderAskForTest([folder](QWidget *, const QString &, const QString &) { return folder; });
    window->exportSettingData();
    if (window->transferResultDialog()->getDialogType() != SettingsPackage::Exported
        || !window->transferResultDialog()->isVisible())
        return QString();
    window->transferResultDialog()->close();
    // Exactly one package must be there. None, or a second one left from an earlier export, gives
    // the empty string.
    const QStringList found = QDir(folder).entryList({QStringLiteral("*.cmvx")}, QDir::Files);
    if (found.size() != 1)
        return QString();
    // Moved out of the folder so the next export finds it empty.
    const QString package = outside.path() + QLatin1Char('/') + found.first();
    QFile::rename(folder + QLatin1Char('/') + found.first(), package);
    return package;
}

int MainWindowPackageTest::importIntoFreshRoot(const QString &package, bool closeResult)
{
    // Wiping comes before seeding. It removes the settings and database that the export used, so
    // Alpha, Beta, Gamma or the exported keys can return only through the package.
    QDir(PlatformPaths::sharedFolder()).removeRecursively();
    // One group and one key serve as markers: after the next start they tell whether the old
    // set-up was kept or replaced.
    seed({group(QStringLiteral("Old"), QStringLiteral("127.0.0.31"))});
    writeSetting(QStringLiteral("OnlyOld/Key"), QStringLiteral("x"));
    auto window = start();
    PathPicker::setFileAskForTest(
        [package](QWidget *, const QString &, const QString &, const QString &) { return package; });
    // Calls the first stage directly, without the settings dialog and its warning; pressImport
    // takes the route through the buttons.
    window->generateImportedIniFile();
    // Read while the result is still showing, before the close below. The window is destroyed on
    // return, so the caller's next start() meets only what was left on disk.
    const int type = window->transferResultDialog()->getDialogType();
    if (closeResult)
        window->transferResultDialog()->close();
    return type;
}

void MainWindowPackageTest::exportEnabledWithGroups()
{
    {
        // Nothing is seeded yet, so Export has to be off. The block destroys this window before
        // the shared folder is removed beneath it.
        auto window = start();
        QVERIFY(!window->settingsDialog()->isExportButtonEnabled());
    }
    QDir(PlatformPaths::sharedFolder()).removeRecursively();
    seed({group(QStringLiteral("Alpha"), QStringLiteral("127.0.0.21"))});
    auto window = start();
    QVERIFY(window->settingsDialog()->isExportButtonEnabled());
}

void MainWindowPackageTest::roundTrip_data()
{
    // Both rows must import: a package that does not name its version is accepted, not refused.
    QTest::addColumn<bool>("withVersion");
    QTest::newRow("package with its version") << true;
    QTest::newRow("package without BigData/appVersion") << false;
}

void MainWindowPackageTest::roundTrip()
{
    QFETCH(bool, withVersion);
    const QString package = exportThreeGroups(withVersion);
    QVERIFY(!package.isEmpty());
    // The helper moved the file but kept its name, so the name given by the export can still be
    // checked here.
    QVERIFY(QRegularExpression(QStringLiteral("^Brena Camvox-\\d{8}-\\d{6}\\.cmvx$"))
                .match(QFileInfo(package).fileName())
                .hasMatch());

    const QStringList rows = exportRows(package);
    // An ungrouped key travels under the group General, following the QSettings convention, and
    // returns as an ungrouped key on import.
    QVERIFY2(rows.contains(QStringLiteral("General|CloseButtonBehavior|1")), qPrintable(rows.join('\n')));
    QVERIFY(rows.contains(QStringLiteral("Update|UpdateRemindVersion|1.2.3.4")));
    QVERIFY(rows.contains(QStringLiteral("Http|CertificateEx|pa ss'word")));
    // The filter matches substrings; with a bar on both sides it hits only a key named exactly
    // certificate, not CertificateEx.
    QCOMPARE(rows.filter(QStringLiteral("|certificate|")).size(), 0);
    QCOMPARE(rows.filter(QStringLiteral("BigData|appVersion|")).size(), withVersion ? 1 : 0);

    // The first stage only prepares. It leaves the imported settings in a file beside the live
    // ones and asks for one restart; nothing is swapped until a window is built again.
    QCOMPARE(importIntoFreshRoot(package), int(SettingsPackage::ImportPrepared));
    QCOMPARE(restarts, 1);
    QVERIFY(QFileInfo::exists(PlatformPaths::importedSettingsFile()));

    // The next start.
    {
        // This start performs the second stage. The block ends the window before the settings and
        // the database are read from outside.
        auto window = start();
        QCOMPARE(groupNames(*window), QStringList({"Alpha", "Beta", "Gamma"}));
    }
    QCOMPARE(setting(QStringLiteral("CloseButtonBehavior")).toString(), QStringLiteral("1"));
    QCOMPARE(setting(QStringLiteral("Update/UpdateRemindVersion")).toString(), QStringLiteral("1.2.3.4"));
    // Readable in the package, the password is encrypted again in the settings; decrypting it must
    // give the same text.
    QCOMPARE(Util::brenaDecrypt(setting(QStringLiteral("Http/CertificateEx"))), QStringLiteral("pa ss'word"));
    // The old key is gone, so the imported settings replace the live ones and are not merged into
    // them.
    QVERIFY(!setting(QStringLiteral("OnlyOld/Key")).isValid());
    QVERIFY(!setting(QStringLiteral("certificate")).isValid());
    // Holds for both rows: even a package without a version leaves the running version recorded
    // after the start.
    QCOMPARE(setting(QStringLiteral("BigData/appVersion")).toString(), kRunningVersion);
    // This key only carries the package path from the first stage to the next start and must not
    // outlive it.
    QVERIFY(!setting(QStringLiteral("ImportFileName")).isValid());
    QVERIFY(!QFileInfo::exists(PlatformPaths::importedSettingsFile()));
    // The adopted database loses the table that carried the settings. The DeviceV2 count of 1
    // below shows that the shell can read the file, so the 0 is a real answer.
    QCOMPARE(liveTableCount(QStringLiteral("exportIni")), 0);
    QCOMPARE(liveTableCount(QStringLiteral("DeviceV2")), 1);

    // And the start after that.
    auto again = start();
    QCOMPARE(groupNames(*again), QStringList({"Alpha", "Beta", "Gamma"}));
    QCOMPARE(setting(QStringLiteral("CloseButtonBehavior")).toString(), QStringLiteral("1"));
}

void MainWindowPackageTest::importRefusals_data()
{
    // The kind picks how the file is built and becomes part of its name; the type is the expected
    // dialog type, held as int because getDialogType is compared as one.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("type");
    QTest::newRow("newer version") << "newer" << int(SettingsPackage::NewerVersion);
    QTest::newRow("not a package") << "text" << int(SettingsPackage::NotAPackage);
    QTest::newRow("database of another passphrase") << "passphrase" << int(SettingsPackage::NotAPackage);
    QTest::newRow("database without exportIni") << "plain" << int(SettingsPackage::NotAPackage);
    // No branch of the test writes a file for this kind, so the chosen path does not exist.
    QTest::newRow("missing file") << "missing" << int(SettingsPackage::NotAPackage);
}

void MainWindowPackageTest::importRefusals()
{
    QFETCH(QString, kind);
    QFETCH(int, type);
    const QString package = outside.path() + QStringLiteral("/refused-") + kind + QStringLiteral(".cmvx");
    QFile::remove(package);
    if (kind == QLatin1String("newer")) {
        // The version must stay above the rig's running version, or this row would no longer be
        // refused as newer.
        QVERIFY(writePackage(package, {{"BigData", "appVersion", "1.3.1077.0"}, {"General", "A", "1"}}));
    } else if (kind == QLatin1String("text")) {
        QFile file(package);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a database at all\n");
    } else if (kind == QLatin1String("passphrase")) {
        // The table and its row are well formed, so the passphrase is the only thing wrong with
        // this package.
        const SqlCipherShell::Result r = SqlCipherShell::run(
            package, QStringLiteral("another passphrase"),
            QStringLiteral("CREATE TABLE exportIni ( eid INTEGER PRIMARY KEY AUTOINCREMENT, groupName TEXT, "
                           "keyName TEXT, keyValue TEXT); INSERT INTO exportIni (groupName, keyName, keyValue) "
                           "VALUES ('General', 'A', '1');"));
        QVERIFY(r.ran && r.exitCode == 0);
    } else if (kind == QLatin1String("plain")) {
        // A database that opens with the right passphrase but never gets its exportIni table. The
        // manager ends with this branch, before the bytes are recorded.
        DBManager manager;
        QVERIFY(manager.initDB(package) >= 0);
    }
    const QByteArray packageBefore = bytesOf(package);

    QDir(PlatformPaths::sharedFolder()).removeRecursively();
    seed({group(QStringLiteral("Old"), QStringLiteral("127.0.0.31"))});
    writeSetting(QStringLiteral("OnlyOld/Key"), QStringLiteral("x"));
    auto window = start();
    // Flushes pending settings first; otherwise a delayed write could change the file after the
    // snapshot and look like an effect of the import.
    window->windowSettings()->sync();
    const QByteArray settingsBefore = bytesOf(PlatformPaths::settingsFile());
    PathPicker::setFileAskForTest(
        [package](QWidget *, const QString &, const QString &, const QString &) { return package; });
    window->generateImportedIniFile();
    QCOMPARE(window->transferResultDialog()->getDialogType(), type);
    QVERIFY(window->transferResultDialog()->isVisible());
    window->transferResultDialog()->close();
    QCOMPARE(restarts, 0);
    QVERIFY(!QFileInfo::exists(PlatformPaths::importedSettingsFile()));
    QCOMPARE(bytesOf(PlatformPaths::settingsFile()), settingsBefore);
    QCOMPARE(bytesOf(package), packageBefore);
    // Needed besides the byte comparison, since a missing and an empty file read alike. It also
    // catches an import that creates the file it was asked to read.
    QCOMPARE(QFileInfo::exists(package), kind != QLatin1String("missing"));
}

void MainWindowPackageTest::olderPackageWithLegacyPassword()
{
    const QString package = outside.path() + QStringLiteral("/older.cmvx");
    QFile::remove(package);
    // An older version is accepted. The password sits under the older key Http/certificate in
    // plain form, which the import has to turn into Http/CertificateEx.
    QVERIFY(writePackage(package, {{"BigData", "appVersion", "1.3.1000.0"},
                                   {"Http", "certificate", "old secret"},
                                   {"General", "PauseTracking", "1"}}));
    QCOMPARE(importIntoFreshRoot(package), int(SettingsPackage::ImportPrepared));
    // No further start follows: the test reads the prepared file itself, in the state between the
    // two stages.
    QSettings imported(PlatformPaths::importedSettingsFile(), QSettings::IniFormat);
    QVERIFY(!imported.contains(QStringLiteral("Http/certificate")));
    const QVariant stored = imported.value(QStringLiteral("Http/CertificateEx"));
    // Checks first that the stored value is marked as encrypted, then that it decrypts to the old
    // password, so a plain copy under the new key fails.
    QVERIFY(Util::brenaEncryptMode(stored));
    QCOMPARE(Util::brenaDecrypt(stored), QStringLiteral("old secret"));
    QCOMPARE(imported.value(QStringLiteral("PauseTracking")).toString(), QStringLiteral("1"));
    // The full path is what the next start uses to find the package for the database half.
    QCOMPARE(imported.value(QStringLiteral("ImportFileName")).toString(), package);
}

void MainWindowPackageTest::cancelledChoicesWriteNothing()
{
    seed({group(QStringLiteral("Alpha"), QStringLiteral("127.0.0.21"))});
    auto window = start();
    // Puts the settings on disk before the listing, so a file that first appears through a late
    // flush is not taken for an effect of the cancelled choice.
    window->windowSettings()->sync();
    const QStringList before = QDir(PlatformPaths::productFolder()).entryList(QDir::Files);
    // Packages of earlier tests may still lie here, so the listing is compared with itself and not
    // expected to be empty.
    const QStringList packagesBefore = QDir(outside.path()).entryList({QStringLiteral("*.cmvx")}, QDir::Files);
    // An empty path is how a chooser reports that the user cancelled.
    PathPicker::setFolderAskForTest([](QWidget *, const QString &, const QString &) { return QString(); });
    PathPicker::setFileAskForTest(
        [](QWidget *, const QString &, const QString &, const QString &) { return QString(); });
    window->exportSettingData();
    window->generateImportedIniFile();
    QVERIFY(!window->transferResultDialog()->isVisible());
    // -1 is the type of a dialog that has not shown a result yet, so neither call may have set
    // one.
    QCOMPARE(window->transferResultDialog()->getDialogType(), -1);
    QCOMPARE(QDir(PlatformPaths::productFolder()).entryList(QDir::Files), before);
    QCOMPARE(QDir(outside.path()).entryList({QStringLiteral("*.cmvx")}, QDir::Files), packagesBefore);
    QVERIFY(MicLogCapture::instance().contains(QStringLiteral("generateImportedIniFile .. cmvxFileName is NULL")));
}

void MainWindowPackageTest::packageGoneBeforeRestart()
{
    const QString package = exportThreeGroups(true);
    QVERIFY(!package.isEmpty());
    QCOMPARE(importIntoFreshRoot(package), int(SettingsPackage::ImportPrepared));
    // The settings were already copied out in the first stage, but the database is taken from the
    // package at the next start, so removing it here breaks only that half.
    QVERIFY(QFile::remove(package));
    // Cleared so that the count below covers just the one start that follows.
    MicLogCapture::instance().clear();
    {
        auto window = start();
        QCOMPARE(groupNames(*window), QStringList({"Old"}));
    }
    // The settings half is adopted although the groups stayed at Old: a missing package costs the
    // imported database, not the imported settings.
    QCOMPARE(setting(QStringLiteral("CloseButtonBehavior")).toString(), QStringLiteral("1"));
    // The pointer is removed on failure too, which is what keeps the following start from trying
    // again.
    QVERIFY(!setting(QStringLiteral("ImportFileName")).isValid());
    const QList<MicLogCapture::Line> refused =
        MicLogCapture::instance().matching(QStringLiteral("handleImportedDatabase .. package"));
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused.first().level, 2);
    // No retry at the start after that.
    MicLogCapture::instance().clear();
    auto again = start();
    QCOMPARE(groupNames(*again), QStringList({"Old"}));
    QCOMPARE(MicLogCapture::instance().count(QStringLiteral("handleImportedDatabase .. package")), 0);
}

void MainWindowPackageTest::failedSettingsRenameWaits()
{
    const QString package = exportThreeGroups(true);
    QVERIFY(!package.isEmpty());
    QCOMPARE(importIntoFreshRoot(package), int(SettingsPackage::ImportPrepared));
    const QByteArray oldSettings = bytesOf(PlatformPaths::settingsFile());
    const QByteArray imported = bytesOf(PlatformPaths::importedSettingsFile());
    // Every rename reports failure, so the prepared settings cannot take the place of the live
    // ones.
    SettingsPackage::setRenamerForTest([](const QString &, const QString &) { return false; });
    {
        auto window = start();
        // The database must wait as well. Taking the new groups while the old settings stay would
        // leave a mixture of two set-ups.
        QCOMPARE(groupNames(*window), QStringList({"Old"}));
        QCOMPARE(window->windowSettings()->value(QStringLiteral("OnlyOld/Key")).toString(), QStringLiteral("x"));
    }
    QCOMPARE(setting(QStringLiteral("OnlyOld/Key")).toString(), QStringLiteral("x"));
    QVERIFY(!setting(QStringLiteral("CloseButtonBehavior")).isValid());
    // The prepared file has to stay byte for byte, because the retry works from it alone.
    QCOMPARE(bytesOf(PlatformPaths::importedSettingsFile()), imported);
    QVERIFY(!oldSettings.isEmpty());

    // The next start tries again and succeeds.
    SettingsPackage::setRenamerForTest(nullptr);
    auto window = start();
    QCOMPARE(groupNames(*window), QStringList({"Alpha", "Beta", "Gamma"}));
    QVERIFY(!QFileInfo::exists(PlatformPaths::importedSettingsFile()));
}

void MainWindowPackageTest::failedExportCopy()
{
    seed({group(QStringLiteral("Alpha"), QStringLiteral("127.0.0.21"))});
    auto window = start();
    // The folder is never created, so the finished package has nowhere to go.
    const QString missing = outside.path() + QStringLiteral("/no such folder");
    PathPicker::setFolderAskForTest([missing](QWidget *, const QString &, const QString &) { return missing; });
    window->exportSettingData();
    QCOMPARE(window->transferResultDialog()->getDialogType(), int(SettingsPackage::ExportFailed));
    QVERIFY(window->transferResultDialog()->isVisible());
    // A failed export must leave the window's manager working on the live database, with its
    // tables and its one group still readable.
    QVERIFY(window->databaseManager()->hasGroupTable());
    QList<PTZDevice> stored;
    window->databaseManager()->getDevice(stored);
    QCOMPARE(stored.size(), 1);
}

QString MainWindowPackageTest::pressExport(MainWindow &window, const QString &folder)
{
    QDir().mkpath(folder);
    // The hook is set before the click because the chooser is asked while the export runs.
    PathPicker::setFolderAskForTest([folder](QWidget *, const QString &, const QString &) { return folder; });
    SettingDialog *settingsDialog = window.settingsDialog();
    settingsDialog->show();
    auto *exportButton = settingsDialog->findChild<QPushButton *>(QStringLiteral("ExportButton"));
    // A click on a disabled button does nothing, so this returns at once instead of waiting out
    // the twenty seconds below.
    if (!exportButton || !exportButton->isEnabled())
        return QString();
    QTest::mouseClick(exportButton, Qt::LeftButton);
    // The press may finish later than the click, so the event loop runs until the result shows,
    // for at most 20 seconds.
    if (!QTest::qWaitFor([&window]() { return window.transferResultDialog()->isVisible(); }, 20000))
        return QString();
    auto *ok = window.transferResultDialog()->findChild<QPushButton *>(QStringLiteral("button"));
    QTest::mouseClick(ok, Qt::LeftButton);
    const QStringList found = QDir(folder).entryList({QStringLiteral("*.cmvx")}, QDir::Files);
    return found.size() == 1 ? folder + QLatin1Char('/') + found.first() : QString();
}

int MainWindowPackageTest::pressImport(MainWindow &window, const QString &package)
{
    PathPicker::setFileAskForTest(
        [package](QWidget *, const QString &, const QString &, const QString &) { return package; });
    SettingDialog *settingsDialog = window.settingsDialog();
    settingsDialog->show();
    QTest::mouseClick(settingsDialog->findChild<QPushButton *>(QStringLiteral("ImportButton")), Qt::LeftButton);
    // The import must stop at its warning first. A missing or hidden one gives -1, which matches
    // no result the callers expect.
    ImportConfirmDialog *warning = settingsDialog->importDialog();
    if (!warning || !warning->isVisible())
        return -1;
    QTest::mouseClick(warning->findChild<QPushButton *>(QStringLiteral("ContinueButton")), Qt::LeftButton);
    if (!QTest::qWaitFor([&window]() { return window.transferResultDialog()->isVisible(); }, 20000))
        return -1;
    // Read before the button is pressed, since the press finishes with the dialog and leads on to
    // the restart.
    const int type = window.transferResultDialog()->getDialogType();
    QTest::mouseClick(window.transferResultDialog()->findChild<QPushButton *>(QStringLiteral("button")),
                      Qt::LeftButton);
    return type;
}

void MainWindowPackageTest::packageWithoutAGroupTableIsNotAdopted_data()
{
    // The text is spliced into DROP TABLE %1; and so may hold more than one statement. The last
    // row becomes DROP TABLE DeviceV2;DROP TABLE additionalData;DROP TABLE coverageData; in the
    // test.
    QTest::addColumn<QString>("table");
    // Each of the first four rows removes a single table, showing that the lack of any one of them
    // is enough to keep the current database.
    QTest::newRow("DeviceV2") << "DeviceV2";
    QTest::newRow("additionalData") << "additionalData";
    QTest::newRow("calibrationData") << "calibrationData";
    QTest::newRow("coverageData") << "coverageData";
    QTest::newRow("DeviceV2, additionalData and coverageData")
        << "DeviceV2;DROP TABLE additionalData;DROP TABLE coverageData";
}

void MainWindowPackageTest::packageWithoutAGroupTableIsNotAdopted()
{
    QFETCH(QString, table);
    const QString package = exportThreeGroups(true);
    QVERIFY(!package.isEmpty());
    const SqlCipherShell::Result dropped = SqlCipherShell::run(
        package, ConfiguredSecrets::databasePassphrase(), QStringLiteral("DROP TABLE %1;").arg(table));
    QVERIFY2(dropped.ran && dropped.exitCode == 0, qPrintable(dropped.errors));

    QDir(PlatformPaths::sharedFolder()).removeRecursively();
    seed({group(QStringLiteral("Old"), QStringLiteral("127.0.0.31")),
          group(QStringLiteral("Older"), QStringLiteral("127.0.0.32"))});
    {
        auto window = start();
        // The first stage still accepts the package, as its exportIni table is intact; the group
        // tables are judged only at the next start.
        QCOMPARE(pressImport(*window, package), int(SettingsPackage::ImportPrepared));
    }
    QCOMPARE(restarts, 1);
    MicLogCapture::instance().clear();
    // The next start keeps the set-up it had.
    {
        auto window = start();
        QCOMPARE(groupNames(*window), QStringList({"Old", "Older"}));
    }
    QCOMPARE(MicLogCapture::instance().count(QStringLiteral("not adopted, current database kept")), 1);
    QCOMPARE(groupNamesIn(PlatformPaths::databaseFile()), QStringList({"Old", "Older"}));
    // No copy may appear, because the kept copy is made only when a database is really replaced.
    QVERIFY(!QFileInfo::exists(PlatformPaths::databaseFile() + QStringLiteral(".bak")));
}

void MainWindowPackageTest::adoptionKeepsTheReplacedDatabase()
{
    const QString package = exportThreeGroups(true);
    QVERIFY(!package.isEmpty());
    const QString backup = PlatformPaths::databaseFile() + QStringLiteral(".bak");

    QDir(PlatformPaths::sharedFolder()).removeRecursively();
    seed({group(QStringLiteral("Old"), QStringLiteral("127.0.0.31"))});
    {
        auto window = start();
        QCOMPARE(pressImport(*window, package), int(SettingsPackage::ImportPrepared));
    }
    {
        auto window = start();
        QCOMPARE(groupNames(*window), QStringList({"Alpha", "Beta", "Gamma"}));
    }
    // The copy holds the database that was live until this start, not the one from the package.
    QCOMPARE(groupNamesIn(backup), QStringList({"Old"}));
    QCOMPARE(modeOf(backup), kMode0660);
    QCOMPARE(modeOf(PlatformPaths::databaseFile()), kMode0660);

    // The next adoption replaces the copy with the database it replaces.
    {
        auto window = start();
        // The same package serves a second time, so the first adoption must have left it in place
        // and usable.
        QCOMPARE(pressImport(*window, package), int(SettingsPackage::ImportPrepared));
    }
    {
        auto window = start();
        QCOMPARE(groupNames(*window), QStringList({"Alpha", "Beta", "Gamma"}));
    }
    // Only one copy is kept: the database from the first adoption has overwritten the one that
    // held Old.
    QCOMPARE(groupNamesIn(backup), QStringList({"Alpha", "Beta", "Gamma"}));
    // The wildcard and the Hidden filter also list leftovers such as a journal or a temporary
    // file, so the exact two names prove that the adoptions cleaned up.
    const QStringList left = QDir(PlatformPaths::productFolder())
                                 .entryList({QStringLiteral("CamvoxDB.db*")}, QDir::Files | QDir::Hidden);
    QCOMPARE(left, QStringList({"CamvoxDB.db", "CamvoxDB.db.bak"}));
}

void MainWindowPackageTest::ownKeysAreNotExported()
{
    seed({group(QStringLiteral("Alpha"), QStringLiteral("127.0.0.21"))});
    // These two keys, one ungrouped and one grouped, have to travel. They show that the export
    // wrote its rows, which gives the absence checks below their meaning.
    writeSetting(QStringLiteral("PauseTracking"), QStringLiteral("1"));
    writeSetting(QStringLiteral("KeepMicCommand/Shure"), QStringLiteral("1"));
    // Keys that belong to this installation. The last one is made up, so the export has to leave
    // out keys it does not know, not just a list of named exceptions.
    const QStringList own = {
        QStringLiteral("Secrets/DatabasePassphrase"), QStringLiteral("Secrets/CredentialKey"),
        QStringLiteral("Console/ArchivePassword"),    QStringLiteral("Permission/SharedGroup"),
        QStringLiteral("Permission/AdminGroup"),      QStringLiteral("Update/ServerAddress"),
        QStringLiteral("Update/ReleaseNoteAddress"),  QStringLiteral("BigData/CollectionHost"),
        QStringLiteral("BigData/GeolocationHost"),    QStringLiteral("BigData/GA4PageAddress"),
        QStringLiteral("UsbCamera/MakerVendorId"),    QStringLiteral("HelpCenter/UserManualAddress"),
        QStringLiteral("Invented/ByALaterVersion")};
    for (const QString &key : own) {
        // The passphrase keeps its value: the live database must still open.
        writeSetting(key, key == QLatin1String("Secrets/DatabasePassphrase") ? ConfiguredSecrets::databasePassphrase()
                                                                             : QStringLiteral("own-value"));
    }
    auto window = start();
    const QString package = pressExport(*window, outside.path() + QStringLiteral("/own"));
    QVERIFY(!package.isEmpty());
    // The package is readable by its owner alone, unlike the live database, which its group may
    // read and write.
    QCOMPARE(modeOf(package), kMode0600);

    const QStringList rows = exportRows(package);
    QVERIFY2(rows.contains(QStringLiteral("General|PauseTracking|1")), qPrintable(rows.join('\n')));
    QVERIFY(rows.contains(QStringLiteral("KeepMicCommand|Shure|1")));
    for (const QString &key : own) {
        // Splits at the first slash: Secrets/CredentialKey gives Secrets and CredentialKey, and
        // the pattern becomes ^Secrets\|CredentialKey\|. The bars are escaped because a bare bar
        // would mean alternation.
        const QString group = key.section(QLatin1Char('/'), 0, 0);
        const QString name = key.section(QLatin1Char('/'), 1);
        QVERIFY2(rows.filter(QRegularExpression(QStringLiteral("^%1\\|%2\\|").arg(group, name))).isEmpty(),
                 qPrintable(key));
    }
    // Looks for the value itself, so one that slipped out under a different key name is caught
    // too.
    QVERIFY2(rows.filter(QStringLiteral("own-value")).isEmpty(), qPrintable(rows.join('\n')));
}

void MainWindowPackageTest::ownKeysInAPackageStayOut()
{
    const QString package = exportThreeGroups(true);
    QVERIFY(!package.isEmpty());
    // An export does not write such rows, so they are added to a good package by hand.
    // PauseTracking goes in with the same statement and must arrive, which shows that the others
    // were held back and not merely lost.
    const SqlCipherShell::Result added = SqlCipherShell::run(
        package, ConfiguredSecrets::databasePassphrase(),
        QStringLiteral("INSERT INTO exportIni (groupName, keyName, keyValue) VALUES "
                       "('Secrets', 'DatabasePassphrase', 'evilpass1'), "
                       "('Secrets', 'CredentialKey', '00112233445566778899aabbccddeeff'), "
                       "('Console', 'ArchivePassword', 'x'), ('Permission', 'SharedGroup', 'wheel'), "
                       "('Update', 'ServerAddress', 'http://127.0.0.1:1/evil/'), "
                       "('HelpCenter', 'UserManualAddress', 'file:///etc/passwd'), "
                       "('General', 'ImportFileName', '/elsewhere.cmvx'), "
                       "('General', 'PauseTracking', '1');"));
    QVERIFY2(added.ran && added.exitCode == 0, qPrintable(added.errors));

    QCOMPARE(importIntoFreshRoot(package), int(SettingsPackage::ImportPrepared));
    {
        auto window = start();
        // The groups come from the chosen package, so the ImportFileName row inside it did not
        // redirect the second stage to another path.
        QCOMPARE(groupNames(*window), QStringList({"Alpha", "Beta", "Gamma"}));
    }
    QCOMPARE(setting(QStringLiteral("PauseTracking")).toString(), QStringLiteral("1"));
    QCOMPARE(setting(QStringLiteral("CloseButtonBehavior")).toString(), QStringLiteral("1"));
    for (const QString &key : {QStringLiteral("Secrets/DatabasePassphrase"), QStringLiteral("Secrets/CredentialKey"),
                               QStringLiteral("Console/ArchivePassword"), QStringLiteral("Permission/SharedGroup"),
                               QStringLiteral("Update/ServerAddress"), QStringLiteral("HelpCenter/UserManualAddress"),
                               QStringLiteral("ImportFileName")})
        QVERIFY2(!setting(key).isValid(), qPrintable(key));
    // The start after that still opens the database.
    auto again = start();
    QCOMPARE(groupNames(*again), QStringList({"Alpha", "Beta", "Gamma"}));
}

void MainWindowPackageTest::plainPackageFileIsNotChanged()
{
    const QString package = outside.path() + QStringLiteral("/plain.cmvx");
    QFile::remove(package);
    {
        // The connection has its own name, so the default connection is untouched. The block
        // destroys the database and query objects first, because removeDatabase must not run while
        // they still exist.
        QSqlDatabase plain = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plainPackage"));
        plain.setDatabaseName(package);
        QVERIFY(plain.open());
        QSqlQuery query(plain);
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE exportIni ( eid INTEGER PRIMARY KEY AUTOINCREMENT, "
                                          "groupName TEXT, keyName TEXT, keyValue TEXT)")));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO exportIni (groupName, keyName, keyValue) "
                                          "VALUES ('General', 'PauseTracking', '1')")));
        // Releases the statement so that the connection can close fully before the bytes are
        // recorded.
        query.finish();
        plain.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plainPackage"));
    const QByteArray before = bytesOf(package);
    // The explicit length of 16 keeps the zero byte that ends the SQLite header. An encrypted file
    // does not begin with this text, so the check confirms that the package is plain.
    QVERIFY(before.startsWith(QByteArray("SQLite format 3\0", 16)));
    // The time is kept as well as the bytes, since a rewrite with the same content would pass the
    // byte comparison.
    const QDateTime modified = QFileInfo(package).lastModified();

    seed({group(QStringLiteral("Old"), QStringLiteral("127.0.0.31"))});
    auto window = start();
    // An unencrypted package is accepted by the first stage, which has to read it without
    // converting the user's file in place.
    QCOMPARE(pressImport(*window, package), int(SettingsPackage::ImportPrepared));
    QCOMPARE(bytesOf(package), before);
    QCOMPARE(QFileInfo(package).lastModified(), modified);
    QSettings imported(PlatformPaths::importedSettingsFile(), QSettings::IniFormat);
    QCOMPARE(imported.value(QStringLiteral("PauseTracking")).toString(), QStringLiteral("1"));
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(MainWindowPackageTest)
#include "tst_mainwindow_package.moc"
