// Coverage rows, settings-package rows and the highest group id.
#include "TableFixture.h"
#include "GroupFactory.h"
#include "MicLogCapture.h"

#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

// Builds a record with cvid left at its default. The edges are passed as left, right, top, bottom,
// not in the left, top, right, bottom order common for rectangles.
CoverageData coverage(int profile, quint32 did, int idx, int left, int right, int top, int bottom)
{
    CoverageData data;
    data.profileId = profile;
    data.did = did;
    data.coverageIdx = idx;
    data.left = left;
    data.right = right;
    data.top = top;
    data.bottom = bottom;
    return data;
}

} // namespace

// Each test gets its own database: Qt Test runs init() before and cleanup() after every test
// function and every data row, so ids start afresh and a dropped table does not affect the next
// test.
class CoverageExportTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TableFixture> fx;

private slots:
    void init()
    {
        fx.reset(new TableFixture);
        QVERIFY(fx->open());
    }
    void cleanup() { fx.reset(); }

    void defaults()
    {
        const CoverageData c;
        QCOMPARE(c.cvid, 0);
        QCOMPARE(c.profileId, 0);
        QCOMPARE(c.did, 0u);
        QCOMPARE(c.coverageIdx, -1);
        QCOMPARE(c.left + c.right + c.top + c.bottom, 0);
        const ExportIniData e;
        QCOMPARE(e.eid, 0u);
        // Checks for empty but not null, because Qt binds a null QString as SQL NULL, while an
        // empty one is stored as empty text.
        QVERIFY(!e.groupName.isNull() && e.groupName.isEmpty());
        QVERIFY(!e.keyValue.isNull() && e.keyValue.isEmpty());
    }

    // Rows come back in creation order, icon first, each edge in its place;
    // the record's cvid plays no part in the insert.
    void coverageRowsRoundTrip()
    {
        // Nine rows, index -1 to 7. Each edge has its own offset, so swapped columns would show:
        // index -1 stores 9, 19, 29 and 39.
        for (int idx = -1; idx <= 7; ++idx) {
            CoverageData data = coverage(0, 400000u, idx, 10 + idx, 20 + idx, 30 + idx, 40 + idx);
            data.cvid = 77;
            QVERIFY(fx->manager().addCoverageData(data, fx->db()));
            QCOMPARE(data.cvid, 77);
        }
        // One row differs only in profile and the other only in group. Both must be missing from
        // the result below, which shows that the query filters on both keys.
        CoverageData otherProfile = coverage(3, 400000u, 0, 1, 1, 1, 1);
        CoverageData otherGroup = coverage(0, 5, 0, 2, 2, 2, 2);
        QVERIFY(fx->manager().addCoverageData(otherProfile, fx->db()));
        QVERIFY(fx->manager().addCoverageData(otherGroup, fx->db()));

        QList<CoverageData> list;
        fx->manager().getCoverageData(list, fx->db(), 0, 400000);
        QCOMPARE(list.size(), 9);
        int lastId = 0;
        for (int i = 0; i < 9; ++i) {
            const CoverageData &c = list.at(i);
            QVERIFY(c.cvid > lastId);
            lastId = c.cvid;
            QCOMPARE(c.profileId, 0);
            QCOMPARE(c.did, 400000u);
            // List position i holds index i - 1, so left is 10 + (i - 1) = 9 + i. For i = 8 that
            // is index 7 with left 17.
            QCOMPARE(c.coverageIdx, i - 1);
            QCOMPARE(c.left, 9 + i);
            QCOMPARE(c.right, 19 + i);
            QCOMPARE(c.top, 29 + i);
            QCOMPARE(c.bottom, 39 + i);
        }
    }

    // Only the edges of the addressed row change; another profile's rows are
    // neither read nor written; a missing index inserts nothing.
    void updateCoverageTouchesOneRow()
    {
        for (int profile : {0, 3}) {
            for (int idx = -1; idx <= 7; ++idx) {
                CoverageData data = coverage(profile, 9, idx, 0, 0, 0, 0);
                QVERIFY(fx->manager().addCoverageData(data, fx->db()));
            }
        }
        // The record carries profile 55, group 66 and index 5, while the call addresses 0, 9 and
        // 2. The checks below therefore prove that the row is chosen by the arguments and that the
        // record's own keys are not written.
        CoverageData change = coverage(55, 66, 5, -4, 800, 12, 600);
        QVERIFY(fx->manager().updateCoverageData(change, fx->db(), 0, 9, 2));
        // No row has index 8. The call still has to return true, and the list size of 9 below
        // shows that nothing was added.
        QVERIFY(fx->manager().updateCoverageData(change, fx->db(), 0, 9, 8));

        QList<CoverageData> list;
        fx->manager().getCoverageData(list, fx->db(), 0, 9);
        QCOMPARE(list.size(), 9);
        for (const CoverageData &c : list) {
            QCOMPARE(c.profileId, 0);
            QCOMPARE(c.did, 9u);
            const bool hit = c.coverageIdx == 2;
            QCOMPARE(c.left, hit ? -4 : 0);
            QCOMPARE(c.right, hit ? 800 : 0);
            QCOMPARE(c.top, hit ? 12 : 0);
            QCOMPARE(c.bottom, hit ? 600 : 0);
        }
        fx->manager().getCoverageData(list, fx->db(), 3, 9);
        QCOMPARE(list.size(), 9);
        for (const CoverageData &c : list)
            QCOMPARE(c.left + c.right + c.top + c.bottom, 0);
    }

    // A report of the values a row already holds writes nothing (the map
    // reports each rectangle whenever it paints); a changed edge writes that
    // row once. Counted by the connection's own change counter.
    void unchangedCoverageWritesNothing()
    {
        for (int idx = -1; idx <= 7; ++idx) {
            CoverageData data = coverage(0, 9, idx, 10, 110, 20, 120);
            QVERIFY(fx->manager().addCoverageData(data, fx->db()));
        }
        // total_changes() counts the rows inserted, updated or deleted since the connection was
        // opened, so it must be read on the same connection the manager writes through. A failed
        // query gives -1, which the check on start catches.
        auto changes = [this] {
            QSqlQuery q(fx->db());
            return q.exec(QStringLiteral("SELECT total_changes()")) && q.next() ? q.value(0).toInt() : -1;
        };
        const int start = changes();
        QVERIFY(start >= 0);
        CoverageData same = coverage(0, 9, 3, 10, 110, 20, 120);
        for (int i = 0; i < 50; ++i)
            QVERIFY(fx->manager().updateCoverageData(same, fx->db(), 0, 9, 3));
        QCOMPARE(changes(), start);
        // Each pass moves one edge by 5, reports it twice and then restores it. The repeat must
        // not count, so a pass adds exactly two writes: for edge 2 the counter reads start + 5
        // after the move and start + 6 after the restore.
        for (int edge = 0; edge < 4; ++edge) {
            CoverageData moved = coverage(0, 9, 3, 10, 110, 20, 120);
            int *value[] = {&moved.left, &moved.right, &moved.top, &moved.bottom};
            *value[edge] += 5;
            QVERIFY(fx->manager().updateCoverageData(moved, fx->db(), 0, 9, 3));
            QVERIFY(fx->manager().updateCoverageData(moved, fx->db(), 0, 9, 3));
            QCOMPARE(changes(), start + 2 * edge + 1);
            QVERIFY(fx->manager().updateCoverageData(same, fx->db(), 0, 9, 3));
            QCOMPARE(changes(), start + 2 * edge + 2);
        }
        QList<CoverageData> list;
        fx->manager().getCoverageData(list, fx->db(), 0, 9);
        // Position 4 is index 3, since the list starts at index -1. Its edges must be back at
        // their first values.
        QCOMPARE(list.value(4).left, 10);
        QCOMPARE(list.value(4).bottom, 120);
    }

    void getCoverageListHandling()
    {
        // The list starts with a foreign entry to tell two cases apart: a query that finds no rows
        // clears it, whereas a query that fails, as after the DROP below, leaves it untouched.
        QList<CoverageData> list{coverage(1, 1, 1, 1, 1, 1, 1)};
        fx->manager().getCoverageData(list, fx->db(), 0, 12);
        QVERIFY(list.isEmpty());

        list = {coverage(1, 1, 1, 1, 1, 1, 1)};
        QVERIFY(fx->exec(QStringLiteral("DROP TABLE coverageData")));
        fx->manager().getCoverageData(list, fx->db(), 0, 12);
        QCOMPARE(list.size(), 1);
    }

    void exportIniRoundTrip()
    {
        QVERIFY(fx->manager().createTableExportIni(fx->db()));
        // Quotes, commas, SQL text and non-Latin letters must come back unchanged, which needs
        // bound or properly escaped values. The last value is empty but not null and must stay so.
        const QStringList values = {QStringLiteral("it's \"quoted\", with commas; DROP TABLE exportIni;--"),
                                    QStringLiteral("\u6f22\u5b57, \u0416\u0443\u043a, caf\u00e9"),
                                    QString(QLatin1String(""))};
        for (int i = 0; i < values.size(); ++i) {
            QVERIFY(fx->manager().addExportIniData(fx->db(), QStringLiteral("Group'%1").arg(i),
                                                   QStringLiteral("key,%1").arg(i), values.at(i)));
        }
        QList<ExportIniData> list;
        QVERIFY(fx->manager().getExportIniData(list, fx->db()));
        QCOMPARE(list.size(), values.size());
        for (int i = 0; i < values.size(); ++i) {
            // The table is new, so the ids count up from 1 in insertion order.
            QCOMPARE(list.at(i).eid, quint32(i + 1));
            QCOMPARE(list.at(i).groupName, QStringLiteral("Group'%1").arg(i));
            QCOMPARE(list.at(i).keyName, QStringLiteral("key,%1").arg(i));
            QCOMPARE(list.at(i).keyValue, values.at(i));
            QVERIFY(!list.at(i).keyValue.isNull());
        }
    }

    // An existing table of that name, in any letter case, is kept with its rows.
    void createTableExportIniKeepsExistingTable()
    {
        // SQLite ignores case in table names, so this table already answers to exportIni. If it
        // were dropped and created again, the row inserted next would be lost.
        QVERIFY(fx->exec(QStringLiteral("CREATE TABLE EXPORTINI ( eid INTEGER PRIMARY KEY AUTOINCREMENT, "
                                        "groupName TEXT, keyName TEXT, keyValue TEXT)")));
        QVERIFY(fx->exec(QStringLiteral("INSERT INTO EXPORTINI (groupName, keyName, keyValue) VALUES ('g', 'k', 'v')")));
        QVERIFY(fx->manager().createTableExportIni(fx->db()));
        QList<ExportIniData> list;
        QVERIFY(fx->manager().getExportIniData(list, fx->db()));
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.at(0).keyValue, QStringLiteral("v"));
    }

    // A package whose exportIni is missing or shaped otherwise is not read:
    // false, an error line, the list as it was.
    void getExportIniDataRefusesOtherLayouts_data()
    {
        QTest::addColumn<QString>("create");
        // An empty statement means that the test creates nothing, and open() has not made the
        // table either.
        QTest::newRow("no table") << QString();
        QTest::newRow("columns swapped")
            << QStringLiteral("CREATE TABLE exportIni (eid INTEGER PRIMARY KEY, keyName TEXT, groupName TEXT, keyValue TEXT)");
        QTest::newRow("extra column")
            << QStringLiteral("CREATE TABLE exportIni (eid INTEGER PRIMARY KEY, groupName TEXT, keyName TEXT, keyValue TEXT, more TEXT)");
        QTest::newRow("too few columns")
            << QStringLiteral("CREATE TABLE exportIni (eid INTEGER PRIMARY KEY, groupName TEXT, keyName TEXT)");
        // The view has the right column names in the right order, so a check of the names alone
        // would accept it.
        QTest::newRow("a view") << QStringLiteral("CREATE VIEW exportIni AS SELECT 1 AS eid, 'g' AS groupName, "
                                                  "'k' AS keyName, 'v' AS keyValue");
    }
    void getExportIniDataRefusesOtherLayouts()
    {
        QFETCH(QString, create);
        MicLogCapture::instance();
        if (!create.isEmpty())
            QVERIFY(fx->exec(create));
        // Clears what was logged so far, so the count of exactly one line below covers only the
        // refused read.
        MicLogCapture::instance().clear();
        ExportIniData kept;
        kept.keyName = QStringLiteral("kept");
        QList<ExportIniData> list{kept};
        QVERIFY(!fx->manager().getExportIniData(list, fx->db()));
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.at(0).keyName, QStringLiteral("kept"));
        const auto lines = MicLogCapture::instance().lines();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.at(0).level, int(TraceHub::ERROR));
        QCOMPARE(lines.at(0).function, QStringLiteral("getExportIniData"));
    }

    void emptyExportIniEmptiesTheList()
    {
        QVERIFY(fx->manager().createTableExportIni(fx->db()));
        // A table with the right layout but no rows is a success: the call returns true and the
        // old entry is removed, unlike the refused layouts above.
        QList<ExportIniData> list{ExportIniData()};
        QVERIFY(fx->manager().getExportIniData(list, fx->db()));
        QVERIFY(list.isEmpty());
    }

    void maxDeviceId()
    {
        // An empty table gives 0, while the missing table at the end gives -1, so callers can tell
        // "no groups yet" from a failure.
        QCOMPARE(fx->manager().getMaxDeviceId(fx->db()), 0);
        PTZDevice first = GroupFactory::distinct(QStringLiteral("a"), 10);
        PTZDevice second = GroupFactory::distinct(QStringLiteral("b"), 20);
        QVERIFY(fx->manager().addDevice(first, fx->db()));
        QVERIFY(fx->manager().addDevice(second, fx->db()));
        // distinct() leaves did at 0, so this also expects addDevice() to have written the new id
        // back into the record.
        QCOMPARE(fx->manager().getMaxDeviceId(fx->db()), int(second.did));
        QVERIFY(fx->exec(QStringLiteral("DROP TABLE DeviceV2")));
        QCOMPARE(fx->manager().getMaxDeviceId(fx->db()), -1);
    }
};

// Creates a QCoreApplication without a GUI, which Qt needs for loading SQL driver plugins. The
// .moc include after it is required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(CoverageExportTest)
#include "tst_database_coverageexport.moc"
