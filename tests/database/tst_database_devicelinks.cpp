// deviceTb, manualSourceTb and liveModeSourceTb, and the removal of a device
// with the groups of the other profiles that use it.
#include "TableFixture.h"
#include "GroupFactory.h"
#include "MicLogCapture.h"

#include <QtTest>

#include <memory>

namespace {

// Gives every field a value of its own built from base, so a swapped or dropped column shows up
// when the row is read back. Base 10 yields deviceType 11, connectType 12, operateType 13,
// enableTracking 14, humanTrackingMaxMode 15 and streamingType 16. Bases at least 6 apart keep the
// integers of two records from overlapping, as with 10, 20 and 30 in deviceRowsRoundTrip.
DeviceTb distinctDevice(int base)
{
    DeviceTb d;
    // A key that the table does not hand out in these tests. deviceRowsRoundTrip uses it to show
    // that adding a row neither stores the record's did nor writes the new key back.
    d.did = 999;
    d.deviceType = base + 1;
    d.connectType = base + 2;
    // The remainder keeps the last part of the address between 0 and 249; base 260 would give
    // 10.0.0.10.
    d.ipAddress = QStringLiteral("10.0.0.%1").arg(base % 250);
    // The apostrophe here and the comma and double quote in pwd would break or shift a statement
    // that had the values pasted into its text.
    d.account = QStringLiteral("admin'%1").arg(base);
    d.pwd = QStringLiteral("p,w\"d%1").arg(base);
    d.ndiGroup = QStringLiteral("ndi %1").arg(base);
    // The letter outside ASCII, like the one in deviceName, makes the round trip depend on the
    // text encoding as well.
    d.uniqueString = QStringLiteral("uniq-\u6f22-%1").arg(base);
    d.deviceName = QStringLiteral("Camera \u0416 %1").arg(base);
    d.operateType = base + 3;
    d.enableTracking = base + 4;
    d.humanTrackingMaxMode = base + 5;
    d.rtspUrl = QStringLiteral("rtsp://10.0.0.1/%1").arg(base);
    d.streamingType = base + 6;
    return d;
}

// Compares every field except did, because the written record may carry a key that differs from
// that of its row; callers check the key themselves. A failing QCOMPARE marks the running test as
// failed but returns only from this helper, so the caller goes on with its next line.
void verifyDevice(const DeviceTb &got, const DeviceTb &want)
{
    QCOMPARE(got.deviceType, want.deviceType);
    QCOMPARE(got.connectType, want.connectType);
    QCOMPARE(got.ipAddress, want.ipAddress);
    QCOMPARE(got.account, want.account);
    QCOMPARE(got.pwd, want.pwd);
    QCOMPARE(got.ndiGroup, want.ndiGroup);
    QCOMPARE(got.uniqueString, want.uniqueString);
    QCOMPARE(got.deviceName, want.deviceName);
    QCOMPARE(got.operateType, want.operateType);
    QCOMPARE(got.enableTracking, want.enableTracking);
    QCOMPARE(got.humanTrackingMaxMode, want.humanTrackingMaxMode);
    QCOMPARE(got.rtspUrl, want.rtspUrl);
    QCOMPARE(got.streamingType, want.streamingType);
}

// humanTracking and camView follow from preset so that the three neighbouring values differ:
// preset 10 gives 11 and 12. msid keeps its default, since the table assigns it.
ManualSourceTb manualSource(int profile, int order, int cam, int preset, int output)
{
    ManualSourceTb s;
    s.profileId = profile;
    s.sourceOrder = order;
    s.deviceTbCamDid = cam;
    s.preset = preset;
    s.humanTracking = preset + 1;
    s.camView = preset + 2;
    s.outputId = output;
    return s;
}

} // namespace

// Each test function works on a fixture of its own: init opens it, the helpers fill and read it
// through the fixture's manager, and cleanup drops it. The tests name rows by literal keys such as
// did 1 or pid 2, which hold only while the rows are added in the written order to tables that
// start out empty.
class DeviceLinksTest : public QObject
{
    Q_OBJECT

private:
    // Set by init and cleared by cleanup. The helpers use it without a check, so they may be
    // called only from within a test function.
    std::unique_ptr<TableFixture> fx;

    // Reads into a fresh list, so the result never holds rows of an earlier read. As a failed read
    // leaves its list alone, a missing table looks the same here as an empty one.
    QList<DeviceTb> devices()
    {
        QList<DeviceTb> list;
        fx->manager().getDeviceTb(list, fx->db());
        return list;
    }

    QList<ManualSourceTb> manualSources()
    {
        QList<ManualSourceTb> list;
        fx->manager().getManualSourceTb(list, fx->db());
        return list;
    }

    // The record does not tell the caller its pid; tests count the calls instead, the first one
    // giving pid 1, the second pid 2. More than one profile may be marked as current, which
    // deleteDeviceTbLastCurrentProfileCounts relies on.
    void addProfile(int order, int isCurrent)
    {
        ProfileTb p;
        p.profileOrder = order;
        p.isCurrent = isCurrent;
        QVERIFY(fx->manager().addProfileTb(p, fx->db()));
    }

    // A group of `profile` using the given deviceTb rows, with a remarks row,
    // a calibration row and nine coverage rows in profiles 0 and `profile`.
    quint32 addGroup(const QString &name, int profile, int cam, int mic, int cam2 = 0)
    {
        PTZDevice device = GroupFactory::distinct(name, 100);
        device.deviceName = name;
        device.profileId = profile;
        device.deviceTbCamDid = cam;
        device.deviceTbMicDid = mic;
        device.deviceTbCamDid2 = cam2;
        // 0 stands for failure in this helper, so callers must check the result before they use it
        // as a did.
        if (!fx->manager().addDevice(device, fx->db()))
            return 0;
        // addDevice has just put the new did into the record. The remarks and calibration rows are
        // tied to the group by aid and cid, so both must be set after that call and before the two
        // side rows are added.
        device.aid = device.did;
        device.cid = device.did;
        if (!fx->manager().addAdditionalData(device, fx->db()) || !fx->manager().addCalibrationData(device, fx->db()))
            return 0;
        // Two profiles with the indexes -1 to 7 make 2 x 9 = 18 coverage rows per group. The rows
        // in profile 0 show whether a removal goes by did or stops at the group's own profile.
        for (int p : {0, profile}) {
            for (int idx = -1; idx <= 7; ++idx) {
                CoverageData c;
                c.profileId = p;
                c.did = device.did;
                c.coverageIdx = idx;
                if (!fx->manager().addCoverageData(c, fx->db()))
                    return 0;
            }
        }
        return device.did;
    }

    int count(const QString &statement) { return fx->scalar(statement).toInt(); }

    // Holds only for groups made by addGroup, where aid, cid and did are equal. The coverage test
    // asks for at least one full set of nine rows rather than for the exact 18 that addGroup
    // writes.
    bool groupWhole(quint32 did)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM DeviceV2 WHERE did = %1").arg(did)) == 1
            && count(QStringLiteral("SELECT COUNT(*) FROM additionalData WHERE aid = %1").arg(did)) == 1
            && count(QStringLiteral("SELECT COUNT(*) FROM calibrationData WHERE cid = %1").arg(did)) == 1
            && count(QStringLiteral("SELECT COUNT(*) FROM coverageData WHERE did = %1").arg(did)) >= 9;
    }

    // Removed by the cascade: group, remarks and every coverage row; the
    // calibration row stays.
    bool groupRemoved(quint32 did)
    {
        // The coverage count filters by did alone, so the rows in profile 0 must be gone too. The
        // calibration row is required to be there: a cascade that also deleted it would fail this
        // check.
        return count(QStringLiteral("SELECT COUNT(*) FROM DeviceV2 WHERE did = %1").arg(did)) == 0
            && count(QStringLiteral("SELECT COUNT(*) FROM additionalData WHERE aid = %1").arg(did)) == 0
            && count(QStringLiteral("SELECT COUNT(*) FROM coverageData WHERE did = %1").arg(did)) == 0
            && count(QStringLiteral("SELECT COUNT(*) FROM calibrationData WHERE cid = %1").arg(did)) == 1;
    }

private slots:
    // Qt Test calls this before each test function, and for a data-driven one before each data
    // row. Tables, keys and rows therefore start afresh every time.
    void init()
    {
        fx.reset(new TableFixture);
        QVERIFY(fx->open());
    }
    // Runs after a failed test as well, so the database is released before the next init.
    void cleanup() { fx.reset(); }

    void defaults()
    {
        const DeviceTb d;
        QCOMPARE(d.did, 0);
        QCOMPARE(d.deviceType, 0);
        QCOMPARE(d.connectType, -1);
        // Null and empty are different things to the database: a null QString is bound as SQL
        // NULL, which the NOT NULL column deviceName refuses. A default record can be stored only
        // because its name is empty but not null.
        QVERIFY(!d.deviceName.isNull() && d.deviceName.isEmpty());
        QVERIFY(!d.pwd.isNull());
        QCOMPARE(d.operateType, -1);
        QCOMPARE(d.enableTracking, -1);
        QCOMPARE(d.humanTrackingMaxMode, 0);
        QCOMPARE(d.streamingType, -1);
        const ManualSourceTb m;
        // These members are all expected to be 0, so one comparison of their sum covers them; the
        // members with another default are compared on their own.
        QCOMPARE(m.msid + m.profileId + m.sourceOrder + m.deviceTbCamDid, 0);
        QCOMPARE(m.preset, -1);
        QCOMPARE(m.humanTracking + m.camView, 0);
        QCOMPARE(m.outputId, 1);
        const LiveModeSourceTb l;
        QCOMPARE(l.lsid + l.liveModeLayout + l.sourceOrder + l.deviceTbCamDid + l.camView, 0);
        QCOMPARE(l.outputId, 1);
    }

    void deviceRowsRoundTrip()
    {
        DeviceTb first = distinctDevice(10);
        DeviceTb second = distinctDevice(20);
        QVERIFY(fx->manager().addDeviceTb(first, fx->db()));
        QVERIFY(fx->manager().addDeviceTb(second, fx->db()));
        // The record keeps its 999, whereas addDevice does write the new key into its record. Code
        // that needs the did of a new deviceTb row has to read the table.
        QCOMPARE(first.did, 999);
        QList<DeviceTb> list = devices();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).did, 1);
        QCOMPARE(list.at(1).did, 2);
        verifyDevice(list.at(0), first);
        verifyDevice(list.at(1), second);

        // The key argument picks the row; the record's did plays no part.
        DeviceTb change = distinctDevice(30);
        // The record says 1 while the argument below says 2. If the update went by the record, row
        // 1 would change and the comparison with first would fail.
        change.did = 1;
        QVERIFY(fx->manager().updateDeviceTb(change, fx->db(), 2));
        list = devices();
        verifyDevice(list.at(0), first);
        verifyDevice(list.at(1), change);
        // No row has key 77, and the call still answers true: for this method success means that
        // the statement ran, not that a row changed. The size check shows that no row was inserted
        // instead.
        QVERIFY(fx->manager().updateDeviceTb(change, fx->db(), 77));
        QCOMPARE(devices().size(), 2);
    }

    void deviceNameMustNotBeNull()
    {
        DeviceTb nameless = distinctDevice(10);
        // A null name is refused and leaves no row behind, while the default record below, whose
        // name is empty but not null, is accepted.
        nameless.deviceName = QString();
        QVERIFY(!fx->manager().addDeviceTb(nameless, fx->db()));
        QVERIFY(devices().isEmpty());
        DeviceTb empty;
        QVERIFY(fx->manager().addDeviceTb(empty, fx->db()));
        QCOMPARE(devices().size(), 1);
        QCOMPARE(devices().at(0).deviceName, QString(QLatin1String("")));
    }

    // operateType and enableTracking read NULL or empty text as -1; other
    // integer columns read NULL as 0; a stored 0 stays 0.
    void deviceFlagsReadNullAndEmptyAsMinusOne()
    {
        // The two flag columns of the table made by the fixture do not accept NULL, so the table
        // is replaced by one that does.
        QVERIFY(fx->exec(QStringLiteral("DROP TABLE deviceTb")));
        // The shape of an upgraded table: the two columns without NOT NULL.
        QVERIFY(fx->exec(QStringLiteral(
            "CREATE TABLE deviceTb (did INTEGER PRIMARY KEY AUTOINCREMENT, deviceType INTEGER NOT NULL, "
            "connectType INTEGER, ipAddress TEXT, account TEXT, pwd TEXT, ndiGroup TEXT, uniqueString TEXT, "
            "deviceName TEXT NOT NULL, operateType INTEGER, enableTracking INTEGER, "
            "humanTrackingMaxMode INTEGER DEFAULT 0, rtspUrl TEXT DEFAULT \"\", streamingType INTEGER DEFAULT -1)")));
        // An explicit NULL overrides a column's DEFAULT. streamingType is therefore really NULL in
        // this row, not the declared -1.
        QVERIFY(fx->exec(QStringLiteral(
            "INSERT INTO deviceTb (deviceType, deviceName, operateType, enableTracking, humanTrackingMaxMode, "
            "streamingType) VALUES (1, 'a', NULL, NULL, NULL, NULL)")));
        // SQLite keeps an empty text as text even in an INTEGER column, because it cannot be
        // turned into a number. That makes it a case apart from NULL.
        QVERIFY(fx->exec(QStringLiteral(
            "INSERT INTO deviceTb (deviceType, deviceName, operateType, enableTracking) VALUES (1, 'b', '', '')")));
        // Guards the other side of the rule: a stored 0 is a real value and must not be taken for
        // a missing one.
        QVERIFY(fx->exec(QStringLiteral(
            "INSERT INTO deviceTb (deviceType, deviceName, operateType, enableTracking) VALUES (1, 'c', 0, 2)")));
        const QList<DeviceTb> list = devices();
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.at(0).operateType, -1);
        QCOMPARE(list.at(0).enableTracking, -1);
        QCOMPARE(list.at(0).humanTrackingMaxMode, 0);
        // Reads 0 although a default DeviceTb holds -1 here, and the same goes for connectType
        // below. The read sets the member from the NULL rather than leaving the default in place.
        QCOMPARE(list.at(0).streamingType, 0);
        QCOMPARE(list.at(0).connectType, 0);
        QVERIFY(!list.at(0).ipAddress.isNull());
        QCOMPARE(list.at(1).operateType, -1);
        QCOMPARE(list.at(1).enableTracking, -1);
        QCOMPARE(list.at(2).operateType, 0);
        QCOMPARE(list.at(2).enableTracking, 2);
    }

    void readsKeepTheListWhenTheTableIsMissing()
    {
        // Each list starts with one entry, so that a read which empties the list can be told from
        // one which leaves it alone. The tables exist at first and hold no rows, so the lists must
        // come back empty.
        QList<DeviceTb> d{DeviceTb()};
        QList<ManualSourceTb> m{ManualSourceTb()};
        QList<LiveModeSourceTb> l{LiveModeSourceTb()};
        fx->manager().getDeviceTb(d, fx->db());
        fx->manager().getManualSourceTb(m, fx->db());
        fx->manager().getLiveModeSourceTb(l, fx->db());
        QVERIFY(d.isEmpty() && m.isEmpty() && l.isEmpty());
        // The lists are filled again because the first reads emptied them. With the tables gone,
        // the entry has to survive.
        d = {DeviceTb()};
        m = {ManualSourceTb()};
        l = {LiveModeSourceTb()};
        QVERIFY(fx->exec(QStringLiteral("DROP TABLE deviceTb")));
        QVERIFY(fx->exec(QStringLiteral("DROP TABLE manualSourceTb")));
        QVERIFY(fx->exec(QStringLiteral("DROP TABLE liveModeSourceTb")));
        fx->manager().getDeviceTb(d, fx->db());
        fx->manager().getManualSourceTb(m, fx->db());
        fx->manager().getLiveModeSourceTb(l, fx->db());
        QVERIFY(d.size() == 1 && m.size() == 1 && l.size() == 1);
    }

    void manualSourcesRoundTrip()
    {
        ManualSourceTb a = manualSource(1, 0, 5, 10, 1);
        // A key set by the caller is ignored: the row gets msid 1 and the record keeps 50, as the
        // checks below show.
        a.msid = 50;
        ManualSourceTb b = manualSource(1, 1, 6, 20, 2);
        QVERIFY(fx->manager().addManualSourceTb(a, fx->db()));
        QVERIFY(fx->manager().addManualSourceTb(b, fx->db()));
        QCOMPARE(a.msid, 50);
        QList<ManualSourceTb> list = manualSources();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).msid, 1);
        QCOMPARE(list.at(0).profileId, 1);
        QCOMPARE(list.at(0).sourceOrder, 0);
        QCOMPARE(list.at(0).deviceTbCamDid, 5);
        QCOMPARE(list.at(0).preset, 10);
        QCOMPARE(list.at(0).humanTracking, 11);
        QCOMPARE(list.at(0).camView, 12);
        QCOMPARE(list.at(0).outputId, 1);
        QCOMPARE(list.at(1).msid, 2);
        QCOMPARE(list.at(1).outputId, 2);

        QVERIFY(fx->manager().deleteManualSourceTb(fx->db(), 1));
        // The second call finds no row with msid 1 and still answers true, so deleting a row that
        // is already gone is not an error. The other row keeps its key 2.
        QVERIFY(fx->manager().deleteManualSourceTb(fx->db(), 1));
        list = manualSources();
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.at(0).msid, 2);
    }

    // (profile id, source order, new value, output id): every row matching
    // the three keys changes, no other.
    void manualSourceSingleValueUpdates_data()
    {
        QTest::addColumn<QString>("column");
        QTest::newRow("preset") << QStringLiteral("preset");
        QTest::newRow("humanTracking") << QStringLiteral("humanTracking");
        QTest::newRow("camView") << QStringLiteral("camView");
    }
    void manualSourceSingleValueUpdates()
    {
        QFETCH(QString, column);
        // Rows differing from the target keys in one key each, and two rows
        // matching all three.
        const QList<ManualSourceTb> rows = {manualSource(2, 3, 7, 100, 1), manualSource(2, 3, 7, 200, 1),
                                            manualSource(4, 3, 7, 300, 1), manualSource(2, 5, 7, 400, 1),
                                            manualSource(2, 3, 7, 500, 2)};
        for (ManualSourceTb row : rows)
            QVERIFY(fx->manager().addManualSourceTb(row, fx->db()));
        // Taken before the update, so the expected table can be derived from it by changing a
        // single column.
        const auto before = fx->rows(QStringLiteral("manualSourceTb"));

        bool ok = false;
        if (column == QLatin1String("preset"))
            ok = fx->manager().updateManualSourceTbPreset(fx->db(), 2, 3, 42, 1);
        else if (column == QLatin1String("humanTracking"))
            ok = fx->manager().updateManualSourceTbHumanTracking(fx->db(), 2, 3, 42, 1);
        else
            ok = fx->manager().updateManualSourceTbCameraView(fx->db(), 2, 3, 42, 1);
        QVERIFY(ok);

        // Zero-based places of the columns in the rows that fx->rows returns. They depend on the
        // column order of manualSourceTb and must move with it.
        const int position = column == QLatin1String("preset") ? 4 : column == QLatin1String("humanTracking") ? 5 : 6;
        const auto after = fx->rows(QStringLiteral("manualSourceTb"));
        QCOMPARE(after.size(), before.size());
        // Only the first two rows have profile 2, order 3 and output 1. For the column preset
        // their values 100 and 200 both become 42, while 300, 400 and 500 stay. All columns are
        // compared, so a change to a neighbouring column fails as well.
        for (int r = 0; r < after.size(); ++r) {
            QVariantList expected = before.at(r);
            if (r < 2)
                expected[position] = 42;
            for (int c = 0; c < expected.size(); ++c)
                QCOMPARE(after.at(r).at(c).toInt(), expected.at(c).toInt());
        }

        // No matching row: runs, changes nothing.
        QVERIFY(fx->manager().updateManualSourceTbPreset(fx->db(), 9, 9, 1, 9));
        QCOMPARE(fx->rows(QStringLiteral("manualSourceTb")), after);
    }

    void liveModeSources()
    {
        // The table numbers the rows 1 to 8 in this order, so each expected value can be worked
        // out from lsid alone. Row 7 has layout 17, order 27, device 37 and output 1 + 7 % 2 = 2.
        for (int i = 1; i <= 8; ++i) {
            LiveModeSourceTb s;
            s.liveModeLayout = 10 + i;
            s.sourceOrder = 20 + i;
            s.deviceTbCamDid = 30 + i;
            s.camView = 0;
            s.outputId = 1 + i % 2;
            QVERIFY(fx->manager().addLiveModeSourceTb(s, fx->db()));
        }
        // The first argument after the database is the row key lsid, the second the new view. Only
        // row 7 may read 2 afterwards; the loop expects 0 in the others.
        QVERIFY(fx->manager().updateLiveModeSourceTbCameraView(fx->db(), 7, 2));
        QList<LiveModeSourceTb> list;
        fx->manager().getLiveModeSourceTb(list, fx->db());
        QCOMPARE(list.size(), 8);
        for (const LiveModeSourceTb &s : list) {
            QCOMPARE(s.liveModeLayout, 10 + s.lsid);
            QCOMPARE(s.sourceOrder, 20 + s.lsid);
            QCOMPARE(s.deviceTbCamDid, 30 + s.lsid);
            QCOMPARE(s.outputId, 1 + s.lsid % 2);
            QCOMPARE(s.camView, s.lsid == 7 ? 2 : 0);
        }
        QVERIFY(fx->manager().deleteLiveModeSourceTb(fx->db(), 7));
        // The list still holds eight entries from the first read. Getting 7 and not 15 shows that
        // a read replaces the contents instead of appending to them.
        fx->manager().getLiveModeSourceTb(list, fx->db());
        QCOMPARE(list.size(), 7);
        for (const LiveModeSourceTb &s : list)
            QVERIFY(s.lsid != 7);
    }

    // The device row goes, with every group outside the current profile
    // that uses the device as camera or microphone (remarks and coverage
    // rows too); everything else stays.
    void deleteDeviceTbCascade()
    {
        // The capture is one shared instance that outlives a test, so lines of earlier tests must
        // go before this test counts its own.
        MicLogCapture::instance().clear();
        addProfile(1, 0);
        addProfile(2, 1); // current: pid 2
        addProfile(3, 0);
        DeviceTb camera = distinctDevice(1);
        DeviceTb other = distinctDevice(2);
        QVERIFY(fx->manager().addDeviceTb(camera, fx->db())); // did 1
        QVERIFY(fx->manager().addDeviceTb(other, fx->db()));  // did 2

        // Device 1 is the one to be deleted, and each group stands for one case. The first uses it
        // as camera in the current profile 2 and stays. The next two use it as camera in profile 1
        // and as microphone in profile 3 and go. The fourth has it only as second camera, which
        // does not count as use, and the fifth not at all, so both stay.
        const quint32 currentUse = addGroup(QStringLiteral("a current"), 2, 1, 2);
        const quint32 otherAsCamera = addGroup(QStringLiteral("b other cam"), 1, 1, 2);
        const quint32 otherAsMic = addGroup(QStringLiteral("c other mic"), 3, 2, 1);
        const quint32 secondCameraOnly = addGroup(QStringLiteral("d cam2"), 1, 2, 2, 1);
        const quint32 unrelated = addGroup(QStringLiteral("e unrelated"), 1, 2, 2);
        QVERIFY(currentUse && otherAsCamera && otherAsMic && secondCameraOnly && unrelated);
        ManualSourceTb manual = manualSource(1, 0, 1, 5, 1);
        QVERIFY(fx->manager().addManualSourceTb(manual, fx->db()));
        LiveModeSourceTb live;
        live.deviceTbCamDid = 1;
        QVERIFY(fx->manager().addLiveModeSourceTb(live, fx->db()));

        QVERIFY(fx->manager().deleteDeviceTb(fx->db(), 1));

        const QList<DeviceTb> left = devices();
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.at(0).did, 2);
        QVERIFY(groupWhole(currentUse));
        QVERIFY(groupRemoved(otherAsCamera));
        QVERIFY(groupRemoved(otherAsMic));
        QVERIFY(groupWhole(secondCameraOnly));
        QVERIFY(groupWhole(unrelated));
        // Both source rows point to device 1 and remain after it is gone. The cascade does not
        // reach these two tables, so their rows can refer to a device that no longer exists.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM manualSourceTb")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM liveModeSourceTb")), 1);
        // With a current profile set, the removal writes no log line; the test below expects one
        // when there is none.
        QCOMPARE(MicLogCapture::instance().lines().size(), 0);
    }

    // Without a current profile only the device row goes, with a log line.
    void deleteDeviceTbWithoutCurrentProfile()
    {
        MicLogCapture::instance().clear();
        addProfile(1, 0);
        DeviceTb camera = distinctDevice(1);
        QVERIFY(fx->manager().addDeviceTb(camera, fx->db()));
        // The group uses device 1 as camera and as microphone, so it would be removed if any
        // profile were current. Profile 5 has no profileTb row, and the outcome does not depend on
        // one.
        const quint32 group = addGroup(QStringLiteral("g"), 5, 1, 1);
        QVERIFY(group);
        const auto before = fx->snapshot();

        QVERIFY(fx->manager().deleteDeviceTb(fx->db(), 1));
        QVERIFY(devices().isEmpty());
        auto after = fx->snapshot();
        // Only deviceTb may differ, so it is taken out of both snapshots and all the remaining
        // tables are compared as a whole.
        after.remove(QStringLiteral("deviceTb"));
        auto expected = before;
        expected.remove(QStringLiteral("deviceTb"));
        QCOMPARE(after, expected);

        const auto lines = MicLogCapture::instance().lines();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.at(0).function, QStringLiteral("deleteDeviceTb"));
        QCOMPARE(lines.at(0).text, QStringLiteral("deleteDeviceTb .. currentProfileId error .."));
        // QCOMPARE wants the same type on both sides, hence the cast of the enumerator to int.
        QCOMPARE(lines.at(0).level, int(TraceHub::MAJOR_MSG));
    }

    // Two current profiles: the larger pid counts. A device id without a
    // deviceTb row still cascades.
    void deleteDeviceTbLastCurrentProfileCounts()
    {
        addProfile(1, 1); // pid 1
        addProfile(2, 1); // pid 2: current
        // Profile 1 is marked as current too, but loses to pid 2, so its group is treated as one
        // of another profile and removed. No deviceTb row has did 8; deleting nothing there does
        // not make the call fail.
        const quint32 inFirst = addGroup(QStringLiteral("first"), 1, 8, 0);
        const quint32 inSecond = addGroup(QStringLiteral("second"), 2, 8, 0);
        QVERIFY(inFirst && inSecond);
        QVERIFY(fx->manager().deleteDeviceTb(fx->db(), 8));
        QVERIFY(groupRemoved(inFirst));
        QVERIFY(groupWhole(inSecond));
    }

    // A failure part-way leaves the device row and every group in place.
    void deleteDeviceTbFailureKeepsEverything()
    {
        addProfile(1, 0);
        addProfile(2, 1);
        DeviceTb camera = distinctDevice(1);
        QVERIFY(fx->manager().addDeviceTb(camera, fx->db()));
        QVERIFY(addGroup(QStringLiteral("a"), 1, 1, 0));
        QVERIFY(addGroup(QStringLiteral("b"), 3, 0, 1));
        // The trigger refuses to delete coverage rows of the group with the highest did, here "b".
        // The inner SELECT runs at each deletion, so it looks at the groups still present at that
        // moment. ABORT takes back only the failing statement; what earlier statements did has to
        // be undone by deleteDeviceTb itself, which the equal snapshots prove.
        QVERIFY(fx->exec(QStringLiteral("CREATE TRIGGER keepCoverage BEFORE DELETE ON coverageData "
                                        "WHEN OLD.did = (SELECT MAX(did) FROM DeviceV2) "
                                        "BEGIN SELECT RAISE(ABORT, 'kept'); END")));
        const auto before = fx->snapshot();
        QVERIFY(!fx->manager().deleteDeviceTb(fx->db(), 1));
        QCOMPARE(fx->snapshot(), before);
        // Repeating the call on the same connection shows that the failed attempt left nothing
        // behind that blocks a later one. Both groups lie outside the current profile 2, so none
        // is left.
        QVERIFY(fx->exec(QStringLiteral("DROP TRIGGER keepCoverage")));
        QVERIFY(fx->manager().deleteDeviceTb(fx->db(), 1));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM DeviceV2")), 0);
    }
};

QTEST_GUILESS_MAIN(DeviceLinksTest)
#include "tst_database_devicelinks.moc"
