// Table set-up and version upgrade of the program's own database file, run
// directly on a connection of the driver named by CAMVOX_TEST_SQL_DRIVER
// (see TestDatabase), so the same cases run plain and encrypted.

#include "foundation/ConfiguredSecrets.h"
#include "database/DeviceManager.h"
#include "ExpectedSchema.h"
#include "MicLogCapture.h"
#include "OldLayouts.h"
#include "foundation/PTZDevice.h"
#include "database/SqlCipherDriverLoader.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "database/V1Migration.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace OldLayouts;

// Drives DeviceManager::creatDeviceTable() over database files in different starting states:
// empty, V1 with a Device table, older V2 with a DeviceV2 table, and files holding single tables
// or deliberate obstacles. A case typically builds its state with the OldLayouts helpers, calls
// runSetUp(), then compares the return code, the table contents and the captured log lines. Each
// test function and data row gets its own directory and connection from init(), whereas m_manager
// and the log capture live through the whole run, which is why init() also clears the captured
// lines.
class TableSetupTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newFileGetsEveryTableWithSeedRows();
    void secondRunChangesNothing();
    void failingStepStopsWithItsCode_data();
    void failingStepStopsWithItsCode();

    void v1GroupsAreMigrated();
    void v1MinutesBecomeMilliseconds_data();
    void v1MinutesBecomeMilliseconds();
    void v1RowsWithoutLateColumnsTakeDefaults();
    void v1WithoutRowsIsMigrated();
    void v1FailureLeavesDeviceWhole_data();
    void v1FailureLeavesDeviceWhole();
    void minutesConversionClamps_data();
    void minutesConversionClamps();

    void oldestV2IsUpgraded();
    void bothGroupTablesKeepV2();
    void bothGroupTablesWithUndroppableV1Stop();
    void exportIniIsDropped();
    void coverageWithoutDidIsRebuilt();
    void emptyProfileTableGetsSeed();
    void hotkeysAreRenumbered_data();
    void hotkeysAreRenumbered();
    void tableNamesInOtherCaseCountAsPresent();

private:
    int runSetUp();
    void reopen();
    // The connection belongs to m_test, so a reference kept across reopen() or cleanup() would
    // dangle. Call db() anew each time instead of storing it.
    QSqlDatabase &db() { return m_test->db(); }
    // Every table of the current layout (but exportIni) has the column
    // names, in order, of a new file.
    void verifyCurrentColumnOrder();
    QList<PTZDevice> groups();
    // A failed step's level-2 line carries its code.
    bool loggedStop(int code) const;

    // Declared before m_test, so that if cleanup() has not run, the members' reverse destruction
    // order still drops the connection before the directory with its file.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestDatabase> m_test;
    // Kept as a path of its own so that reopen() can open the same file again after m_test is
    // gone.
    QString m_file;
    DeviceManager m_manager;
};

namespace {

// The tables a finished set-up leaves behind, whichever state it started from. exportIni is not
// among them, because the set-up drops it. Cases compare the full list, so an extra table fails
// them just as a missing one does.
const QStringList kNewFileTables = {
    QStringLiteral("DeviceV2"), QStringLiteral("additionalData"), QStringLiteral("calibrationData"),
    QStringLiteral("coverageData"), QStringLiteral("deviceTb"), QStringLiteral("hotkeyTb"),
    QStringLiteral("liveModeSourceTb"), QStringLiteral("manualSourceTb"), QStringLiteral("profileTb"),
};

// Plain QString ordering puts capitals first, so "DeviceV2" would come before "additionalData".
// Ignoring case places it after "deviceTb", which is the order the results of tableNames() are
// compared in.
QStringList sortedCaseInsensitive(QStringList names)
{
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

// A V1 row of 23 values: did, names, addresses, channels, then the seven
// late columns.
QVariantList v1Row(int did, const QVariant &name, const QVariant &camera, const QVariantList &late)
{
    QVariantList row{did, name, camera, QStringLiteral("192.168.001.0%1").arg(did),
                     QStringLiteral("00:1b:%1").arg(did), QStringLiteral("2202"),
                     QStringLiteral("10.0.0.%1").arg(did), QStringLiteral("true")};
    // Eight channel values that depend on the old did, so a row mix-up shows. For did 5, channel 1
    // is "1#2", as 5 % 3 is 2; for did 9 it is "1#0".
    for (int n = 1; n <= 8; ++n)
        row << QStringLiteral("%1#%2").arg(n).arg(did % 3);
    // This appends the elements of the list, not the list as one value. An empty list gives a row
    // of 16 values, which fits a V1 table without the late columns; a shorter list than seven
    // leaves the last columns without a value.
    row << late;
    return row;
}

} // namespace

void TableSetupTest::initTestCase()
{
    // When a check in initTestCase() fails, Qt Test runs none of the test functions, so no set-up
    // is tried outside an isolated environment.
    QVERIFY(TestEnvironment::isIsolated());
    // Must come before the check of QSqlDatabase::drivers() below, which may name the driver only
    // after it has been made available.
    SqlCipherDriverLoader::ensureAvailable();
    QVERIFY2(QSqlDatabase::drivers().contains(TestDatabase::driverName()),
             qPrintable(TestDatabase::driverName()));
    // Called for its side effect of creating the capture early, before a case runs code that logs.
    MicLogCapture::instance();
}

void TableSetupTest::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_file = m_dir->filePath(QStringLiteral("setup.db"));
    // A new file in a new directory each time: leftover tables would send the set-up down a
    // different path.
    m_test.reset(new TestDatabase(m_file));
    QVERIFY2(m_test->isOpen(), qPrintable(m_test->lastError()));
    MicLogCapture::instance().clear();
}

void TableSetupTest::cleanup()
{
    // The connection goes first, because an open database file can keep the directory from being
    // removed on some platforms.
    m_test.reset();
    m_dir.reset();
}

int TableSetupTest::runSetUp()
{
    // The cases expect 1 when DeviceV2 was absent and had to be made, be it for a new file or a V1
    // migration, 0 when DeviceV2 was already there, and a negative code when a step failed. An
    // upgrade of an old V2 file therefore also returns 0, even though it changes the file.
    return m_manager.creatDeviceTable(db());
}

void TableSetupTest::reopen()
{
    // The separate reset matters: passing the new object straight to reset() would construct it
    // while the old connection to the same file is still alive.
    m_test.reset();
    m_test.reset(new TestDatabase(m_file));
    // A failed check returns from this helper only. The calling test is marked as failed but goes
    // on with its next statement.
    QVERIFY2(m_test->isOpen(), qPrintable(m_test->lastError()));
}

void TableSetupTest::verifyCurrentColumnOrder()
{
    // Order matters beyond looks, because statements such as "SELECT *" or an INSERT without
    // column names depend on column positions.
    for (const QString &table : kNewFileTables)
        QCOMPARE(columnNames(db(), table), ExpectedSchema::names(table));
}

QList<PTZDevice> TableSetupTest::groups()
{
    QList<PTZDevice> list;
    m_manager.getDevice(list, db(), 0);
    return list;
}

bool TableSetupTest::loggedStop(int code) const
{
    // The blank after the number is part of the search text. Without it, a search for code -1
    // would also accept the lines for -10, -11 or -16.
    for (const MicLogCapture::Line &line :
         MicLogCapture::instance().matching(QStringLiteral("stopped with code %1 ").arg(code))) {
        // The text alone is not enough: the line must have the error level and come from
        // creatDeviceTable itself, not from a helper it calls.
        if (line.level == TraceHub::ERROR && line.function == QLatin1String("creatDeviceTable"))
            return true;
    }
    return false;
}

// ---- New file --------------------------------------------------------------

void TableSetupTest::newFileGetsEveryTableWithSeedRows()
{
    QCOMPARE(runSetUp(), 1);

    QCOMPARE(tableNames(db()), sortedCaseInsensitive(kNewFileTables));
    for (const QString &table : kNewFileTables) {
        // sqlite_master keeps the text of the CREATE statement, so this compares types, defaults
        // and constraints as well as names. A change of the layout has to be made in
        // ExpectedSchema too.
        const QStringList sql = rows(db(), QStringLiteral("SELECT sql FROM sqlite_master WHERE name='%1'").arg(table));
        QCOMPARE(sql, QStringList{ExpectedSchema::createStatement(table)});
    }
    QCOMPARE(rows(db(), QStringLiteral("SELECT hkid, hotkeyName, hotkeyContent, typeof(hotkeyContent) FROM hotkeyTb")),
             (QStringList{QStringLiteral("1|Auto Mode - Pause||text"),
                          QStringLiteral("2|Auto Mode - Resume||text"),
                          QStringLiteral("3|Profile 1||text")}));
    QCOMPARE(rows(db(), QStringLiteral("SELECT pid, profileOrder, mode, layoutAuto, layoutManual, isCurrent, "
                                       "currentOutput, outputSetting, priorityDeviceId FROM profileTb")),
             QStringList{QStringLiteral("1|1|0|1|1|1|1|3|-1")});
    // These seven tables start without rows. Only hotkeyTb and profileTb, checked above, are
    // seeded.
    for (const QString &table : {QStringLiteral("DeviceV2"), QStringLiteral("additionalData"),
                                 QStringLiteral("calibrationData"), QStringLiteral("coverageData"),
                                 QStringLiteral("deviceTb"), QStringLiteral("manualSourceTb"),
                                 QStringLiteral("liveModeSourceTb")})
        QCOMPARE(rows(db(), QStringLiteral("SELECT count(*) FROM %1").arg(table)), QStringList{QStringLiteral("0")});

    // The line lists what was found before anything was created, hence every value is 0 although
    // the tables exist by now.
    QVERIFY(MicLogCapture::instance().contains(QStringLiteral(
        "creatDeviceTable .. isDbV1Exist=0, isDbV2Exist=0, isTableAdditionalExist=0, isCalibrationExist=0, "
        "isTableExportIniExist=0, isTableDeviceTbExist=0, isTableProfileTbExist=0, "
        "isTableManualSourceTbExist=0, isTableCoverageExist=0, isTableHotkeyTbExist=0, "
        "isTableLiveModeSourceTbExist=0")));
    QVERIFY(MicLogCapture::instance().contains(QStringLiteral("creatDeviceTable .. new user .. prepare create db .. ")));
    QVERIFY(MicLogCapture::instance().contains(QStringLiteral("createTableHotkeyTb .. created table hotkeyTb")));
}

void TableSetupTest::secondRunChangesNothing()
{
    QCOMPARE(runSetUp(), 1);
    // A group written by the program, so the V2 path has rows to look at.
    PTZDevice group;
    group.deviceName = QStringLiteral("Hall");
    QVERIFY(m_manager.addDevice(group, db()));
    // A group and its remarks row are paired by equal ids, so aid has to take the did that
    // addDevice() has just assigned.
    group.aid = group.did;
    QVERIFY(m_manager.addAdditionalData(group, db()));
    // Nine coverage rows, index -1 to 7, are what the set-up wants for a group. With fewer, it
    // would fill them in and the dumps below would differ.
    for (int idx = -1; idx <= 7; ++idx)
        QVERIFY(exec(db(), QStringLiteral("INSERT INTO coverageData (profileId, did, coverageIdx, left, right, top, bottom) "
                                          "VALUES (0, ?, ?, 0, 0, 0, 0)"),
                     {group.did, idx}));
    const QStringList before = dump(db());

    QCOMPARE(runSetUp(), 0);
    QCOMPARE(dump(db()), before);
    // Repeats the check on a new connection, so the result comes from what was really written to
    // the file and not from state held by the old connection.
    reopen();
    QCOMPARE(runSetUp(), 0);
    QCOMPARE(dump(db()), before);
    QVERIFY(MicLogCapture::instance().contains(QStringLiteral("creatDeviceTable .. v2 user .. no need to upgrade db")));
}

void TableSetupTest::failingStepStopsWithItsCode_data()
{
    // A view under a table's name hides the table from the set-up, whose
    // CREATE then fails: every creation step can be made to fail this way.
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("created");
    QTest::addColumn<QStringList>("notCreated");

    // The rows follow the creation order: "created" names the table made just before the blocked
    // one, and "notCreated" the one that would come next. DeviceV2 is made last, so a set-up that
    // stopped midway leaves no DeviceV2, and the next start does not take the file for a finished
    // V2 database.
    QTest::newRow("additionalData") << "additionalData" << -3 << QStringList{}
                                    << QStringList{"calibrationData", "deviceTb", "DeviceV2"};
    QTest::newRow("calibrationData") << "calibrationData" << -8 << QStringList{"additionalData"}
                                     << QStringList{"deviceTb", "profileTb", "DeviceV2"};
    QTest::newRow("deviceTb") << "deviceTb" << -10 << QStringList{"calibrationData"}
                              << QStringList{"profileTb", "DeviceV2"};
    QTest::newRow("profileTb") << "profileTb" << -11 << QStringList{"deviceTb"}
                               << QStringList{"manualSourceTb", "DeviceV2"};
    // The same code, -10, is expected for deviceTb and for manualSourceTb. The code alone does not
    // tell the two steps apart; the lists of tables do.
    QTest::newRow("manualSourceTb") << "manualSourceTb" << -10 << QStringList{"profileTb"}
                                    << QStringList{"coverageData", "DeviceV2"};
    QTest::newRow("coverageData") << "coverageData" << -13 << QStringList{"manualSourceTb"}
                                  << QStringList{"hotkeyTb", "DeviceV2"};
    QTest::newRow("hotkeyTb") << "hotkeyTb" << -15 << QStringList{"coverageData"}
                              << QStringList{"liveModeSourceTb", "DeviceV2"};
    QTest::newRow("liveModeSourceTb") << "liveModeSourceTb" << -16 << QStringList{"hotkeyTb"}
                                      << QStringList{"DeviceV2"};
    QTest::newRow("DeviceV2") << "DeviceV2" << -4 << QStringList{"liveModeSourceTb"} << QStringList{};
}

void TableSetupTest::failingStepStopsWithItsCode()
{
    QFETCH(QString, blocked);
    QFETCH(int, code);
    QFETCH(QStringList, created);
    QFETCH(QStringList, notCreated);

    // The view has to exist before the set-up starts. SQLite keeps tables and views in one name
    // space, so CREATE TABLE with this name is refused.
    QVERIFY(exec(db(), QStringLiteral("CREATE VIEW %1 AS SELECT 1 AS x").arg(blocked)));
    QCOMPARE(runSetUp(), code);
    // Checks both directions: the steps before the failure keep their tables, and no step after it
    // has run.
    const QStringList tables = tableNames(db());
    for (const QString &table : created)
        QVERIFY2(tables.contains(table), qPrintable(table));
    for (const QString &table : notCreated)
        QVERIFY2(!tables.contains(table), qPrintable(table));
    QVERIFY2(loggedStop(code), qPrintable(MicLogCapture::instance().dump()));
    // The level-2 line names the SQL error (the name is taken by the view).
    QVERIFY2(MicLogCapture::instance().contains(QStringLiteral("already exists")),
             qPrintable(MicLogCapture::instance().dump()));
}

// ---- V1 migration ----------------------------------------------------------

void TableSetupTest::v1GroupsAreMigrated()
{
    // The second argument asks for the late columns, so this Device table can take rows of 23
    // values.
    QVERIFY(createDeviceV1(db(), true));
    // did values with gaps; one row with everything, one with empty and NULL
    // late values, one without names.
    QVERIFY(addDeviceV1Row(db(), v1Row(2, QStringLiteral("Hall"), QStringLiteral("VC-A61"),
                                       {QStringLiteral("1500"), QStringLiteral("2"), QStringLiteral("admin"),
                                        QStringLiteral("pw"), QStringLiteral("1"), QStringLiteral("u-2"),
                                        QStringLiteral("c-2")})));
    QVERIFY(addDeviceV1Row(db(), v1Row(5, QStringLiteral("Lobby"), QStringLiteral("VC-B"),
                                       {QStringLiteral(""), QVariant(), QStringLiteral(""), QVariant(),
                                        QVariant(), QVariant(), QStringLiteral("")})));
    QVERIFY(addDeviceV1Row(db(), v1Row(9, QVariant(), QVariant(),
                                       {QStringLiteral("700"), QStringLiteral("abc"), QStringLiteral("x"),
                                        QStringLiteral("y"), QStringLiteral("2"), QStringLiteral("u"),
                                        QStringLiteral("c")})));

    // A migration returns 1 like a new file, as DeviceV2 did not exist before.
    QCOMPARE(runSetUp(), 1);
    QVERIFY(!tableNames(db()).contains(QStringLiteral("Device")));
    // A migrated file must end with the same tables as a new one, with Device gone.
    QCOMPARE(tableNames(db()), sortedCaseInsensitive(kNewFileTables));
    verifyCurrentColumnOrder();

    // New ids in insertion order.
    QCOMPARE(rows(db(), QStringLiteral("SELECT did, deviceName, typeof(deviceName), cameraName, typeof(cameraName) "
                                       "FROM DeviceV2 ORDER BY did")),
             (QStringList{QStringLiteral("1|Hall|text|VC-A61|text"), QStringLiteral("2|Lobby|text|VC-B|text"),
                          QStringLiteral("3||text||text")}));
    QCOMPARE(rows(db(), QStringLiteral("SELECT cameraIP, goPresetTime, goBackDefaultTime, cameraAccount, "
                                       "cameraPassword, connectType, uniqueID, typeof(uniqueID), cameraID, "
                                       "typeof(cameraID), chNum, remoteControl, port FROM DeviceV2 ORDER BY did")),
             (QStringList{QStringLiteral("192.168.1.2|1500|120000|admin|pw|1|u-2|text|c-2|text|8|false|2202"),
                          QStringLiteral("192.168.1.5|1000|900000|raviz|raviz|0||text||text|8|false|2202"),
                          QStringLiteral("192.168.1.9|700|0|x|y|2|u|text|c|text|8|false|2202")}));

    // Reads the groups back through the program's own loader as well, which joins the split tables
    // again and shows that the ids in them fit together.
    const QList<PTZDevice> list = groups();
    QCOMPARE(list.size(), 3);
    for (const PTZDevice &group : list) {
        // The new did says nothing about the old one, so the old id is found by name. The group
        // that matches neither name is the one stored without names, old did 9.
        const int old = group.deviceName == QLatin1String("Hall") ? 2 : group.deviceName == QLatin1String("Lobby") ? 5 : 9;
        for (int n = 1; n <= 8; ++n)
            QCOMPARE(group.channel(n), QStringLiteral("%1#%2").arg(n).arg(old % 3));
        // V1 has eight channels only. The ones after them must read "0"; the first and the last of
        // these are checked.
        QCOMPARE(group.channel(9), QStringLiteral("0"));
        QCOMPARE(group.channel(128), QStringLiteral("0"));
        QCOMPARE(group.aid, group.did);
        QCOMPARE(group.supportAutoFocus, QStringLiteral("0"));
        QCOMPARE(group.outputId, 1);
        QCOMPARE(group.intensityThreshold, 80);
    }
    QCOMPARE(rows(db(), QStringLiteral("SELECT aid, typeof(remarks1), typeof(remarks128) FROM additionalData ORDER BY aid")),
             (QStringList{QStringLiteral("1|text|text"), QStringLiteral("2|text|text"), QStringLiteral("3|text|text")}));
    // Nine zero rows per group. Sorting by cvid also checks that they were written group by group
    // in index order, 27 rows in all.
    QStringList coverage;
    for (int did = 1; did <= 3; ++did)
        for (int idx = -1; idx <= 7; ++idx)
            coverage << QStringLiteral("0|%1|%2|0|0|0|0").arg(did).arg(idx);
    QCOMPARE(rows(db(), QStringLiteral("SELECT profileId, did, coverageIdx, left, right, top, bottom FROM coverageData ORDER BY cvid")),
             coverage);
    // V1 has nothing to fill this table with, so the migration must leave it empty and not add
    // blank rows.
    QCOMPARE(rows(db(), QStringLiteral("SELECT count(*) FROM calibrationData")), QStringList{QStringLiteral("0")});

    // The row without names is kept and reported with its old id.
    const QList<MicLogCapture::Line> noName = MicLogCapture::instance().matching(QStringLiteral("did=9 has no deviceName"));
    // The message uses the old did, 9, as the new one, 3, would not help to find the row in the
    // old data. Exactly one line is expected, so the row is not reported twice.
    QCOMPARE(noName.size(), 1);
    QCOMPARE(noName.first().level, int(TraceHub::ERROR));
    QCOMPARE(MicLogCapture::instance().matching(QStringLiteral("did=9 has no cameraName")).size(), 1);
    QVERIFY(MicLogCapture::instance().contains(QStringLiteral("creatDeviceTable .. transform deviceId=3 done!")));
    QVERIFY(MicLogCapture::instance().contains(QStringLiteral("creatDeviceTable  .. delete Device successfully ..")));
    // No password and no account of a camera reaches the log.
    QVERIFY(!MicLogCapture::instance().contains(ConfiguredSecrets::defaultCameraCredential()));
    QVERIFY(!MicLogCapture::instance().contains(QStringLiteral("admin")));

    // The next start finds a V2 database.
    QCOMPARE(runSetUp(), 0);
}

void TableSetupTest::v1MinutesBecomeMilliseconds_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("milliseconds");
    // Missing values mean 15 minutes: 15 * 60 * 1000 = 900000. A value that is present but is no
    // whole number becomes 0 instead, as the rows "not a number" and "fraction" show.
    QTest::newRow("empty") << QVariant(QStringLiteral("")) << "900000";
    QTest::newRow("null") << QVariant() << "900000";
    QTest::newRow("two") << QVariant(QStringLiteral("2")) << "120000";
    QTest::newRow("integer") << QVariant(3) << "180000";
    QTest::newRow("zero") << QVariant(QStringLiteral("0")) << "0";
    QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << "0";
    QTest::newRow("fraction") << QVariant(QStringLiteral("1.5")) << "0";
    // 35791 * 60000 = 2147460000 is just below the largest int, 2147483647. One minute more would
    // give 2147520000, so larger values are held at the limit instead of wrapping round.
    QTest::newRow("largest that fits") << QVariant(QStringLiteral("35791")) << "2147460000";
    QTest::newRow("too large") << QVariant(QStringLiteral("40000")) << "2147483647";
    // The lower limit works the same way: -40000 * 60000 = -2400000000 is held at the smallest
    // int.
    QTest::newRow("too small") << QVariant(QStringLiteral("-40000")) << "-2147483648";
}

void TableSetupTest::v1MinutesBecomeMilliseconds()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, milliseconds);
    QVERIFY(createDeviceV1(db(), true));
    // Only the first two late values are given. The second is the one under test, and the integer
    // row shows that a stored number is converted like text.
    QVERIFY(addDeviceV1Row(db(), v1Row(4, QStringLiteral("A"), QStringLiteral("B"),
                                       {QStringLiteral("1000"), stored})));
    QCOMPARE(runSetUp(), 1);
    QCOMPARE(rows(db(), QStringLiteral("SELECT goBackDefaultTime FROM DeviceV2")), QStringList{milliseconds});
}

void TableSetupTest::v1RowsWithoutLateColumnsTakeDefaults()
{
    // Without the late columns the migration has nothing to read for them, which is a different
    // case from columns that hold NULL. Both must end in the same defaults.
    QVERIFY(createDeviceV1(db(), false));
    QCOMPARE(columnNames(db(), QStringLiteral("Device")).size(), 16);
    QVERIFY(addDeviceV1Row(db(), v1Row(7, QStringLiteral("Old"), QStringLiteral("Cam"), {})));
    QCOMPARE(runSetUp(), 1);
    QCOMPARE(rows(db(), QStringLiteral("SELECT did, deviceName, goPresetTime, goBackDefaultTime, cameraAccount, "
                                       "cameraPassword, connectType, uniqueID, typeof(uniqueID), cameraID, "
                                       "typeof(cameraID) FROM DeviceV2")),
             QStringList{QStringLiteral("1|Old|1000|900000|raviz|raviz|0||text||text")});
}

void TableSetupTest::v1WithoutRowsIsMigrated()
{
    // Even with no rows to copy, Device must be dropped, or the next start would find both group
    // tables.
    QVERIFY(createDeviceV1(db(), true));
    QCOMPARE(runSetUp(), 1);
    QCOMPARE(tableNames(db()), sortedCaseInsensitive(kNewFileTables));
    QCOMPARE(rows(db(), QStringLiteral("SELECT count(*) FROM DeviceV2")), QStringList{QStringLiteral("0")});
}

void TableSetupTest::v1FailureLeavesDeviceWhole_data()
{
    QTest::addColumn<QStringList>("obstacle");
    QTest::addColumn<int>("code");
    // Tables the set-up would create anyway, made first with a trigger that
    // refuses the second group's rows.
    QTest::newRow("remarks row refused")
        << QStringList{"CREATE TABLE additionalData (" + ExpectedSchema::columns("additionalData").join(", ") + ")",
                       "CREATE TRIGGER refuse BEFORE INSERT ON additionalData WHEN NEW.aid = 2 "
                       "BEGIN SELECT RAISE(ABORT, 'injected'); END"}
        << -6;
    // The refusal hits in the middle of a group: by then the nine rows of group 1 and the rows -1
    // to 2 of group 2 are written, and all of them have to be undone.
    QTest::newRow("coverage row refused")
        << QStringList{"CREATE TABLE coverageData (" + ExpectedSchema::columns("coverageData").join(", ") + ")",
                       "CREATE TRIGGER refuse BEFORE INSERT ON coverageData "
                       "WHEN NEW.did = 2 AND NEW.coverageIdx = 3 BEGIN SELECT RAISE(ABORT, 'injected'); END"}
        << -14;
    // A statement still reading Device keeps it from being dropped.
    QTest::newRow("drop refused") << QStringList{} << -1;
}

void TableSetupTest::v1FailureLeavesDeviceWhole()
{
    QFETCH(QStringList, obstacle);
    QFETCH(int, code);

    QVERIFY(createDeviceV1(db(), true));
    // Three groups, so that the failure at the second one has a finished group before it and an
    // untouched one after it.
    for (int did : {3, 8, 11})
        QVERIFY(addDeviceV1Row(db(), v1Row(did, QStringLiteral("G%1").arg(did), QStringLiteral("C"),
                                           {QStringLiteral("1000"), QStringLiteral("2")})));
    std::unique_ptr<QSqlQuery> hold;
    // An empty obstacle list stands for the drop case, where the obstacle is a running query and
    // not a statement to execute first.
    if (obstacle.isEmpty()) {
        hold.reset(new QSqlQuery(db()));
        hold->setForwardOnly(true);
        QVERIFY(hold->exec(QStringLiteral("SELECT * FROM Device")));
        // Stepping onto a row leaves the SELECT unfinished, and SQLite refuses to drop a table
        // while a statement on the same connection is still reading it.
        QVERIFY(hold->next());
    } else {
        for (const QString &statement : obstacle)
            QVERIFY(exec(db(), statement));
    }
    // Taken after the obstacles are in place and before the set-up, so it holds just what the
    // failed run must preserve.
    const QStringList deviceBefore = rows(db(), QStringLiteral("SELECT * FROM Device ORDER BY did"));

    QCOMPARE(runSetUp(), code);
    // Ends the open read after the failure. The second set-up further down could not drop Device
    // while it lasted.
    hold.reset();
    QVERIFY2(loggedStop(code), qPrintable(MicLogCapture::instance().dump()));
    const QStringList tablesAfter = tableNames(db());
    QVERIFY2(tablesAfter.contains(QStringLiteral("Device")), qPrintable(tablesAfter.join(", ")));
    // If DeviceV2 stayed behind, the next start would see both group tables, keep the empty V2 one
    // and drop Device with its rows.
    QVERIFY2(!tablesAfter.contains(QStringLiteral("DeviceV2")), qPrintable(tablesAfter.join(", ")));
    QCOMPARE(rows(db(), QStringLiteral("SELECT * FROM Device ORDER BY did")), deviceBefore);
    // The tables made by the failed run may stay, but their rows must be rolled back. Rows left
    // from group 1 would clash with the same new ids on the next try.
    QCOMPARE(rows(db(), QStringLiteral("SELECT count(*) FROM additionalData")), QStringList{QStringLiteral("0")});
    QCOMPARE(rows(db(), QStringLiteral("SELECT count(*) FROM coverageData")), QStringList{QStringLiteral("0")});

    // Once the obstacle is gone the next start migrates every row.
    exec(db(), QStringLiteral("DROP TRIGGER IF EXISTS refuse"));
    MicLogCapture::instance().clear();
    // The old ids 3, 8 and 11 become 1, 2 and 3, as in a first migration, so the failed try has
    // used up no ids.
    QCOMPARE(runSetUp(), 1);
    QCOMPARE(rows(db(), QStringLiteral("SELECT did, deviceName FROM DeviceV2 ORDER BY did")),
             (QStringList{QStringLiteral("1|G3"), QStringLiteral("2|G8"), QStringLiteral("3|G11")}));
    QCOMPARE(rows(db(), QStringLiteral("SELECT count(*) FROM coverageData")), QStringList{QStringLiteral("27")});
}

void TableSetupTest::minutesConversionClamps_data()
{
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("milliseconds");
    QTest::newRow("empty") << "" << "900000";
    QTest::newRow("negative that fits") << "-35791" << "-2147460000";
    // The product, about 1.3e14, is far beyond int, so it has to be formed in a wider type before
    // it is limited.
    QTest::newRow("int max") << "2147483647" << "2147483647";
    // This number does not fit an int even before the multiplication. It counts as unreadable and
    // gives 0, not the upper limit.
    QTest::newRow("beyond int") << "99999999999" << "0";
}

void TableSetupTest::minutesConversionClamps()
{
    QFETCH(QString, minutes);
    QFETCH(QString, milliseconds);
    // Calls the conversion directly, without a database, for inputs the column test above does not
    // cover.
    QCOMPARE(V1Migration::minutesToMilliseconds(minutes), milliseconds);
}

// ---- V2 upgrade ------------------------------------------------------------

void TableSetupTest::oldestV2IsUpgraded()
{
    // The table layouts of this state lack columns that were added later, and there is no hotkeyTb
    // at all.
    QVERIFY(createOldestV2(db()));
    const qint64 first = addOldestV2Group(db(), QStringLiteral("Room B"), QStringLiteral("10.0.0.010"));
    const qint64 second = addOldestV2Group(db(), QStringLiteral("lobby"), QStringLiteral("10.0.0.11"));
    QVERIFY(first > 0 && second > 0);
    // Only the first group has its remarks and coverage rows.
    QVERIFY(exec(db(), QStringLiteral("INSERT INTO additionalData (aid, remarks1) VALUES (?, 'front row')"), {first}));
    // Values other than 0 mark these rows as the group's own, so they can be told from rows the
    // set-up fills in.
    for (int idx = -1; idx <= 7; ++idx)
        QVERIFY(exec(db(), QStringLiteral("INSERT INTO coverageData (profileId, did, coverageIdx, left, right, top, bottom) "
                                          "VALUES (0, ?, ?, 1, 2, 3, 4)"),
                     {first, idx}));
    QVERIFY(exec(db(), QStringLiteral("INSERT INTO calibrationData VALUES (?, '1', 'p', 'pos', 'i1', 'i2', 'i3', 'logo', 'c')"),
                 {first}));
    QVERIFY(exec(db(), QStringLiteral("INSERT INTO deviceTb (deviceType, connectType, ipAddress, account, pwd, ndiGroup, "
                                      "uniqueString, deviceName) VALUES (1, 2, '10.0.0.9', 'a', 'p', 'g', 'u', 'cam')")));
    QVERIFY(exec(db(), QStringLiteral("INSERT INTO profileTb (profileOrder, mode, layoutAuto, layoutManual, profileName, "
                                      "isCurrent, currentGroup) VALUES (4, 1, 2, 3, 'Main', 1, 7)")));
    QVERIFY(exec(db(), QStringLiteral("INSERT INTO manualSourceTb (profileId, sourceOrder, deviceTbCamDid) VALUES (1, 2, 3)")));
    QVERIFY(exec(db(), QStringLiteral("INSERT INTO liveModeSourceTb (liveModeLayout, sourceOrder, deviceTbCamDid) VALUES (5, 6, 7)")));

    // The result is 0 although columns, rows and a table are added, since DeviceV2 was there from
    // the start.
    QCOMPARE(runSetUp(), 0);
    QCOMPARE(tableNames(db()), sortedCaseInsensitive(kNewFileTables));
    // Added columns must end up in the same positions as in a new file, not just exist.
    verifyCurrentColumnOrder();

    // Old rows keep their values and read the defaults of the added columns.
    QCOMPARE(rows(db(), QStringLiteral("SELECT * FROM deviceTb")),
             QStringList{QStringLiteral("1|1|2|10.0.0.9|a|p|g|u|cam|<null>|<null>|0||-1")});
    // The first eight values are the id and the seven inserted above, "1|4|1|2|3|Main|1|7". What
    // follows comes from the defaults of the columns added by the upgrade.
    QCOMPARE(rows(db(), QStringLiteral("SELECT * FROM profileTb")),
             QStringList{QStringLiteral("1|4|1|2|3|Main|1|7|0|-1|-1||0|1|1|0|0|-1||1|3||||||")});
    QCOMPARE(rows(db(), QStringLiteral("SELECT * FROM manualSourceTb")), QStringList{QStringLiteral("1|1|2|3|-1|0|0|1")});
    QCOMPARE(rows(db(), QStringLiteral("SELECT * FROM liveModeSourceTb")), QStringList{QStringLiteral("1|5|6|7|0|1")});
    // This table gains no columns, so its row must come through unchanged.
    QCOMPARE(rows(db(), QStringLiteral("SELECT * FROM calibrationData")),
             QStringList{QStringLiteral("%1|1|p|pos|i1|i2|i3|logo|c").arg(first)});

    // The loader must return both groups, including the one that had no remarks or coverage rows
    // before the upgrade.
    const QList<PTZDevice> list = groups();
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).deviceName, QStringLiteral("Room B"));
    QCOMPARE(list.at(1).deviceName, QStringLiteral("lobby"));
    for (const PTZDevice &group : list) {
        QCOMPARE(group.intensityThreshold, 80);
        QCOMPARE(group.multipleSpeakerTriggerTime, 5000);
        QCOMPARE(group.multipleSpeakerQuitTime, 5000);
        QCOMPARE(group.outputId, 1);
        QCOMPARE(group.channelPickup, 0);
        QCOMPARE(group.supportAutoFocus, QString()); // added without default: NULL
        QCOMPARE(group.channel(1), QStringLiteral("3#1"));
        QCOMPARE(group.aid, group.did);
    }
    QCOMPARE(list.at(0).cameraIP, QStringLiteral("10.0.0.10"));
    QCOMPARE(list.at(0).remark(1), QStringLiteral("front row"));
    QCOMPARE(list.at(1).remark(1), QString());
    QCOMPARE(list.at(0).calibrationState, QStringLiteral("1"));

    // The group without rows got a blank remarks row and nine coverage
    // rows; the first keeps its own.
    QCOMPARE(rows(db(), QStringLiteral("SELECT aid, typeof(remarks1) FROM additionalData ORDER BY rowid")),
             (QStringList{QStringLiteral("%1|text").arg(first), QStringLiteral("%1|text").arg(second)}));
    QStringList coverage;
    // The first group keeps its 1, 2, 3, 4 and gets no second set. The second group's nine zero
    // rows come after them by cvid.
    for (int idx = -1; idx <= 7; ++idx)
        coverage << QStringLiteral("0|%1|%2|1|2|3|4").arg(first).arg(idx);
    for (int idx = -1; idx <= 7; ++idx)
        coverage << QStringLiteral("0|%1|%2|0|0|0|0").arg(second).arg(idx);
    QCOMPARE(rows(db(), QStringLiteral("SELECT profileId, did, coverageIdx, left, right, top, bottom FROM coverageData ORDER BY cvid")),
             coverage);
    // The missing hotkey table was created with its seed rows.
    QCOMPARE(rows(db(), QStringLiteral("SELECT hkid, hotkeyName FROM hotkeyTb")),
             (QStringList{QStringLiteral("1|Auto Mode - Pause"), QStringLiteral("2|Auto Mode - Resume"),
                          QStringLiteral("3|Profile 1")}));

    // An upgraded file is current: the next start changes nothing.
    const QStringList before = dump(db());
    // Guards against steps that would run again on each start, such as adding rows that are
    // already there.
    QCOMPARE(runSetUp(), 0);
    QCOMPARE(dump(db()), before);
}

void TableSetupTest::bothGroupTablesKeepV2()
{
    QVERIFY(createDeviceV1(db(), true));
    QVERIFY(addDeviceV1Row(db(), v1Row(1, QStringLiteral("old"), QStringLiteral("c"), {})));
    // Makes DeviceV2 next to the filled Device table. The group rows of the two differ in name, so
    // the result shows which one survived.
    QVERIFY(createOldestV2(db()));
    QVERIFY(addOldestV2Group(db(), QStringLiteral("kept"), QStringLiteral("10.0.0.1")) > 0);

    QCOMPARE(runSetUp(), 0);
    QVERIFY(MicLogCapture::instance().contains(
        QStringLiteral("creatDeviceTable .. delete table Device successfully .. with both tables exists")));
    QCOMPARE(tableNames(db()), sortedCaseInsensitive(kNewFileTables));
    // V2 wins: the row "old" is neither copied over nor merged, it goes with its table.
    QCOMPARE(rows(db(), QStringLiteral("SELECT deviceName FROM DeviceV2")), QStringList{QStringLiteral("kept")});
    verifyCurrentColumnOrder();
}

void TableSetupTest::bothGroupTablesWithUndroppableV1Stop()
{
    QVERIFY(createDeviceV1(db(), true));
    QVERIFY(addDeviceV1Row(db(), v1Row(1, QStringLiteral("old"), QStringLiteral("c"), {})));
    QVERIFY(createPrefix(db(), QStringLiteral("DeviceV2"), -1));
    const QStringList before = dump(db());
    {
        QSqlQuery hold(db());
        hold.setForwardOnly(true);
        QVERIFY(hold.exec(QStringLiteral("SELECT * FROM Device")));
        QVERIFY(hold.next());
        // The open SELECT blocks the drop of Device, as in the V1 case, but with DeviceV2 present
        // the code is -9 and not -1. The inner block ends the read before the dump is compared.
        QCOMPARE(runSetUp(), -9);
    }
    QVERIFY(MicLogCapture::instance().contains(
        QStringLiteral("creatDeviceTable .. delete .. Device .. failed .. with both tables exists")));
    QVERIFY(loggedStop(-9));
    // The other tables are absent here, and equal dumps mean that none of them was left behind
    // when the set-up stopped.
    QCOMPARE(dump(db()), before);
}

void TableSetupTest::exportIniIsDropped()
{
    // The first run makes a complete V2 file, so exportIni is the only thing the second run has to
    // change.
    QCOMPARE(runSetUp(), 1);
    QVERIFY(m_manager.createTableExportIni(db()));
    QVERIFY(exec(db(), QStringLiteral("INSERT INTO exportIni (groupName, keyName, keyValue) VALUES ('g', 'k', 'v')")));
    // A row in another table, to show that dropping exportIni leaves the devices in place.
    QVERIFY(exec(db(), QStringLiteral("INSERT INTO deviceTb (deviceType, deviceName, operateType, enableTracking) "
                                      "VALUES (1, 'cam', 0, 1)")));
    QCOMPARE(runSetUp(), 0);
    QCOMPARE(tableNames(db()), sortedCaseInsensitive(kNewFileTables));
    QCOMPARE(rows(db(), QStringLiteral("SELECT deviceName FROM deviceTb")), QStringList{QStringLiteral("cam")});
    QVERIFY(MicLogCapture::instance().contains(QStringLiteral("creatDeviceTable .. deleted table exportIni")));
}

void TableSetupTest::coverageWithoutDidIsRebuilt()
{
    QVERIFY(createOldestV2(db()));
    QVERIFY(exec(db(), QStringLiteral("DROP TABLE coverageData")));
    // Without a did column these rows cannot be assigned to a group, so the upgrade has to replace
    // the table instead of adding the column.
    QVERIFY(exec(db(), QStringLiteral("CREATE TABLE coverageData (cvid INTEGER PRIMARY KEY AUTOINCREMENT, "
                                      "profileId INTEGER NOT NULL, coverageIdx INTEGER NOT NULL)")));
    QVERIFY(exec(db(), QStringLiteral("INSERT INTO coverageData (profileId, coverageIdx) VALUES (0, 1)")));
    const qint64 did = addOldestV2Group(db(), QStringLiteral("g"), QStringLiteral("10.0.0.1"));
    QVERIFY(did > 0);

    QCOMPARE(runSetUp(), 0);
    QCOMPARE(columnNames(db(), QStringLiteral("coverageData")), ExpectedSchema::names(QStringLiteral("coverageData")));
    // Only the nine new rows are expected. The old row with index 1 is not carried over, or it
    // would show up as a tenth.
    QStringList coverage;
    for (int idx = -1; idx <= 7; ++idx)
        coverage << QStringLiteral("0|%1|%2").arg(did).arg(idx);
    QCOMPARE(rows(db(), QStringLiteral("SELECT profileId, did, coverageIdx FROM coverageData ORDER BY cvid")), coverage);
    QVERIFY(MicLogCapture::instance().contains(QStringLiteral("createTableCoverageData .. created table coverageData")));
}

void TableSetupTest::emptyProfileTableGetsSeed()
{
    // The table exists but has no rows, so the seed row must depend on the table being empty and
    // not on having just created it. DeviceV2 is absent, hence the result 1.
    QVERIFY(createPrefix(db(), QStringLiteral("profileTb"), -1));
    QCOMPARE(runSetUp(), 1);
    QCOMPARE(rows(db(), QStringLiteral("SELECT pid, profileOrder, mode, isCurrent FROM profileTb")),
             QStringList{QStringLiteral("1|1|0|0")});
}

void TableSetupTest::hotkeysAreRenumbered_data()
{
    QTest::addColumn<QStringList>("before"); // "hkid|name"
    QTest::addColumn<QStringList>("after");  // "hkid|name", by hkid

    // Ids 1 and 2 are kept for the two Auto Mode rows, so other rows move up by two: 1 and 2
    // become 3 and 4. Id 3 is then taken, and no "Profile 1" row is added.
    QTest::newRow("two odd rows") << QStringList{"1|Zoom", "2|Mute"} << QStringList{"3|Zoom", "4|Mute"};
    QTest::newRow("Auto Mode rows") << QStringList{"1|Auto Mode - Pause", "2|Auto Mode - Resume"}
                                    << QStringList{"1|Auto Mode - Pause", "2|Auto Mode - Resume", "3|Profile 1"};
    // The name decides the id, not the position: the two rows trade places.
    QTest::newRow("swapped Auto Mode rows") << QStringList{"1|Auto Mode - Resume", "2|Auto Mode - Pause"}
                                            << QStringList{"1|Auto Mode - Pause", "2|Auto Mode - Resume", "3|Profile 1"};
    // 5 becomes 7, which leaves id 3 free for the "Profile 1" row.
    QTest::newRow("one odd row") << QStringList{"5|Zoom"} << QStringList{"3|Profile 1", "7|Zoom"};
    // The name differs from the Auto Mode one in case only, yet it is treated as any other row: 1
    // + 2 = 3.
    QTest::newRow("letter case counts") << QStringList{"1|auto mode - pause"} << QStringList{"3|auto mode - pause"};
    // An existing empty table gets the "Profile 1" row only, unlike a newly created one, which
    // gets all three seed rows.
    QTest::newRow("empty table") << QStringList{} << QStringList{"3|Profile 1"};
    // With three rows the table is left as it is, although id 3 is free and ids 1 and 2 hold other
    // names.
    QTest::newRow("three rows stay") << QStringList{"1|A", "2|B", "9|C"} << QStringList{"1|A", "2|B", "9|C"};
}

void TableSetupTest::hotkeysAreRenumbered()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QVERIFY(createPrefix(db(), QStringLiteral("hotkeyTb"), -1));
    for (const QString &row : before) {
        const QStringList parts = row.split(QLatin1Char('|'));
        // The id is written explicitly to override the automatic numbering, since the cases depend
        // on the starting ids.
        QVERIFY(exec(db(), QStringLiteral("INSERT INTO hotkeyTb (hkid, hotkeyName, hotkeyContent) VALUES (?, ?, 'k')"),
                     {parts.at(0).toInt(), parts.at(1)}));
    }
    // Only hotkeyTb exists beforehand, so the run counts as a new file and returns 1, but the
    // existing rows must still be kept and renumbered.
    QCOMPARE(runSetUp(), 1);
    QCOMPARE(rows(db(), QStringLiteral("SELECT hkid, hotkeyName FROM hotkeyTb ORDER BY hkid")), after);
}

void TableSetupTest::tableNamesInOtherCaseCountAsPresent()
{
    // A V2 file whose tables were created under other spellings.
    QVERIFY(createPrefix(db(), QStringLiteral("DeviceV2"), -1, QStringLiteral("DEVICEV2")));
    // SQLite matches table names without regard to case but stores the spelling used at creation.
    // A case-sensitive check would miss these tables, and creating them again would fail.
    QVERIFY(createPrefix(db(), QStringLiteral("hotkeyTb"), -1, QStringLiteral("hotkeytb")));
    QVERIFY(createPrefix(db(), QStringLiteral("additionalData"), -1, QStringLiteral("AdditionalData")));
    QVERIFY(exec(db(), QStringLiteral("INSERT INTO hotkeytb (hkid, hotkeyName, hotkeyContent) VALUES (1, 'Zoom', '')")));
    QVERIFY(exec(db(), QStringLiteral("INSERT INTO hotkeytb (hkid, hotkeyName, hotkeyContent) VALUES (2, 'Mute', '')")));
    QVERIFY(exec(db(), QStringLiteral("INSERT INTO DEVICEV2 (deviceName, cameraName, cameraAccount, cameraPassword, "
                                      "connectType, uniqueID, cameraID, supportAutoFocus) "
                                      "VALUES ('g', 'c', 'a', 'p', '0', 'u', 'i', '0')")));

    // 0 shows that "DEVICEV2" was taken for an existing V2 table.
    QCOMPARE(runSetUp(), 0);
    QVERIFY(MicLogCapture::instance().contains(QStringLiteral("isDbV1Exist=0, isDbV2Exist=1, isTableAdditionalExist=1")));
    QStringList expected = kNewFileTables;
    // The anchors limit the replacement to the whole name. The old spellings must survive the
    // set-up, so the expected list is changed to match them.
    expected.replaceInStrings(QRegularExpression(QStringLiteral("^DeviceV2$")), QStringLiteral("DEVICEV2"));
    expected.replaceInStrings(QRegularExpression(QStringLiteral("^hotkeyTb$")), QStringLiteral("hotkeytb"));
    expected.replaceInStrings(QRegularExpression(QStringLiteral("^additionalData$")), QStringLiteral("AdditionalData"));
    QCOMPARE(tableNames(db()), sortedCaseInsensitive(expected));
    // The renumbering also runs on the V2 path and under the other spelling: 1 and 2 become 3 and
    // 4.
    QCOMPARE(rows(db(), QStringLiteral("SELECT hkid, hotkeyName FROM hotkeyTb ORDER BY hkid")),
             (QStringList{QStringLiteral("3|Zoom"), QStringLiteral("4|Mute")}));
    QCOMPARE(groups().size(), 1);
    // coverageData did not exist at the start, so it was created and filled with nine rows for the
    // single group.
    QCOMPARE(rows(db(), QStringLiteral("SELECT count(*) FROM coverageData")), QStringList{QStringLiteral("9")});
}

QTEST_GUILESS_MAIN(TableSetupTest)
#include "tst_dbmanager_tablesetup.moc"
