// A whole group written in one transaction: storeGroup and rewriteGroup store
// the very rows of the one-by-one calls, and a failure in a later statement
// leaves every table as it was before the write.
//
// Failures are injected with a trigger that aborts the statement of one
// table. The driver comes from CAMVOX_TEST_SQL_DRIVER (see TestDatabase).

#include "database/DeviceManager.h"
#include "foundation/CoverageData.h"
#include "foundation/PTZDevice.h"
#include "GroupFactory.h"
#include "TableFixture.h"

#include <QtTest>

#include <memory>

namespace {

// Row i differs from its neighbours in every coordinate, so a swapped or repeated row shows up: i
// = 1 gives left 11, right 21, top 31, bottom 41. did stays 0 until a write fills in the id of the
// group, which the tests rely on to see whether that happened.
QList<CoverageData> coverageRows(int count)
{
    QList<CoverageData> rows;
    for (int i = 0; i < count; ++i) {
        CoverageData row;
        row.profileId = 3;
        row.did = 0;
        row.coverageIdx = i;
        row.left = 10 + i;
        row.right = 20 + i;
        row.top = 30 + i;
        row.bottom = 40 + i;
        rows.append(row);
    }
    return rows;
}

// The event goes to %1 and the table to %2. In SQLite, RAISE(ABORT) undoes the failing statement
// but keeps the transaction and its earlier statements, so only a rollback by the caller can
// restore the other tables. The trigger name is fixed: one such trigger can exist per database,
// and it is dropped by that name.
QString failingTrigger(const QString &table, const QString &event)
{
    return QStringLiteral("CREATE TRIGGER injected_failure BEFORE %1 ON %2 BEGIN "
                          "SELECT RAISE(ABORT, 'injected failure'); END")
        .arg(event, table);
}

} // namespace

// Compares two separate databases: one filled by single calls as the reference, the other by the
// whole-group call. The failure tests need only the first and compare its snapshot before and
// after.
class GroupWriteTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void storeGroupWritesTheRowsOfTheSingleCalls_data();
    void storeGroupWritesTheRowsOfTheSingleCalls();
    void interruptedStoreLeavesTablesAsBefore_data();
    void interruptedStoreLeavesTablesAsBefore();
    void rewriteGroupWritesTheRowsOfTheSingleCalls();
    void interruptedRewriteLeavesGroupAsBefore_data();
    void interruptedRewriteLeavesGroupAsBefore();
    void rewriteOfMissingGroupChangesNothing();

private:
    // A stored group (one-by-one calls) to have something to keep.
    void storeOneByOne(TableFixture &fixture, PTZDevice &device, QList<CoverageData> &coverage, bool calibration);

    std::unique_ptr<TableFixture> m_one;
    std::unique_ptr<TableFixture> m_two;
};

// Runs before each data row too, so every case starts on new fixtures. A QVERIFY that fails here
// makes QtTest skip the test function.
void GroupWriteTest::init()
{
    m_one.reset(new TableFixture);
    m_two.reset(new TableFixture);
    QVERIFY(m_one->open());
    QVERIFY(m_two->open());
}

void GroupWriteTest::cleanup()
{
    m_one.reset();
    m_two.reset();
}

// The device goes first because its did keys all the other rows. A failing QVERIFY returns from
// this helper only: the test is marked failed, but the calling function carries on.
void GroupWriteTest::storeOneByOne(TableFixture &fixture, PTZDevice &device, QList<CoverageData> &coverage,
                                   bool calibration)
{
    DeviceManager &manager = fixture.manager();
    QVERIFY(manager.addDevice(device, fixture.db()));
    // The remarks row takes the did of its group as its own id, and the calibration row below does
    // the same with cid.
    device.aid = device.did;
    QVERIFY(manager.addAdditionalData(device, fixture.db()));
    if (calibration) {
        device.cid = device.did;
        QVERIFY(manager.addCalibrationData(device, fixture.db()));
    }
    // Iterates by reference so that the caller's rows carry the did as well, not just the stored
    // ones.
    for (CoverageData &row : coverage) {
        row.did = device.did;
        QVERIFY(manager.addCoverageData(row, fixture.db()));
    }
}

void GroupWriteTest::storeGroupWritesTheRowsOfTheSingleCalls_data()
{
    QTest::addColumn<bool>("calibration");
    QTest::addColumn<int>("coverageCount");
    QTest::newRow("group, remarks, calibration, coverage") << true << 3;
    QTest::newRow("group and remarks only") << false << 0;
}

void GroupWriteTest::storeGroupWritesTheRowsOfTheSingleCalls()
{
    QFETCH(bool, calibration);
    QFETCH(int, coverageCount);

    PTZDevice single = GroupFactory::distinct(QStringLiteral("g"), 7);
    single.cameraIP = QStringLiteral("192.168.001.010");
    QList<CoverageData> singleCoverage = coverageRows(coverageCount);
    storeOneByOne(*m_one, single, singleCoverage, calibration);

    // Built from the same name and seed as the first record, so any difference found later comes
    // from the write path and not from the input.
    PTZDevice whole = GroupFactory::distinct(QStringLiteral("g"), 7);
    whole.cameraIP = QStringLiteral("192.168.001.010");
    QList<CoverageData> wholeCoverage = coverageRows(coverageCount);
    QVERIFY(m_two->manager().storeGroup(whole, wholeCoverage,
                                        calibration ? DeviceManager::CalibrationRow::Store
                                                    : DeviceManager::CalibrationRow::Skip,
                                        m_two->db()));

    // Both databases started out alike, so the ids they hand out must agree as well. The checks
    // after this one cover what the calls write back into the caller's record, which a snapshot of
    // the tables cannot show.
    QCOMPARE(m_two->snapshot(), m_one->snapshot());
    QCOMPARE(whole.did, single.did);
    QCOMPARE(whole.aid, single.aid);
    QCOMPARE(whole.cid, single.cid);
    QCOMPARE(whole.cameraIP, single.cameraIP);
    for (int i = 0; i < coverageCount; ++i)
        QCOMPARE(wholeCoverage.at(i).did, whole.did);
}

// Each row blocks a different table, so the write breaks off at a different statement and has
// different earlier work to undo.
void GroupWriteTest::interruptedStoreLeavesTablesAsBefore_data()
{
    QTest::addColumn<QString>("failingTable");
    QTest::newRow("remarks row") << QStringLiteral("additionalData");
    QTest::newRow("calibration row") << QStringLiteral("calibrationData");
    QTest::newRow("coverage rows") << QStringLiteral("coverageData");
}

void GroupWriteTest::interruptedStoreLeavesTablesAsBefore()
{
    QFETCH(QString, failingTable);

    PTZDevice earlier = GroupFactory::distinct(QStringLiteral("earlier"), 1);
    QList<CoverageData> earlierCoverage = coverageRows(1);
    // The earlier group makes the snapshot non-trivial: a rollback that wiped existing rows would
    // be noticed too.
    storeOneByOne(*m_one, earlier, earlierCoverage, true);
    const auto before = m_one->snapshot();
    QVERIFY(m_one->exec(failingTrigger(failingTable, QStringLiteral("INSERT"))));

    PTZDevice device = GroupFactory::distinct(QStringLiteral("new"), 2);
    // Recognisable ids that must survive the failed call. If storeGroup copied new ids into the
    // record before the commit, one of these would have changed.
    device.did = 41;
    device.aid = 42;
    device.cid = 43;
    QList<CoverageData> coverage = coverageRows(2);
    QVERIFY(!m_one->manager().storeGroup(device, coverage, DeviceManager::CalibrationRow::Store, m_one->db()));

    QCOMPARE(m_one->snapshot(), before);
    QCOMPARE(device.did, 41u);
    QCOMPARE(device.aid, 42u);
    QCOMPARE(device.cid, 43u);
    // coverageRows sets did to 0, so 0 here means the failed call did not leave the id of a
    // vanished group in the caller's rows.
    QCOMPARE(coverage.at(0).did, 0u);
    // The connection is usable afterwards: no transaction was left open.
    QVERIFY(m_one->exec(QStringLiteral("DROP TRIGGER injected_failure")));
    QVERIFY(m_one->manager().storeGroup(device, coverage, DeviceManager::CalibrationRow::Store, m_one->db()));
    QVERIFY(m_one->snapshot() != before);
}

void GroupWriteTest::rewriteGroupWritesTheRowsOfTheSingleCalls()
{
    // The group is the first one in each database and gets id 1 in both, which the ids assigned to
    // the changed record below depend on.
    for (TableFixture *fixture : {m_one.get(), m_two.get()}) {
        PTZDevice device = GroupFactory::distinct(QStringLiteral("old"), 1);
        QList<CoverageData> none;
        storeOneByOne(*fixture, device, none, true);
    }
    PTZDevice changed = GroupFactory::distinct(QStringLiteral("changed"), 500);
    changed.did = changed.aid = changed.cid = 1;
    changed.cameraIP = QStringLiteral("010.000.000.007");

    PTZDevice single = changed;
    // Three separate updates form the reference. The last two take the row key as an argument,
    // while updateDevice gets only the record.
    QVERIFY(m_one->manager().updateDevice(single, m_one->db()));
    QVERIFY(m_one->manager().updateAdditionalData(single, m_one->db(), 1));
    QVERIFY(m_one->manager().updateCalibrationData(single, m_one->db(), 1));

    PTZDevice whole = changed;
    QVERIFY(m_two->manager().rewriteGroup(whole, m_two->db()));

    QCOMPARE(m_two->snapshot(), m_one->snapshot());
    QCOMPARE(whole.cameraIP, single.cameraIP);
}

void GroupWriteTest::interruptedRewriteLeavesGroupAsBefore_data()
{
    QTest::addColumn<QString>("failingTable");
    QTest::newRow("remarks row") << QStringLiteral("additionalData");
    QTest::newRow("calibration row") << QStringLiteral("calibrationData");
}

void GroupWriteTest::interruptedRewriteLeavesGroupAsBefore()
{
    QFETCH(QString, failingTable);

    PTZDevice device = GroupFactory::distinct(QStringLiteral("kept"), 1);
    QList<CoverageData> none;
    storeOneByOne(*m_one, device, none, true);
    const auto before = m_one->snapshot();
    QVERIFY(m_one->exec(failingTrigger(failingTable, QStringLiteral("UPDATE"))));

    PTZDevice changed = GroupFactory::distinct(QStringLiteral("changed"), 500);
    // The record must point at the stored group: a SQLite trigger fires per affected row, so an
    // update that matched no row would not raise the injected failure.
    changed.did = device.did;
    QVERIFY(!m_one->manager().rewriteGroup(changed, m_one->db()));
    QCOMPARE(m_one->snapshot(), before);
}

void GroupWriteTest::rewriteOfMissingGroupChangesNothing()
{
    const auto before = m_one->snapshot();
    PTZDevice device = GroupFactory::distinct(QStringLiteral("nowhere"), 1);
    // No group has been stored since init, so did 9 matches nothing. The rewrite has to report
    // failure rather than count an update of zero rows as success or insert a new group.
    device.did = 9;
    QVERIFY(!m_one->manager().rewriteGroup(device, m_one->db()));
    QCOMPARE(m_one->snapshot(), before);
}

QTEST_GUILESS_MAIN(GroupWriteTest)
#include "tst_database_groupwrite.moc"
