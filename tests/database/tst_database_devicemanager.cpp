// Schema, reading and storing of groups on a database file.
//
// The driver comes from CAMVOX_TEST_SQL_DRIVER (default "QSQLITE"), so the
// same suite runs over the encrypted driver as well (see TestDatabase).

#include "database/DeviceColumns.h"
#include "database/DeviceManager.h"
#include "ExpectedSchema.h"
#include "foundation/PTZDevice.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Every test gets an empty database file in a temporary directory and creates just the tables it
// needs. Most tests store records through the manager and read them back. Where the stored value
// itself matters, they write or query the column with plain SQL, because the manager converts some
// values on the way in and out. Comparisons run over the DeviceColumns lists, so a column added
// there is covered without a change to the tests.
class DeviceManagerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Schema
    void createsTableAsDeclared_data();
    void createsTableAsDeclared();
    void exportIniIsDropped();
    void oldDeviceLayoutReadsByPosition();

    // Reading and storing
    void fullRecordReadsBackMemberByMember();
    void outputIdReadsBackAsOneOrTwo_data();
    void outputIdReadsBackAsOneOrTwo();
    void defaultRecordIsStored();
    void nullRowReadsEmpty();
    void nullTextIsRefusedByNotNullColumns();
    void groupsReadSortedByNameWithTheirRows();
    void lastSideRowWins();
    void missingTableKeepsList();
    void emptyTableEmptiesList();
    void profileSelectsItsGroups();
    void storedCameraAddressIsNormalisedOnRead_data();
    void storedCameraAddressIsNormalisedOnRead();
    void addDeviceNormalisesCameraAddress_data();
    void addDeviceNormalisesCameraAddress();
    void addDeviceTwiceAddsSecondRow();
    void deletedDidIsNeverReused();
    void textIsBoundNotSpliced();
    void selectDeviceReadsOnlyTheGroupRow();
    void selectDeviceMissingRowLeavesRecord();
    void updateDeviceRewritesEveryColumn();
    void updateDeviceMissingRowChangesNothing();
    void updateDevicePresetRewritesOnlyChannels();
    void updateDevicePresetMissingRowFails();
    void sideRowsAreAddedUnchecked();

private:
    // Creates the three group tables; fails the test when one fails.
    bool createGroupTables();
    // A record whose every member holds a value of its own.
    static PTZDevice distinctRecord(int seed);
    // Stores `device` with remarks and calibration rows; answers its did.
    quint32 storeGroup(PTZDevice &device);
    // Reads with profile 0, which selects the groups of every profile.
    QList<PTZDevice> readAll();
    // Compares every member of the three group tables.
    static void compareMembers(const PTZDevice &actual, const PTZDevice &expected);

    // Declared before m_test so that it is destroyed after it: the database must be closed before
    // its directory is removed.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestDatabase> m_test;
    // Shared by all the tests. The database is passed to each call, so the manager can outlive the
    // database of a single test.
    DeviceManager m_manager;
};

namespace {

// The order of the three lists fixes the running number in distinctRecord and with it the integer
// each column gets.
QVector<DeviceColumn> allColumns()
{
    return DeviceColumns::deviceV2() + DeviceColumns::additionalData()
           + DeviceColumns::calibrationData();
}

// Statement that inserts a DeviceV2 row with the NOT NULL columns set to ''
// and every other column NULL.
QString nullRowInsert()
{
    QStringList columns;
    QStringList values;
    for (const DeviceColumn &c : DeviceColumns::deviceV2()) {
        // did is left out so that SQLite assigns the key.
        if (c.name == QLatin1String("did"))
            continue;
        columns << c.name;
        // An empty text satisfies NOT NULL, even in an INTEGER column, where SQLite stores it as
        // text. The row thus holds no usable value in any column but its key.
        values << (c.declaration.contains(QLatin1String("NOT NULL")) ? QStringLiteral("''")
                                                                      : QStringLiteral("NULL"));
    }
    return QStringLiteral("INSERT INTO DeviceV2 (%1) VALUES (%2)")
        .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
}

} // namespace

void DeviceManagerTest::initTestCase()
{
    // When this check fails, Qt Test runs none of the test functions, so no database is touched
    // outside an isolated environment.
    QVERIFY(TestEnvironment::isIsolated());
    // The driver depends on the environment, so the log records which one a run has used.
    qInfo("SQL driver: %s", qPrintable(TestDatabase::driverName()));
}

void DeviceManagerTest::init()
{
    // A new directory per test function and data row means a new file: no table exists yet and
    // keys start from the beginning.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_test.reset(new TestDatabase(m_dir->filePath(QStringLiteral("CamvoxDB.db"))));
    QVERIFY2(m_test->isOpen(), qPrintable(m_test->lastError()));
}

void DeviceManagerTest::cleanup()
{
    // The database goes first. Some platforms refuse to delete a file that is still open, and the
    // directory could then not be removed.
    m_test.reset();
    m_dir.reset();
}

bool DeviceManagerTest::createGroupTables()
{
    // Stops at the first table that cannot be created and answers false. It does not fail a test
    // by itself, so callers wrap it in QVERIFY.
    return m_manager.createDatabaseV2(m_test->db())
           && m_manager.createTableAdditionalData(m_test->db())
           && m_manager.createCalibrationTable(m_test->db());
}

// Walks the column lists and writes through their member pointers. An integer becomes seed * 1000
// + i, where i counts all columns, keys and texts included. The schema test expects 169 + 129 + 9
// = 307 columns, so seed 1 stays within 1001 to 1307 and seed 2 starts above 2000: no value occurs
// twice within a record or between two seeds.
PTZDevice DeviceManagerTest::distinctRecord(int seed)
{
    PTZDevice d;
    int i = 0;
    for (const DeviceColumn &c : allColumns()) {
        ++i;
        switch (c.kind) {
        case DeviceColumn::Text:
            // Quotes, a semicolon and letters outside ASCII travel as text.
            d.*c.text = QStringLiteral("%1 'v%2'; \u00e9\u4e2d").arg(c.name).arg(seed);
            break;
        case DeviceColumn::Int32:
            d.*c.int32 = seed * 1000 + i;
            break;
        case DeviceColumn::UInt32:
            break; // keys are set by the caller
        }
    }
    // The generated number would not survive a round trip, because everything but 2 reads back as
    // 1. With 2, a lost value can still be told from the fallback.
    d.outputId = 2;
    d.cameraIP = QStringLiteral("192.168.001.010");
    // A long text shows whether a value is cut off on its way to the file or back; the seed at its
    // end would be the first part lost.
    d.img1 = QString(5000, QLatin1Char('A')) + QString::number(seed);
    return d;
}

// The group row has to come first, since its new did becomes the key of both side rows. The record
// is changed on the way: it leaves with did, aid and cid set and the camera address normalised. 0
// means that one of the three inserts failed; rows added before that are not taken back here.
quint32 DeviceManagerTest::storeGroup(PTZDevice &device)
{
    if (!m_manager.addDevice(device, m_test->db()))
        return 0;
    device.aid = device.did;
    device.cid = device.did;
    if (!m_manager.addAdditionalData(device, m_test->db())
        || !m_manager.addCalibrationData(device, m_test->db()))
        return 0;
    return device.did;
}

QList<PTZDevice> DeviceManagerTest::readAll()
{
    QList<PTZDevice> list;
    m_manager.getDevice(list, m_test->db(), 0);
    return list;
}

// Covers the keys too, so the expected record needs the right did, aid and cid. A failing check
// returns from this helper only, and the calling test continues with its next line although it is
// already marked as failed.
void DeviceManagerTest::compareMembers(const PTZDevice &actual, const PTZDevice &expected)
{
    for (const DeviceColumn &c : allColumns()) {
        const QVariant a = c.value(actual);
        const QVariant e = c.value(expected);
        // Texts are cut to 60 characters in the message, as img1 alone is longer than 5000 in the
        // generated records.
        QVERIFY2(a == e, qPrintable(QStringLiteral("%1: %2 != %3")
                                        .arg(c.name, a.toString().left(60), e.toString().left(60))));
        // A null and an empty QString compare as equal, so the check above cannot tell them apart.
        // Records read from the database must hold texts that are not null.
        if (c.kind == DeviceColumn::Text)
            QVERIFY2(!(actual.*c.text).isNull(), qPrintable(c.name + QStringLiteral(" is null")));
    }
}

// ---- Schema ----------------------------------------------------------------

void DeviceManagerTest::createsTableAsDeclared_data()
{
    // The counts stand here on their own, apart from ExpectedSchema, so a column dropped from both
    // the program and the expected schema is still noticed.
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("count");
    QTest::newRow("DeviceV2") << "DeviceV2" << 169;
    QTest::newRow("additionalData") << "additionalData" << 129;
    QTest::newRow("calibrationData") << "calibrationData" << 9;
    QTest::newRow("coverageData") << "coverageData" << 8;
    QTest::newRow("exportIni") << "exportIni" << 4;
    QTest::newRow("hotkeyTb") << "hotkeyTb" << 3;
    QTest::newRow("profileTb") << "profileTb" << 27;
    QTest::newRow("deviceTb") << "deviceTb" << 14;
    QTest::newRow("manualSourceTb") << "manualSourceTb" << 8;
    QTest::newRow("liveModeSourceTb") << "liveModeSourceTb" << 6;
}

void DeviceManagerTest::createsTableAsDeclared()
{
    QFETCH(QString, table);
    QFETCH(int, count);
    QSqlDatabase &db = m_test->db();
    // The last table has no test of its name and is reached by falling through. A table added to
    // the data rows needs its own branch, or it would end up creating liveModeSourceTb.
    auto create = [&]() {
        if (table == QLatin1String("DeviceV2"))
            return m_manager.createDatabaseV2(db);
        if (table == QLatin1String("additionalData"))
            return m_manager.createTableAdditionalData(db);
        if (table == QLatin1String("calibrationData"))
            return m_manager.createCalibrationTable(db);
        if (table == QLatin1String("coverageData"))
            return m_manager.createTableCoverageData(db);
        if (table == QLatin1String("exportIni"))
            return m_manager.createTableExportIni(db);
        if (table == QLatin1String("hotkeyTb"))
            return m_manager.createTableHotkeyTb(db);
        if (table == QLatin1String("profileTb"))
            return m_manager.createTableProfileTb(db);
        if (table == QLatin1String("deviceTb"))
            return m_manager.createTableDeviceTb(db);
        if (table == QLatin1String("manualSourceTb"))
            return m_manager.createTableManualSourceTb(db);
        return m_manager.createTableLiveModeSourceTb(db);
    };

    QVERIFY(create());
    const QStringList names = m_test->columnNames(table);
    // The number is compared first because it gives a shorter message than two long lists of
    // names. The names then settle the order.
    QCOMPARE(names.size(), count);
    QCOMPARE(names, ExpectedSchema::names(table));
    // SQLite keeps the text of the CREATE statement. Comparing it covers types, defaults and
    // constraints, which the column names do not show.
    QCOMPARE(m_test->storedCreateStatement(table), ExpectedSchema::createStatement(table));
    // The table exists now: a second creation fails, except for exportIni,
    // whose creation keeps an existing table and reports success.
    if (table == QLatin1String("exportIni"))
        QVERIFY(create());
    else
        QVERIFY(!create());
}

void DeviceManagerTest::exportIniIsDropped()
{
    // Dropping a table that is not there is reported as a failure, unlike creating exportIni
    // twice, which succeeds.
    QVERIFY(!m_manager.deleteTableExportIni(m_test->db()));
    QVERIFY(m_manager.createTableExportIni(m_test->db()));
    QVERIFY(m_manager.deleteTableExportIni(m_test->db()));
    QVERIFY(m_test->storedCreateStatement(QStringLiteral("exportIni")).isEmpty());
}

void DeviceManagerTest::oldDeviceLayoutReadsByPosition()
{
    // The program never creates Device; an old file is built here from the
    // read map, and a row read back by position lands in the named members.
    QVERIFY(m_test->exec(ExpectedSchema::createStatement(QStringLiteral("Device"))));
    QCOMPARE(m_test->columnNames(QStringLiteral("Device")), ExpectedSchema::names(QStringLiteral("Device")));

    // Each value names its own position: "v2" to "v23", with the integer 7 for the key in position
    // 1. A member that receives the wrong column gives the position away.
    QVariantList values;
    QStringList placeholders;
    for (int pos = 1; pos <= 23; ++pos) {
        values << (pos == 1 ? QVariant(7) : QVariant(QStringLiteral("v%1").arg(pos)));
        placeholders << QStringLiteral("?");
    }
    // The INSERT names no columns, so the values land strictly by position.
    QVERIFY(m_test->exec(QStringLiteral("INSERT INTO Device VALUES (%1)").arg(placeholders.join(QLatin1Char(','))),
                         values));
    QSqlQuery query(m_test->db());
    QVERIFY(query.exec(QStringLiteral("SELECT * FROM Device")));
    QVERIFY(query.next());
    PTZDevice d;
    const QVector<DeviceColumn> &map = DeviceColumns::deviceV1();
    // The entry i of the map takes result column i, counted from zero, so position 8 is index 7
    // and fills linkState with "v8". A missing or additional entry in the map would shift all the
    // members after it.
    for (int i = 0; i < map.size(); ++i)
        map.at(i).assign(d, query.value(i));
    QCOMPARE(d.did, 7u);
    QCOMPARE(d.deviceName, QStringLiteral("v2"));
    QCOMPARE(d.linkState, QStringLiteral("v8"));
    QCOMPARE(d.ch1, QStringLiteral("v9"));
    QCOMPARE(d.ch8, QStringLiteral("v16"));
    QCOMPARE(d.goPresetTime, QStringLiteral("v17"));
    QCOMPARE(d.goBackDefaultTime, QStringLiteral("v18"));
    QCOMPARE(d.cameraAccount, QStringLiteral("v19"));
    QCOMPARE(d.cameraPassword, QStringLiteral("v20"));
    QCOMPARE(d.connectType, QStringLiteral("v21"));
    QCOMPARE(d.uniqueID, QStringLiteral("v22"));
    QCOMPARE(d.cameraID, QStringLiteral("v23"));
}

// ---- Reading and storing ---------------------------------------------------

void DeviceManagerTest::fullRecordReadsBackMemberByMember()
{
    QVERIFY(createGroupTables());
    PTZDevice device = distinctRecord(1);
    // Copied before the insert, because addDevice changes the record by setting did and
    // normalising the address.
    const PTZDevice written = device;

    QVERIFY(m_manager.addDevice(device, m_test->db()));
    QVERIFY(device.did > 0);
    QCOMPARE(device.cameraIP, QStringLiteral("192.168.1.10"));
    device.aid = device.did;
    device.cid = device.did;
    QVERIFY(m_manager.addAdditionalData(device, m_test->db()));
    QVERIFY(m_manager.addCalibrationData(device, m_test->db()));

    const QList<PTZDevice> list = readAll();
    QCOMPARE(list.size(), 1);

    // Built from the copy and not from the returned record, so that a member changed by addDevice
    // without need would be noticed. Only the three keys and the address are allowed to differ.
    PTZDevice expected = written;
    expected.did = expected.aid = expected.cid = device.did;
    expected.cameraIP = QStringLiteral("192.168.1.10");
    compareMembers(list.first(), expected);
    // Reading normalises the address as well, so the list cannot show what was stored. The direct
    // query proves that the file already holds the short form.
    QCOMPARE(m_test->value(QStringLiteral("SELECT cameraIP FROM DeviceV2")).toString(),
             QStringLiteral("192.168.1.10"));
}

void DeviceManagerTest::outputIdReadsBackAsOneOrTwo_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("expected");
    // Only 2 reads as 2. Every other stored value falls back to 1, whether it is below, between or
    // above the two outputs.
    QTest::newRow("2") << QVariant(2) << 2;
    QTest::newRow("1") << QVariant(1) << 1;
    QTest::newRow("0") << QVariant(0) << 1;
    QTest::newRow("3") << QVariant(3) << 1;
    QTest::newRow("-1") << QVariant(-1) << 1;
    // A QVariant made from a type alone is null and is bound as SQL NULL.
    QTest::newRow("NULL") << QVariant(QVariant::Int) << 1;
}

void DeviceManagerTest::outputIdReadsBackAsOneOrTwo()
{
    QFETCH(QVariant, stored);
    QFETCH(int, expected);
    QVERIFY(createGroupTables());
    PTZDevice device = distinctRecord(1);
    QVERIFY(m_manager.addDevice(device, m_test->db()));
    // Written by SQL, so that the odd values get into the file without passing through the
    // manager.
    QVERIFY(m_test->exec(QStringLiteral("UPDATE DeviceV2 SET outputId = ? WHERE did = ?"),
                         {stored, device.did}));
    const QList<PTZDevice> list = readAll();
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().outputId, expected);
}

void DeviceManagerTest::defaultRecordIsStored()
{
    QVERIFY(createGroupTables());
    PTZDevice device;
    QVERIFY(m_manager.addDevice(device, m_test->db()));
    QVERIFY(device.did > 0);
    const QList<PTZDevice> list = readAll();
    QCOMPARE(list.size(), 1);
    // The group has no remarks or calibration row, so aid and cid stay 0 and their texts are
    // empty. Apart from did, the record must come back equal to a new one.
    PTZDevice expected;
    expected.did = device.did;
    compareMembers(list.first(), expected);
    // Empty texts are stored as text, not as NULL.
    QCOMPARE(m_test->value(QStringLiteral("SELECT count(*) FROM DeviceV2 WHERE ch1 IS NULL OR cameraIP IS NULL "
                                          "OR micPassword IS NULL OR channelPickupMicModel IS NULL"))
                 .toInt(),
             0);
}

void DeviceManagerTest::nullRowReadsEmpty()
{
    QVERIFY(createGroupTables());
    // The columns hold NULL or an empty text, and the read must turn both into usable members.
    QVERIFY2(m_test->exec(nullRowInsert()), qPrintable(m_test->lastError()));
    const quint32 did = m_test->value(QStringLiteral("SELECT did FROM DeviceV2")).toUInt();
    // Side rows with NULL wherever the table allows it.
    QVERIFY(m_test->exec(QStringLiteral("INSERT INTO additionalData (aid) VALUES (?)"), {did}));
    QVERIFY(m_test->exec(QStringLiteral("INSERT INTO calibrationData (cid, calibrationState, calibrationPara, "
                                        "calibrationPos, centerPos) VALUES (?, '', '', '', '')"),
                         {did}));

    const QList<PTZDevice> list = readAll();
    QCOMPARE(list.size(), 1);
    const PTZDevice &d = list.first();
    // Texts must be empty but not null, and integers 0, with outputId as the exception that falls
    // back to 1. The unsigned keys are skipped here and compared below.
    for (const DeviceColumn &c : allColumns()) {
        if (c.kind == DeviceColumn::Text) {
            QVERIFY2(!(d.*c.text).isNull() && (d.*c.text).isEmpty(), qPrintable(c.name));
        } else if (c.kind == DeviceColumn::Int32) {
            QVERIFY2(d.*c.int32 == (c.name == QLatin1String("outputId") ? 1 : 0), qPrintable(c.name));
        }
    }
    QCOMPARE(d.intensityThreshold, 0);
    QCOMPARE(d.multipleSpeakerTriggerTime, 0);
    QCOMPARE(d.port, QString(""));
    QCOMPARE(d.did, did);
    QCOMPARE(d.aid, did);
    QCOMPARE(d.cid, did);

    // selectDevice is a second way to read a group row and has to treat NULL in the same manner as
    // getDevice.
    PTZDevice selected;
    QVERIFY(m_manager.selectDevice(did, selected, m_test->db()));
    QVERIFY(selected.port.isEmpty() && !selected.port.isNull());
    QVERIFY(selected.selectCoverage.isEmpty() && !selected.selectCoverage.isNull());
    QCOMPARE(selected.intensityThreshold, 0);
}

void DeviceManagerTest::nullTextIsRefusedByNotNullColumns()
{
    QVERIFY(createGroupTables());
    PTZDevice device;
    // A recognisable key, to show that a failed insert leaves the did of the record as it was.
    device.did = 77;
    // A null QString is bound as NULL, which the NOT NULL column refuses, and the insert fails as
    // a whole. The same happens with centerPos in the calibration row below.
    device.deviceName = QString();
    device.cameraIP = QStringLiteral("010.000.000.001");
    QVERIFY(!m_manager.addDevice(device, m_test->db()));
    QCOMPARE(device.did, 77u);
    // The address was normalised once the statement had prepared.
    QCOMPARE(device.cameraIP, QStringLiteral("10.0.0.1"));
    QCOMPARE(m_test->value(QStringLiteral("SELECT count(*) FROM DeviceV2")).toInt(), 0);

    PTZDevice calibration;
    calibration.cid = 1;
    calibration.centerPos = QString();
    QVERIFY(!m_manager.addCalibrationData(calibration, m_test->db()));
}

void DeviceManagerTest::groupsReadSortedByNameWithTheirRows()
{
    QVERIFY(createGroupTables());
    const QStringList names{QStringLiteral("lobby"), QStringLiteral("Room B"), QStringLiteral("alpha"),
                            QStringLiteral("Zeta")};
    for (const QString &name : names) {
        // The position in the list, 0 to 3, serves as seed, so the groups differ in their other
        // members too.
        PTZDevice device = distinctRecord(names.indexOf(name));
        device.deviceName = name;
        device.remarks1 = name + QStringLiteral(" remark");
        device.calibrationPara = name + QStringLiteral(" calibration");
        QVERIFY(storeGroup(device) > 0);
    }
    // A group without remarks and calibration rows.
    PTZDevice bare;
    bare.deviceName = QStringLiteral("bare");
    QVERIFY(m_manager.addDevice(bare, m_test->db()));

    const QList<PTZDevice> list = readAll();
    // The names were stored in a different order, so the sorting must come from the read. In byte
    // order "Zeta" (Z is 90) comes before "alpha" (a is 97); a sort that ignored case would put
    // "alpha" first.
    QStringList order;
    for (const PTZDevice &d : list)
        order << d.deviceName;
    // Byte order: capitals before small letters.
    QCOMPARE(order, (QStringList{QStringLiteral("Room B"), QStringLiteral("Zeta"), QStringLiteral("alpha"),
                                 QStringLiteral("bare"), QStringLiteral("lobby")}));
    // Remarks and calibration texts carry the group's name, so a side row attached to the wrong
    // group is found even when the sorting is right. The group without side rows must appear all
    // the same, with keys 0 and empty texts.
    for (const PTZDevice &d : list) {
        if (d.deviceName == QLatin1String("bare")) {
            QCOMPARE(d.aid, 0u);
            QCOMPARE(d.cid, 0u);
            QVERIFY(d.remarks1.isEmpty() && !d.remarks1.isNull());
            QVERIFY(d.calibrationPara.isEmpty() && !d.calibrationPara.isNull());
            continue;
        }
        QCOMPARE(d.aid, d.did);
        QCOMPARE(d.cid, d.did);
        QCOMPARE(d.remarks1, d.deviceName + QStringLiteral(" remark"));
        QCOMPARE(d.calibrationPara, d.deviceName + QStringLiteral(" calibration"));
        QCOMPARE(d.cameraIP, QStringLiteral("192.168.1.10"));
    }
}

void DeviceManagerTest::lastSideRowWins()
{
    QVERIFY(createGroupTables());
    PTZDevice device = distinctRecord(1);
    QVERIFY(storeGroup(device) > 0);
    // The copy has the same aid and cid, and the two calls below insert second rows for them
    // rather than replacing the first. The read must still return one group and take its values
    // from the rows added last.
    PTZDevice later = device;
    later.remarks7 = QStringLiteral("later remark");
    later.centerPos = QStringLiteral("later centre");
    QVERIFY(m_manager.addAdditionalData(later, m_test->db()));
    QVERIFY(m_manager.addCalibrationData(later, m_test->db()));
    const QList<PTZDevice> list = readAll();
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().remarks7, QStringLiteral("later remark"));
    QCOMPARE(list.first().centerPos, QStringLiteral("later centre"));
}

void DeviceManagerTest::missingTableKeepsList()
{
    // No table has been created in this test, so the read fails. The caller's list must then stay
    // as it was, in contrast to emptyTableEmptiesList, where a read that works but finds nothing
    // clears it.
    QList<PTZDevice> list;
    PTZDevice kept;
    kept.did = 5;
    list << kept;
    m_manager.getDevice(list, m_test->db(), 0);
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().did, 5u);
}

void DeviceManagerTest::emptyTableEmptiesList()
{
    QVERIFY(createGroupTables());
    QList<PTZDevice> list;
    list << PTZDevice();
    m_manager.getDevice(list, m_test->db(), 0);
    QVERIFY(list.isEmpty());
}

void DeviceManagerTest::profileSelectsItsGroups()
{
    QVERIFY(createGroupTables());
    // The last group gets profile 9 only to have it set to NULL below. It then belongs to no
    // profile but must still appear when all the groups are asked for.
    const QList<int> profiles{0, 3, 3, 5, 9};
    for (int i = 0; i < profiles.size(); ++i) {
        PTZDevice device;
        device.deviceName = QStringLiteral("group%1").arg(i);
        device.profileId = profiles.at(i);
        QVERIFY(m_manager.addDevice(device, m_test->db()));
    }
    QVERIFY(m_test->exec(QStringLiteral("UPDATE DeviceV2 SET profileId = NULL WHERE deviceName = 'group4'")));

    auto namesOf = [&](int profile) {
        QList<PTZDevice> list;
        m_manager.getDevice(list, m_test->db(), profile);
        QStringList names;
        for (const PTZDevice &d : list)
            names << d.deviceName;
        return names;
    };
    QCOMPARE(namesOf(3), (QStringList{QStringLiteral("group1"), QStringLiteral("group2")}));
    QCOMPARE(namesOf(5), QStringList{QStringLiteral("group3")});
    // 0 and negative numbers select no profile in particular: all five groups come back, including
    // the one with NULL.
    QCOMPARE(namesOf(0).size(), 5);
    QCOMPARE(namesOf(-1).size(), 5);
}

void DeviceManagerTest::storedCameraAddressIsNormalisedOnRead_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    // Of these cases only the address with four numeric parts is rewritten. A host name and an
    // address with three parts come back as they were stored.
    QTest::newRow("leading zeros") << "192.168.001.020" << "192.168.1.20";
    QTest::newRow("host name") << "camera.local" << "camera.local";
    QTest::newRow("three parts") << "10.0.1" << "10.0.1";
    QTest::newRow("empty") << "" << "";
}

void DeviceManagerTest::storedCameraAddressIsNormalisedOnRead()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    QVERIFY(createGroupTables());
    PTZDevice device;
    QVERIFY(m_manager.addDevice(device, m_test->db()));
    // Goes past addDevice, which would have normalised the address already. There is one row, so
    // no WHERE is needed.
    QVERIFY(m_test->exec(QStringLiteral("UPDATE DeviceV2 SET cameraIP = ?"), {stored}));
    QCOMPARE(readAll().first().cameraIP, expected);
    PTZDevice selected;
    // Both ways of reading must agree on the address, the list read above and the single read
    // here.
    QVERIFY(m_manager.selectDevice(device.did, selected, m_test->db()));
    QCOMPARE(selected.cameraIP, expected);
}

void DeviceManagerTest::addDeviceNormalisesCameraAddress_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("stored");
    QTest::newRow("leading zeros") << "192.168.001.010" << "192.168.1.10";
    // Five numeric parts are not an address of four, so the text stays untouched.
    QTest::newRow("five parts") << "1.2.3.4.5" << "1.2.3.4.5";
    QTest::newRow("host name") << "camera.local" << "camera.local";
    QTest::newRow("empty") << "" << "";
}

void DeviceManagerTest::addDeviceNormalisesCameraAddress()
{
    QFETCH(QString, given);
    QFETCH(QString, stored);
    QVERIFY(createGroupTables());
    PTZDevice device;
    device.cameraIP = given;
    QVERIFY(m_manager.addDevice(device, m_test->db()));
    // The record and the stored column must agree after the call, so the caller goes on with the
    // same address that a later read returns.
    QCOMPARE(device.cameraIP, stored);
    QCOMPARE(m_test->value(QStringLiteral("SELECT cameraIP FROM DeviceV2")).toString(), stored);
}

void DeviceManagerTest::addDeviceTwiceAddsSecondRow()
{
    QVERIFY(createGroupTables());
    PTZDevice device = distinctRecord(1);
    QVERIFY(m_manager.addDevice(device, m_test->db()));
    const quint32 first = device.did;
    device.ch1 = QStringLiteral("second");
    // The record still carries the did of the first row. addDevice pays no attention to it and
    // inserts again; changing an existing row is up to updateDevice.
    QVERIFY(m_manager.addDevice(device, m_test->db()));
    QVERIFY(device.did > first);
    QCOMPARE(m_test->value(QStringLiteral("SELECT count(*) FROM DeviceV2")).toInt(), 2);
    // distinctRecord gives the same values for the same seed, so calling it again yields the text
    // that the first row was stored with.
    QCOMPARE(m_test->value(QStringLiteral("SELECT ch1 FROM DeviceV2 WHERE did = %1").arg(first)).toString(),
             distinctRecord(1).ch1);
}

void DeviceManagerTest::deletedDidIsNeverReused()
{
    QVERIFY(createGroupTables());
    PTZDevice a, b, c;
    QVERIFY(m_manager.addDevice(a, m_test->db()));
    QVERIFY(m_manager.addDevice(b, m_test->db()));
    // Deletes the row with the highest key. A plain SQLite integer key would hand out highest + 1
    // again, which is the same did. Side rows can outlive their group, so a reused did would
    // attach old calibration data to a new group.
    QVERIFY(m_test->exec(QStringLiteral("DELETE FROM DeviceV2 WHERE did = ?"), {b.did}));
    QVERIFY(m_manager.addDevice(c, m_test->db()));
    QVERIFY(c.did > b.did);
}

void DeviceManagerTest::textIsBoundNotSpliced()
{
    QVERIFY(createGroupTables());
    PTZDevice device;
    // Pasted into a statement, this name would close the value list and drop the table. It must
    // come back letter by letter as an ordinary name.
    device.deviceName = QStringLiteral("x'); DROP TABLE DeviceV2; --");
    device.remarks1 = QStringLiteral("'\"; DELETE FROM additionalData; --");
    QVERIFY(storeGroup(device) > 0);
    const QList<PTZDevice> list = readAll();
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().deviceName, device.deviceName);
    QCOMPARE(list.first().remarks1, device.remarks1);
}

void DeviceManagerTest::selectDeviceReadsOnlyTheGroupRow()
{
    QVERIFY(createGroupTables());
    PTZDevice device = distinctRecord(2);
    QVERIFY(storeGroup(device) > 0);

    PTZDevice selected;
    // Members that belong to the other two tables get marks of their own. The group does have
    // remarks and calibration rows, so a read that touched them would overwrite these values.
    selected.remarks3 = QStringLiteral("untouched");
    selected.aid = 999;
    selected.imgLogo = QStringLiteral("logo");
    QVERIFY(m_manager.selectDevice(device.did, selected, m_test->db()));
    for (const DeviceColumn &c : DeviceColumns::deviceV2())
        QVERIFY2(c.value(selected) == c.value(device), qPrintable(c.name));
    QCOMPARE(selected.remarks3, QStringLiteral("untouched"));
    QCOMPARE(selected.aid, 999u);
    QCOMPARE(selected.imgLogo, QStringLiteral("logo"));
    QCOMPARE(selected.cid, 0u);
}

void DeviceManagerTest::selectDeviceMissingRowLeavesRecord()
{
    QVERIFY(createGroupTables());
    PTZDevice device = distinctRecord(3);
    QVERIFY(m_manager.addDevice(device, m_test->db()));
    PTZDevice record = distinctRecord(4);
    const PTZDevice before = record;
    // The table has a single row, so did + 1 is free. The call answers false and leaves every
    // member alone; even the address keeps its leading zeros.
    QVERIFY(!m_manager.selectDevice(device.did + 1, record, m_test->db()));
    compareMembers(record, before);
    QCOMPARE(record.cameraIP, QStringLiteral("192.168.001.010"));
}

void DeviceManagerTest::updateDeviceRewritesEveryColumn()
{
    QVERIFY(createGroupTables());
    PTZDevice first = distinctRecord(1);
    PTZDevice other = distinctRecord(2);
    QVERIFY(storeGroup(first) > 0);
    QVERIFY(storeGroup(other) > 0);

    // The seed 5 changes every generated column, and the three keys are then taken from the first
    // group so that the update meets its row.
    PTZDevice changed = distinctRecord(5);
    changed.did = first.did;
    changed.aid = first.aid;
    changed.cid = first.cid;
    changed.remarks1 = first.remarks1; // remarks and calibration are not rewritten here
    QVERIFY(m_manager.updateDevice(changed, m_test->db()));
    QCOMPARE(changed.cameraIP, QStringLiteral("192.168.1.10"));

    QList<PTZDevice> list = readAll();
    QCOMPARE(list.size(), 2);
    for (const PTZDevice &d : list) {
        // The second group must be unchanged, which shows that the update is limited to the row
        // with the record's did. Only the columns of DeviceV2 are compared, as the side rows still
        // hold the old values.
        const PTZDevice &expected = d.did == first.did ? changed : other;
        for (const DeviceColumn &c : DeviceColumns::deviceV2())
            QVERIFY2(c.value(d) == c.value(expected), qPrintable(c.name));
    }
}

void DeviceManagerTest::updateDeviceMissingRowChangesNothing()
{
    QVERIFY(createGroupTables());
    PTZDevice stored = distinctRecord(1);
    QVERIFY(m_manager.addDevice(stored, m_test->db()));
    PTZDevice record = distinctRecord(2);
    record.did = stored.did + 10;
    const PTZDevice before = record;
    // A missing row counts as a failure here, while updateDeviceTb answers true in that case. The
    // record stays as it was, including the leading zeros of its address.
    QVERIFY(!m_manager.updateDevice(record, m_test->db()));
    compareMembers(record, before);
    // The stored group has no side rows, so the record expected from a read differs from the one
    // written: aid and cid are 0, and the 128 remarks and the calibration texts are empty. Its
    // address needs no change, as addDevice has already normalised it in the record.
    compareMembers(readAll().first(), [&] {
        PTZDevice e = stored;
        e.aid = e.cid = 0;
        for (int n = 1; n <= 128; ++n)
            e.setRemark(n, QString(""));
        for (const DeviceColumn &c : DeviceColumns::calibrationData())
            if (c.kind == DeviceColumn::Text)
                e.*c.text = QString("");
        return e;
    }());
}

void DeviceManagerTest::updateDevicePresetRewritesOnlyChannels()
{
    QVERIFY(createGroupTables());
    PTZDevice target = distinctRecord(1);
    PTZDevice bystander = distinctRecord(2);
    QVERIFY(m_manager.addDevice(target, m_test->db()));
    QVERIFY(m_manager.addDevice(bystander, m_test->db()));
    // A stored address with leading zeros is left as it is.
    QVERIFY(m_test->exec(QStringLiteral("UPDATE DeviceV2 SET cameraIP = '010.001.001.001' WHERE did = ?"),
                         {target.did}));
    target.cameraIP = QStringLiteral("10.1.1.1"); // as a read normalises it

    PTZDevice channels = distinctRecord(9);
    channels.did = bystander.did; // the record's own did plays no part
    // Gives each channel a text of its own: channel 5 gets "5#1" and channel 128 gets "128#0",
    // since 128 % 4 is 0.
    for (int n = 1; n <= 128; ++n)
        channels.setChannel(n, QStringLiteral("%1#%2").arg(n).arg(n % 4));
    // The key argument alone selects the row. The record carries the did of the other group, so an
    // update that went by the record would change the bystander.
    QVERIFY(m_manager.updateDevicePreset(channels, m_test->db(), int(target.did)));
    QCOMPARE(channels.did, bystander.did);

    PTZDevice readTarget, readBystander;
    QVERIFY(m_manager.selectDevice(target.did, readTarget, m_test->db()));
    QVERIFY(m_manager.selectDevice(bystander.did, readBystander, m_test->db()));
    for (const DeviceColumn &c : DeviceColumns::deviceV2()) {
        // The pattern wants digits right up to the end of the name, so ch1 to ch128 match while
        // channelPickupMicModel, which starts with the same letters, does not.
        const bool channel = QRegularExpression(QStringLiteral("^ch\\d+$")).match(c.name).hasMatch();
        // Channel columns must hold the new texts and every other column the old ones. The record
        // passed in differs from the target in those others too, so a column written by mistake
        // shows up.
        QVERIFY2(c.value(readTarget) == c.value(channel ? channels : target), qPrintable(c.name));
        QVERIFY2(c.value(readBystander) == c.value(bystander), qPrintable(c.name));
    }
    // Asked for by SQL because selectDevice would return the address normalised. The leading zeros
    // prove that the column itself was not rewritten.
    QCOMPARE(m_test->value(QStringLiteral("SELECT cameraIP FROM DeviceV2 WHERE did = %1").arg(target.did)).toString(),
             QStringLiteral("010.001.001.001"));
}

void DeviceManagerTest::updateDevicePresetMissingRowFails()
{
    QVERIFY(createGroupTables());
    PTZDevice stored;
    QVERIFY(m_manager.addDevice(stored, m_test->db()));
    PTZDevice channels;
    channels.ch1 = QStringLiteral("5#1");
    // Like updateDevice, this call reports a missing row as a failure. The existing row must not
    // receive the channel text instead.
    QVERIFY(!m_manager.updateDevicePreset(channels, m_test->db(), int(stored.did) + 1));
    QCOMPARE(readAll().first().ch1, QString(""));
}

void DeviceManagerTest::sideRowsAreAddedUnchecked()
{
    QVERIFY(createGroupTables());
    PTZDevice device;
    device.aid = 12; // no DeviceV2 row 12
    device.cid = 12;
    QVERIFY(m_manager.addAdditionalData(device, m_test->db()));
    // The same aid is accepted a second time, and so is the cid below. Neither table demands
    // unique keys or a matching group, so it is up to the caller to add one row per group.
    QVERIFY(m_manager.addAdditionalData(device, m_test->db()));
    QVERIFY(m_manager.addCalibrationData(device, m_test->db()));
    QVERIFY(m_manager.addCalibrationData(device, m_test->db()));
    QCOMPARE(m_test->value(QStringLiteral("SELECT count(*) FROM additionalData WHERE aid = 12")).toInt(), 2);
    QCOMPARE(m_test->value(QStringLiteral("SELECT count(*) FROM calibrationData WHERE cid = 12")).toInt(), 2);

    // Empty remarks are stored as empty texts, never NULL.
    QStringList nullTests;
    // Joins 128 conditions with OR, so a single NULL in any remarks column of any row would raise
    // the count above 0.
    for (int n = 1; n <= 128; ++n)
        nullTests << QStringLiteral("remarks%1 IS NULL").arg(n);
    QCOMPARE(m_test->value(QStringLiteral("SELECT count(*) FROM additionalData WHERE ")
                           + nullTests.join(QStringLiteral(" OR ")))
                 .toInt(),
             0);
    // Checks the last remarks column of both rows for a real empty text, which is where values
    // bound one place off would show.
    QCOMPARE(m_test->value(QStringLiteral("SELECT count(*) FROM additionalData WHERE remarks128 = ''")).toInt(), 2);
    QCOMPARE(m_test->value(QStringLiteral("SELECT count(*) FROM calibrationData WHERE img1 IS NULL "
                                          "OR imgLogo IS NULL")).toInt(),
             0);
}

QTEST_GUILESS_MAIN(DeviceManagerTest)
#include "tst_database_devicemanager.moc"
