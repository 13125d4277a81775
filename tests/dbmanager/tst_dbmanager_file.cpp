// The database file and its connection: opening (encrypted, keyed on the
// fly, plain fall-back), the file chores and the forwarded operations.

#include "foundation/ConfiguredSecrets.h"
#include "foundation/CoverageData.h"
#include "database/DBManager.h"
#include "database/DBNoticeUtil.h"
#include "database/DeviceManager.h"
#include "foundation/ExportIniData.h"
#include "MicLogCapture.h"
#include "OldLayouts.h"
#include "foundation/PTZDevice.h"
#include "platform/PlatformPaths.h"
#include "database/SqlCipherDriverLoader.h"
#include "SqlCipherShell.h"
#include "TestEnvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Runs DBManager against real files in an isolated folder. init() gives each test an empty shared
// folder and log, and cleanup() searches the log for the passphrase before wiping the folder
// again. Many tests keep their manager in an inner block, so that its connection is closed before
// the file is hashed, copied or read by the SQLCipher shell.
class DBManagerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstOpenCreatesEncryptedDatabase();
    void nextOpenCreatesNothing();
    void unreadableFileIsLeftAlone_data();
    void unreadableFileIsLeftAlone();
    void plainV2FileIsKeyed();
    void configuredPassphraseKeysTheFile();
    void givenPathIsOpenedWithoutSetUp();
    void secondManagerLeavesMainUsable();
    void releaseDBClosesAndForgetsConnection();
    void forwardedOperationsUseTheConnection();
    void notifierFlagsFollowWrites();

    void moveDatabase_data();
    void moveDatabase();
    void removeDatabase_data();
    void removeDatabase();

private:
    static QByteArray fileHash(const QString &path);
    static QStringList folderListing(const QString &folder);
    // Fails the test when a log line holds the passphrase.
    static void verifyNoSecretLogged(const QString &passphrase = ConfiguredSecrets::databasePassphrase());
    static SqlCipherShell::Result shell(const QString &script,
                                        const QString &passphrase = ConfiguredSecrets::databasePassphrase());
    // A group stored through the manager; answers its did.
    static quint32 addGroup(DBManager &manager, const QString &name);

    // Path of the default database, set by init() before each test. The static helpers cannot see
    // it and ask a fresh manager instead.
    QString m_file;
};

namespace {

// The length is given because the text holds a NUL: 15 characters plus that byte make 16. A plain
// SQLite file starts with these bytes, an encrypted one does not.
const QByteArray kSqliteHeader("SQLite format 3\0", 16);

const QStringList kNewFileTables = {
    QStringLiteral("DeviceV2"), QStringLiteral("additionalData"), QStringLiteral("calibrationData"),
    QStringLiteral("coverageData"), QStringLiteral("deviceTb"), QStringLiteral("hotkeyTb"),
    QStringLiteral("liveModeSourceTb"), QStringLiteral("manualSourceTb"), QStringLiteral("profileTb"),
};

// Gives an empty array for a file that cannot be opened and fewer than 16 bytes for a shorter one.
// Both differ from kSqliteHeader, so a difference alone does not prove encryption.
QByteArray header(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(16);
}

} // namespace

void DBManagerTest::initTestCase()
{
    // Checked first because init() deletes whole folders. When initTestCase() fails, QtTest runs
    // none of the tests, so nothing outside the test folders is touched.
    QVERIFY(TestEnvironment::isIsolated());
    QVERIFY2(SqlCipherDriverLoader::ensureAvailable(), "the SQLITECIPHER driver is not built");
    QVERIFY(SqlCipherShell::isAvailable());
    MicLogCapture::instance();
}

void DBManagerTest::init()
{
    QDir(PlatformPaths::sharedFolder()).removeRecursively();
    // A passphrase left here by configuredPassphraseKeysTheFile() would otherwise key the files of
    // the tests that follow.
    QFile::remove(PlatformPaths::settingsFile());
    m_file = DBManager().getDatabaseFileName();
    // Cleared last, so that nothing logged during the set-up counts in tests that expect an empty
    // log or an exact number of lines.
    MicLogCapture::instance().clear();
}

void DBManagerTest::cleanup()
{
    // The default argument is evaluated at this call, so the search is for the passphrase in force
    // at the end of the test. Tests that involve another one search for it themselves.
    verifyNoSecretLogged();
    QDir(PlatformPaths::sharedFolder()).removeRecursively();
}

QByteArray DBManagerTest::fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // A digest has 32 bytes, so it cannot be mistaken for the empty array of a file that did not
    // open.
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

QStringList DBManagerTest::folderListing(const QString &folder)
{
    // Sorted by name and with hidden entries, so two listings compare directly and a leftover
    // journal or temporary file shows up as a difference.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// A failing QVERIFY returns from this helper only. The test is marked as failed, but its caller
// goes on with the next statement.
void DBManagerTest::verifyNoSecretLogged(const QString &passphrase)
{
    // Every string contains the empty string, so without this check an empty passphrase would make
    // each log line look like a leak.
    QVERIFY(!passphrase.isEmpty());
    for (const MicLogCapture::Line &line : MicLogCapture::instance().lines()) {
        QVERIFY2(!line.text.contains(passphrase), qPrintable(line.text));
        QVERIFY2(!line.function.contains(passphrase), qPrintable(line.function));
    }
}

SqlCipherShell::Result DBManagerTest::shell(const QString &script, const QString &passphrase)
{
    return SqlCipherShell::run(DBManager().getDatabaseFileName(), passphrase, script);
}

// Stores a complete group: the device row, its additional data and its coverage rows. It stops at
// the first failure and answers 0, so callers check for a result above 0.
quint32 DBManagerTest::addGroup(DBManager &manager, const QString &name)
{
    PTZDevice group;
    group.deviceName = name;
    group.cameraName = QStringLiteral("VC-A50");
    if (!manager.addDevice(group))
        return 0;
    // addDevice() has filled in did by now; the additional data is stored under the same number.
    group.aid = group.did;
    if (!manager.addAdditionalData(group))
        return 0;
    // Runs from -1 to 7, which makes nine rows. Sorted by index, the row for index 3 is therefore
    // the fifth, at position 4.
    for (int idx = -1; idx <= 7; ++idx) {
        CoverageData row;
        row.did = group.did;
        row.coverageIdx = idx;
        if (!manager.addCoverageData(row))
            return 0;
    }
    return group.did;
}

// ---- Opening ---------------------------------------------------------------

void DBManagerTest::firstOpenCreatesEncryptedDatabase()
{
    QVERIFY(!QDir(PlatformPaths::productFolder()).exists());
    QCOMPARE(m_file, QFileInfo(PlatformPaths::databaseFile()).absoluteFilePath());
    {
        DBManager manager;
        // The tests tell three results of initDB() apart: 1 when it created the tables, 0 when it
        // opened the file without creating any, and -2 when no attempt could open it.
        QCOMPARE(manager.initDB(QString()), 1);
        QVERIFY(QDir(PlatformPaths::productFolder()).exists());
        QVERIFY(MicLogCapture::instance().contains(QStringLiteral("initDB .. Database Open Success at ") + m_file));
        QVERIFY(MicLogCapture::instance().contains(QStringLiteral("initDB .. creatDeviceTable success")));
        QVERIFY(!MicLogCapture::instance().contains(QStringLiteral("without encryption")));
    }
    QVERIFY(QFile::exists(m_file));
    // The size check gives the next line its meaning, since a missing or very short file would
    // differ from the plain header as well.
    QVERIFY(header(m_file).size() == 16);
    QVERIFY(header(m_file) != kSqliteHeader);

    // SQLCipher's own shell reads it with the passphrase and its defaults.
    const SqlCipherShell::Result tables =
        shell(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name;"));
    QVERIFY2(tables.ran && tables.exitCode == 0, qPrintable(tables.errors));
    QStringList expected = kNewFileTables;
    // Qt and SQLite both sort by character code here, capitals first, so DeviceV2 comes before
    // additionalData in both lists.
    expected.sort();
    QCOMPARE(tables.lines, expected);
    const SqlCipherShell::Result seeds = shell(QStringLiteral(
        "SELECT hkid, hotkeyName, hotkeyContent FROM hotkeyTb ORDER BY hkid;"
        "SELECT pid, profileOrder, mode, isCurrent FROM profileTb;"
        "SELECT count(*) FROM DeviceV2;"));
    // The shell joins columns with "|", so the bar at the end of each hotkey row stands before an
    // empty content column. "1|1|0|1" is the one profile, and "0" says that no group exists yet.
    QCOMPARE(seeds.lines, (QStringList{"1|Auto Mode - Pause|", "2|Auto Mode - Resume|", "3|Profile 1|",
                                       "1|1|0|1", "0"}));
    // Another passphrase does not read it.
    const SqlCipherShell::Result wrong = shell(QStringLiteral("SELECT count(*) FROM sqlite_master;"),
                                               QStringLiteral("not-the-passphrase"));
    // SQLCipher accepts any key at first and fails on the first read of a page, so the statement
    // has to read something for the wrong passphrase to show.
    QVERIFY(wrong.exitCode != 0);
}

void DBManagerTest::nextOpenCreatesNothing()
{
    {
        DBManager manager;
        QCOMPARE(manager.initDB(QString()), 1);
        // With a group stored, the dumps compared below cover rows as well as the schema.
        QVERIFY(addGroup(manager, QStringLiteral("Hall")) > 0);
    }
    const SqlCipherShell::Result before = shell(QStringLiteral(".dump"));
    // The minimum of 20 lines keeps two empty dumps from passing as equal.
    QVERIFY2(before.exitCode == 0 && before.lines.size() > 20, qPrintable(before.errors));
    const QStringList files = folderListing(PlatformPaths::productFolder());
    // The first open logged the creation of the tables, so those lines must go before the second
    // open is judged.
    MicLogCapture::instance().clear();
    {
        DBManager manager;
        QCOMPARE(manager.initDB(QString()), 0);
        QVERIFY(!MicLogCapture::instance().contains(QStringLiteral("initDB .. creatDeviceTable success")));
    }
    QCOMPARE(shell(QStringLiteral(".dump")).lines, before.lines);
    QCOMPARE(folderListing(PlatformPaths::productFolder()), files);
}

void DBManagerTest::unreadableFileIsLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("keep"); // bytes kept of a good file; -1: other passphrase

    QTest::newRow("other passphrase") << "other" << qint64(-1);
    QTest::newRow("truncated inside the first page") << "truncated" << qint64(1000);
    // 4096 * 3 keeps the first 12288 bytes, which are whole pages. The next row keeps 16507 bytes
    // and so ends 123 bytes into a page.
    QTest::newRow("truncated at a page boundary") << "truncated" << qint64(4096 * 3);
    QTest::newRow("truncated inside a page") << "truncated" << qint64(4096 * 4 + 123);
}

void DBManagerTest::unreadableFileIsLeftAlone()
{
    QFETCH(QString, kind);
    QFETCH(qint64, keep);

    // SQLite creates a missing file but not a missing folder, and in the "other" case the shell
    // runs before any manager has opened the database.
    QVERIFY(QDir().mkpath(PlatformPaths::productFolder()));
    if (kind == QLatin1String("other")) {
        const SqlCipherShell::Result made = shell(
            QStringLiteral("CREATE TABLE DeviceV2 (did INTEGER); INSERT INTO DeviceV2 VALUES (7);"),
            QStringLiteral("some-other-passphrase"));
        QVERIFY2(made.exitCode == 0, qPrintable(made.errors));
    } else {
        {
            DBManager manager;
            QCOMPARE(manager.initDB(QString()), 1);
            // Five groups make the file big enough to cut. The largest case keeps 16507 bytes and
            // needs a file of more than 20603.
            for (int n = 0; n < 5; ++n)
                QVERIFY(addGroup(manager, QStringLiteral("G%1").arg(n)) > 0);
        }
        QFile file(m_file);
        // Guards the test itself: more than one page must be lost, or the file might not be
        // damaged enough to count as unreadable.
        QVERIFY(file.size() > keep + 4096);
        QVERIFY(file.resize(keep));
    }
    // Taken after the damage and with no connection open, so any later difference comes from the
    // failed initDB() or the calls after it.
    const QByteArray before = fileHash(m_file);
    const QStringList files = folderListing(PlatformPaths::productFolder());
    MicLogCapture::instance().clear();

    {
        DBManager manager;
        QCOMPARE(manager.initDB(QString()), -2);
        // Nothing works on a file that did not open.
        QCOMPARE(manager.getMaxDeviceId(), -1);
        PTZDevice group;
        group.deviceName = QStringLiteral("x");
        QVERIFY(!manager.addDevice(group));
        // getDevice() replaces the contents of the list when it succeeds. The one entry put in
        // here must survive, which shows that a failed read leaves the list alone.
        QList<PTZDevice> list{PTZDevice()};
        manager.getDevice(list, false);
        QCOMPARE(list.size(), 1);
    }
    // The same hash and listing mean that the failed attempts neither wrote to the file nor left
    // another one beside it.
    QCOMPARE(fileHash(m_file), before);
    QCOMPARE(folderListing(PlatformPaths::productFolder()), files);

    const MicLogCapture &log = MicLogCapture::instance();
    QVERIFY2(log.contains(QStringLiteral("initDB .. Database Open Fail at %1, error: ").arg(m_file)), qPrintable(log.dump()));
    QVERIFY(log.contains(QStringLiteral("initDB .. Database Open Fail at %1, encryption error: ").arg(m_file)));
    QVERIFY(log.contains(QStringLiteral("initDB .. Database Open Fail at %1").arg(m_file)));
    const QList<MicLogCapture::Line> plain = log.matching(QStringLiteral("initDB .. opening %1 without encryption").arg(m_file));
    // The attempt without encryption is made once and announced as a warning, so a log shows when
    // the fall-back was used.
    QCOMPARE(plain.size(), 1);
    QCOMPARE(plain.first().level, int(TraceHub::MAJOR_WARNING));
    // Several lines may match; one of them at ERROR level is enough.
    bool errorLine = false;
    for (const MicLogCapture::Line &line : log.matching(QStringLiteral("no attempt could open")))
        errorLine = errorLine || line.level == TraceHub::ERROR;
    QVERIFY(errorLine);
    // cleanup() looks for the application's own passphrase only, so the one used for the foreign
    // file is checked here.
    verifyNoSecretLogged(QStringLiteral("some-other-passphrase"));
}

void DBManagerTest::plainV2FileIsKeyed()
{
    // A current plain file, as a build without the cipher driver leaves it.
    QVERIFY(QDir().mkpath(PlatformPaths::productFolder()));
    {
        // Built without DBManager, because its initDB() would encrypt the file. DeviceManager
        // works on whatever connection it is given and so creates the same tables in a plain file.
        QSqlDatabase plain = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain-fixture"));
        plain.setDatabaseName(m_file);
        QVERIFY(plain.open());
        DeviceManager tables;
        QCOMPARE(tables.creatDeviceTable(plain), 1);
        PTZDevice group;
        group.deviceName = QStringLiteral("Plain group");
        group.cameraPassword = QStringLiteral("cam-pass");
        QVERIFY(tables.addDevice(group, plain));
        plain.close();
    }
    // Must come after the block: Qt warns that a connection is still in use when it is removed
    // while a QSqlDatabase copy of it exists.
    QSqlDatabase::removeDatabase(QStringLiteral("plain-fixture"));
    QCOMPARE(header(m_file), kSqliteHeader);
    MicLogCapture::instance().clear();

    {
        DBManager manager;
        // 0 and not 1, since the tables are already there: keying the file keeps its contents.
        QCOMPARE(manager.initDB(QString()), 0);
        QList<PTZDevice> list;
        manager.getDevice(list, true);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().deviceName, QStringLiteral("Plain group"));
        QCOMPARE(list.first().cameraPassword, QStringLiteral("cam-pass"));
    }
    QVERIFY(header(m_file) != kSqliteHeader);
    // The open with the passphrase fails first on a plain file. A success line without any
    // "without encryption" line then shows that the file was keyed and not just opened plain.
    QVERIFY(MicLogCapture::instance().contains(QStringLiteral("initDB .. Database Open Fail at %1, error: ").arg(m_file)));
    QVERIFY(MicLogCapture::instance().contains(QStringLiteral("initDB .. Database Open Success at ") + m_file));
    QVERIFY(!MicLogCapture::instance().contains(QStringLiteral("without encryption")));
    const SqlCipherShell::Result rows = shell(QStringLiteral("SELECT deviceName FROM DeviceV2; SELECT count(*) FROM hotkeyTb;"));
    QCOMPARE(rows.lines, (QStringList{"Plain group", "3"}));
    // The next start opens it with the passphrase at once.
    MicLogCapture::instance().clear();
    {
        DBManager manager;
        QCOMPARE(manager.initDB(QString()), 0);
    }
    QVERIFY(!MicLogCapture::instance().contains(QStringLiteral("Database Open Fail")));
}

void DBManagerTest::configuredPassphraseKeysTheFile()
{
    // Read before the settings file is written, as the same call returns the configured value
    // afterwards.
    const QString builtIn = ConfiguredSecrets::databasePassphrase();
    const QString configured = QStringLiteral("configured-db-passphrase");
    QVERIFY(QDir().mkpath(PlatformPaths::productFolder()));
    {
        // The block ends the QSettings object, whose destructor writes the value to disk before it
        // is read back.
        QSettings settings(PlatformPaths::settingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Secrets/DatabasePassphrase"), configured);
    }
    QCOMPARE(ConfiguredSecrets::databasePassphrase(), configured);
    {
        DBManager manager;
        QCOMPARE(manager.initDB(QString()), 1);
    }
    QCOMPARE(shell(QStringLiteral("SELECT count(*) FROM hotkeyTb;"), configured).lines, QStringList{"3"});
    // The configured passphrase replaces the built-in one; a file created under it does not open
    // with the other.
    QVERIFY(shell(QStringLiteral("SELECT count(*) FROM hotkeyTb;"), builtIn).exitCode != 0);
    verifyNoSecretLogged(configured);
    verifyNoSecretLogged(builtIn);
}

void DBManagerTest::givenPathIsOpenedWithoutSetUp()
{
    QTemporaryDir dir;
    const QString package = dir.filePath(QStringLiteral("package.db"));
    {
        DBManager manager;
        // With a path given, initDB() opens the file with the passphrase but creates no tables,
        // hence 0 even for a new file. The last check agrees: exportIni is the only table in it.
        QCOMPARE(manager.initDB(package), 0);
        QVERIFY(QDir(PlatformPaths::productFolder()).exists());
        QCOMPARE(manager.getMaxDeviceId(), -1); // no DeviceV2: nothing was set up
        QVERIFY(manager.createTableExportIni());
        // The apostrophe, comma and quotes would upset a statement pasted together from text, so
        // the value must come back unchanged.
        QVERIFY(manager.addExportIniData(QStringLiteral("General"), QStringLiteral("Lang"), QStringLiteral("it's, \"quoted\"")));
        QList<ExportIniData> rows;
        QVERIFY(manager.getExportIniData(rows));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().keyValue, QStringLiteral("it's, \"quoted\""));
    }
    // Opening a package must not create the default database as a side effect.
    QVERIFY(!QFile::exists(m_file));
    QVERIFY(header(package) != kSqliteHeader);
    QCOMPARE(SqlCipherShell::run(package, ConfiguredSecrets::databasePassphrase(),
                                 QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%';"))
                 .lines,
             QStringList{"exportIni"});
}

void DBManagerTest::secondManagerLeavesMainUsable()
{
    DBManager main;
    QCOMPARE(main.initDB(QString()), 1);
    QVERIFY(addGroup(main, QStringLiteral("Hall")) > 0);

    // The settings export: close, copy, fill the copy through a second
    // manager, open the main one again. The import opens one while the main
    // manager is open.
    main.releaseDB();
    QTemporaryDir dir;
    const QString package = dir.filePath(QStringLiteral("export.db"));
    // Copied while the main manager is released, so no connection is writing to the file and the
    // copy is complete.
    QVERIFY(QFile::copy(m_file, package));
    QCOMPARE(main.initDB(QString()), 0);

    auto second = std::make_unique<DBManager>();
    // Qt replaces an existing connection when another is added under the same name, so equal names
    // would cut the main manager off from its file.
    QVERIFY(second->encryptedConnectionName() != main.encryptedConnectionName());
    QVERIFY(second->plainConnectionName(package).contains(QStringLiteral("conn") + package));
    QCOMPARE(second->initDB(package), 0);
    QVERIFY(second->createTableExportIni());
    QVERIFY(second->addExportIniData(QStringLiteral("g"), QStringLiteral("k"), QStringLiteral("v")));

    QList<PTZDevice> mainGroups;
    main.getDevice(mainGroups);
    QCOMPARE(mainGroups.size(), 1);
    // Added after the copy was made: the package must still show one group, while the main file
    // goes on to two.
    QVERIFY(addGroup(main, QStringLiteral("Lobby")) > 0);
    QList<PTZDevice> packageGroups;
    second->getDevice(packageGroups);
    QCOMPARE(packageGroups.size(), 1);
    second.reset();

    main.getDevice(mainGroups);
    // 2 and not 3, although the list already held one entry: getDevice() fills it anew. The read
    // also shows that closing the second manager left the main connection open.
    QCOMPARE(mainGroups.size(), 2);
    QList<ExportIniData> rows;
    QVERIFY(!main.getExportIniData(rows)); // only the package has the table
}

void DBManagerTest::releaseDBClosesAndForgetsConnection()
{
    {
        DBManager never;
        // Releasing a manager that was never opened does nothing and logs nothing, even twice.
        never.releaseDB();
        never.releaseDB();
    }
    QVERIFY(MicLogCapture::instance().lines().isEmpty());

    // Connection names are shared by the whole process. Comparing the full list with this one
    // finds a name that releaseDB() failed to remove.
    const QStringList before = QSqlDatabase::connectionNames();
    auto manager = std::make_unique<DBManager>();
    QCOMPARE(manager->initDB(QString()), 1);
    QVERIFY(QSqlDatabase::connectionNames().contains(manager->encryptedConnectionName()));
    manager->releaseDB();
    QCOMPARE(MicLogCapture::instance().matching(QStringLiteral("releaseDB .. databse name=") + m_file).size(), 1);
    QCOMPARE(QSqlDatabase::connectionNames(), before);
    PTZDevice group;
    group.deviceName = QStringLiteral("after release");
    QVERIFY(!manager->addDevice(group));
    manager->releaseDB();
    // Still 1, because the second release found nothing open. After the reopen the destructor adds
    // the next line, which makes 2 below.
    QCOMPARE(MicLogCapture::instance().matching(QStringLiteral("releaseDB ..")).size(), 1);

    // Opening again works on the same manager; deleting it closes it.
    QCOMPARE(manager->initDB(QString()), 0);
    QVERIFY(addGroup(*manager, QStringLiteral("again")) > 0);
    manager.reset();
    QCOMPARE(MicLogCapture::instance().matching(QStringLiteral("releaseDB ..")).size(), 2);
    QCOMPARE(QSqlDatabase::connectionNames(), before);
}

void DBManagerTest::forwardedOperationsUseTheConnection()
{
    DBManager manager;
    QCOMPARE(manager.initDB(QString()), 1);
    QCOMPARE(manager.getCurrentProfileId(), 0);
    // 0 means a DeviceV2 table without groups; -1 is the answer when the table cannot be read, as
    // in the tests above.
    QCOMPARE(manager.getMaxDeviceId(), 0);

    const quint32 did = addGroup(manager, QStringLiteral("Hall"));
    QVERIFY(did > 0);
    QCOMPARE(manager.getMaxDeviceId(), int(did));

    PTZDevice change;
    change.setChannel(5, QStringLiteral("4#2"));
    QVERIFY(manager.updateDevicePreset(change, int(did)));
    change.cameraIP = QStringLiteral("192.168.001.010");
    change.cameraName = QStringLiteral("VC-B");
    change.cameraMAC = QStringLiteral("mac");
    QVERIFY(manager.updateReplyDeviceInfo(change, int(did)));
    // The call also changes the object passed in: leading zeros are dropped from each part, so 001
    // becomes 1 and 010 becomes 10.
    QCOMPARE(change.cameraIP, QStringLiteral("192.168.1.10"));
    change.goPresetTime = QStringLiteral("1200");
    change.multipleSpeakerTriggerTime = 4000;
    QVERIFY(manager.updateTime(change, int(did)));
    change.setRemark(2, QStringLiteral("podium"));
    QVERIFY(manager.updateAdditionalData(change, int(did)));
    // An update that matches no row counts as a failure, so callers learn that the group is gone.
    QVERIFY(!manager.updateTime(change, int(did) + 100)); // no such group

    CoverageData edge;
    edge.left = 10;
    edge.right = 20;
    edge.top = 30;
    edge.bottom = 40;
    QVERIFY(manager.updateCoverageData(edge, int(did), 3));
    QList<CoverageData> coverage;
    manager.getCoverageData(coverage, int(did));
    QCOMPARE(coverage.size(), 9);
    QCOMPARE(coverage.at(4).coverageIdx, 3);
    QCOMPARE(coverage.at(4).left, 10);
    QCOMPARE(coverage.at(4).bottom, 40);

    // Both values of the flag must deliver the group with its latest camera name.
    QList<PTZDevice> withTrue;
    QList<PTZDevice> withFalse;
    manager.getDevice(withTrue, true);
    manager.getDevice(withFalse, false);
    QCOMPARE(withTrue.size(), 1);
    QCOMPARE(withFalse.size(), 1);
    // The values checked here came in through separate update calls, so each call must also have
    // left the columns of the others alone.
    const PTZDevice stored = withTrue.first();
    QCOMPARE(stored.channel(5), QStringLiteral("4#2"));
    QCOMPARE(stored.cameraName, QStringLiteral("VC-B"));
    QCOMPARE(stored.goPresetTime, QStringLiteral("1200"));
    QCOMPARE(stored.multipleSpeakerTriggerTime, 4000);
    QCOMPARE(stored.remark(2), QStringLiteral("podium"));
    QCOMPARE(withFalse.first().cameraName, stored.cameraName);

    // rollback undoes nothing: no transaction is ever open.
    manager.rollback();
    manager.getDevice(withTrue, true);
    QCOMPARE(withTrue.first().goPresetTime, QStringLiteral("1200"));

    QVERIFY(manager.deleteDevice(did));
    manager.getDevice(withTrue, true);
    QVERIFY(withTrue.isEmpty());
    // Deleting the group takes its coverage rows along, so none are left under a did that no
    // longer exists.
    manager.getCoverageData(coverage, int(did));
    QVERIFY(coverage.isEmpty());
}

void DBManagerTest::notifierFlagsFollowWrites()
{
    // The flags are static and outlast any one object, so they are reset before the first check.
    // Declared before the manager, notice also outlives it.
    DBNoticeUtil notice;
    notice.resetNoticeStatus();
    DBManager manager;
    QCOMPARE(manager.initDB(QString()), 1);

    // Without a notifier nothing is raised.
    const quint32 first = addGroup(manager, QStringLiteral("A"));
    QVERIFY(first > 0);
    QVERIFY(!DBNoticeUtil::insertDevice);

    manager.setNotifier(&notice);
    QVERIFY(addGroup(manager, QStringLiteral("B")) > 0);
    QVERIFY(DBNoticeUtil::insertDevice);
    manager.publishUpdateDevice();
    QVERIFY(!DBNoticeUtil::updateDevice);
    QVERIFY(manager.deleteDevice(first));
    QVERIFY(DBNoticeUtil::deleteDevice);
    manager.rollback();
    // rollback() lowers all three flags. That also clears the insert flag for the failed insert
    // below, which would otherwise find it still raised.
    QVERIFY(!DBNoticeUtil::insertDevice && !DBNoticeUtil::updateDevice && !DBNoticeUtil::deleteDevice);

    // A failed insert raises nothing.
    PTZDevice nameless;
    nameless.deviceName = QString();
    QVERIFY(!manager.addDevice(nameless));
    QVERIFY(!DBNoticeUtil::insertDevice);
    manager.setNotifier(nullptr);
}

// ---- File chores -----------------------------------------------------------

void DBManagerTest::moveDatabase_data()
{
    QTest::addColumn<bool>("staging");
    QTest::addColumn<bool>("stagedFile");
    QTest::addColumn<QString>("target"); // "none", "file" or "folder" (cannot be replaced)
    // In the rows below the result says whether a staging folder was found, not whether the file
    // was replaced; "replaced" covers that.
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("stagingKept");

    QTest::newRow("no staging folder") << false << false << "file" << false << false << false;
    // With nothing to move the target stays as it is, but the staging folder is still removed.
    QTest::newRow("staging folder without file") << true << false << "file" << true << false << false;
    QTest::newRow("staged file replaces target") << true << true << "file" << true << true << false;
    QTest::newRow("staged file, no target yet") << true << true << "none" << true << true << false;
    // The staged file may be the only good copy, so it has to stay when the target cannot be
    // replaced.
    QTest::newRow("target cannot be replaced") << true << true << "folder" << true << false << true;
}

void DBManagerTest::moveDatabase()
{
    QFETCH(bool, staging);
    QFETCH(bool, stagedFile);
    QFETCH(QString, target);
    QFETCH(bool, result);
    QFETCH(bool, replaced);
    QFETCH(bool, stagingKept);

    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QString stagingFolder = folder + QStringLiteral("dbManagement/");
    const QString targetFile = folder + QStringLiteral("CamvoxDB.db");
    const QByteArray oldBytes("old database");
    // 300000 bytes plus "end" make 300003. The different tail shows up a copy that stops early or
    // loses its last block.
    QByteArray newBytes(300000, 'n');
    newBytes.append("end");
    if (target == QLatin1String("file")) {
        QFile file(targetFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(oldBytes);
    } else if (target == QLatin1String("folder")) {
        // A folder with something in it can be neither deleted as a file nor replaced by a rename,
        // so it blocks the target without changing any permissions.
        QVERIFY(QDir().mkpath(targetFile + QStringLiteral("/inside")));
    }
    if (staging) {
        QVERIFY(QDir().mkpath(stagingFolder));
        // The extra file makes sure that the staging folder is removed even when more than the
        // database is in it.
        QFile other(stagingFolder + QStringLiteral("notes.txt"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        if (stagedFile) {
            QFile file(stagingFolder + QStringLiteral("CamvoxDB.db"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file is closed and flushed when the block ends, before moveDatabase() reads it.
            file.write(newBytes);
        }
    }

    DBManager manager;
    QCOMPARE(manager.moveDatabase(folder), result);

    QFile file(targetFile);
    if (replaced) {
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), newBytes);
    } else if (target == QLatin1String("file")) {
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), oldBytes);
    } else if (target == QLatin1String("folder")) {
        QVERIFY(QFileInfo(targetFile).isDir());
    }
    QCOMPARE(QDir(stagingFolder).exists(), stagingKept);
    if (stagingKept) {
        QCOMPARE(QFileInfo(stagingFolder + QStringLiteral("CamvoxDB.db")).size(), qint64(newBytes.size()));
        QCOMPARE(MicLogCapture::instance().matching(QStringLiteral("staged copy kept")).size(), 1);
        QCOMPARE(MicLogCapture::instance().matching(QStringLiteral("staged copy kept")).first().level, int(TraceHub::ERROR));
    }
    // No temporary copy is left beside the target.
    QStringList expected{QStringLiteral("CamvoxDB.db")};
    if (target == QLatin1String("none") && !replaced)
        expected.clear();
    if (stagingKept)
        expected << QStringLiteral("dbManagement");
    // Compares the exact listing, so a temporary file under any name fails the test. Sorted by
    // name, the database comes before dbManagement.
    QCOMPARE(folderListing(folder), expected);
}

void DBManagerTest::removeDatabase_data()
{
    QTest::addColumn<QString>("present"); // "none", "file", "folder" (cannot be deleted)
    QTest::addColumn<bool>("result");
    QTest::newRow("no file") << "none" << false;
    QTest::newRow("file") << "file" << true;
    // True although the deletion fails: the result tells that something was there, and the failure
    // shows only as an ERROR line in the log.
    QTest::newRow("undeletable") << "folder" << true;
}

void DBManagerTest::removeDatabase()
{
    QFETCH(QString, present);
    QFETCH(bool, result);
    if (present == QLatin1String("file")) {
        DBManager manager;
        QCOMPARE(manager.initDB(QString()), 1);
    } else if (present == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(m_file + QStringLiteral("/inside")));
    }
    // Creating the file has logged lines of its own, and the cases without a failure expect an
    // empty log at the end.
    MicLogCapture::instance().clear();
    // This manager is never opened: removeDatabase() needs only the path, and no connection of its
    // own holds the file.
    DBManager manager;
    QCOMPARE(manager.removeDatabase(), result);
    if (present == QLatin1String("folder")) {
        QVERIFY(QFileInfo(m_file).isDir());
        const QList<MicLogCapture::Line> lines = MicLogCapture::instance().matching(QStringLiteral("removeDatabase .. cannot delete"));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().level, int(TraceHub::ERROR));
    } else {
        QVERIFY(!QFileInfo::exists(m_file));
        QVERIFY(MicLogCapture::instance().lines().isEmpty());
    }
}

// Runs the tests under QCoreApplication, which lets Qt load its SQL drivers and needs no display.
QTEST_GUILESS_MAIN(DBManagerTest)
#include "tst_dbmanager_file.moc"
