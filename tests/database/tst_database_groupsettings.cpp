// Single-setting updates of one group, and the deletion of calibration rows
// and of whole groups.
#include "TableFixture.h"
#include "database/DeviceColumns.h"
#include "database/DeviceSchema.h"
#include "GroupFactory.h"

#include <QtTest>

#include <memory>

namespace {

using Update = bool (DeviceManager::*)(PTZDevice &, QSqlDatabase &, int);

// One row of the table behind the data-driven tests. All operations share the signature Update, so
// one test body can call any of them through the member pointer.
struct UpdateCase
{
    // Serves as the data tag and as the key by which cameraAddressThatIsNoIpv4IsKept finds an
    // operation, so it has to stay unique.
    const char *name;
    Update update;
    // The one table the operation may touch; refusedStatementReportsFalse also puts its trigger on
    // it.
    const char *table;
    // Names have to match DeviceColumn::name exactly. A column that is written but not listed here
    // fails as "changed".
    QStringList columns;
    // True where the operation rewrites cameraIP in the caller's record as well as in the row.
    // updateDeviceCameraIp has false: it writes the address with its leading zeros intact.
    bool normalisesCameraIp;
};

// Builds the names from kChannelCount, so the expected list grows with the constant.
QStringList remarkColumns()
{
    QStringList names;
    // Numbering starts at 1 and includes kChannelCount: with a count of 3 this would give
    // remarks1, remarks2 and remarks3.
    for (int n = 1; n <= PTZDevice::kChannelCount; ++n)
        names << QStringLiteral("remarks%1").arg(n);
    return names;
}

// Each operation with the columns it may change, as the group tables name them.
const QVector<UpdateCase> &updateCases()
{
    // Built once, on the first call, so the references that the tests take to single cases stay
    // valid for the whole run.
    static const QVector<UpdateCase> cases = {
        {"editDevice", &DeviceManager::editDevice, DeviceSchema::kDeviceV2,
         {"cameraName", "deviceName", "cameraAccount", "cameraPassword", "cameraIP", "MicIP", "cameraMAC",
          "uniqueID", "cameraID", "chNum", "deviceTbCamDid", "deviceTbMicDid", "connectType"},
         true},
        {"editDeviceMicBrand", &DeviceManager::editDeviceMicBrand, DeviceSchema::kDeviceV2,
         {"channelPickupMicModel"}, false},
        {"updateChannelPickupMicModel", &DeviceManager::updateChannelPickupMicModel, DeviceSchema::kDeviceV2,
         {"channelPickupMicModel"}, false},
        {"updateReplyDeviceInfo", &DeviceManager::updateReplyDeviceInfo, DeviceSchema::kDeviceV2,
         {"cameraName", "cameraIP", "cameraMAC"}, true},
        {"updateDeviceLinkState", &DeviceManager::updateDeviceLinkState, DeviceSchema::kDeviceV2,
         {"linkState"}, false},
        {"updateDeviceCameraIdCameraName", &DeviceManager::updateDeviceCameraIdCameraName,
         DeviceSchema::kDeviceV2, {"cameraID", "cameraName"}, false},
        {"updateDeviceCameraIp", &DeviceManager::updateDeviceCameraIp, DeviceSchema::kDeviceV2, {"cameraIP"},
         false},
        {"updateTime", &DeviceManager::updateTime, DeviceSchema::kDeviceV2,
         {"goPresetTime", "goBackDefaultTime", "multipleSpeaker", "multipleSpeakerTriggerTime",
          "multipleSpeakerQuitTime", "farEndSpeakerTriggerTime"},
         false},
        {"updateHumanTracking", &DeviceManager::updateHumanTracking, DeviceSchema::kDeviceV2,
         {"supportTracking", "supportTrackingMode", "maxModeValue"}, false},
        {"updateRemoteControl", &DeviceManager::updateRemoteControl, DeviceSchema::kDeviceV2,
         {"remoteControl"}, false},
        {"updateSupportAutoFocus", &DeviceManager::updateSupportAutoFocus, DeviceSchema::kDeviceV2,
         {"supportAutoFocus"}, false},
        {"updateCoverage", &DeviceManager::updateCoverage, DeviceSchema::kDeviceV2, {"selectCoverage"}, false},
        {"updateModePage", &DeviceManager::updateModePage, DeviceSchema::kDeviceV2, {"modePage"}, false},
        {"updatePidVid", &DeviceManager::updatePidVid, DeviceSchema::kDeviceV2, {"productId", "venderId"},
         false},
        {"updateMicAccount", &DeviceManager::updateMicAccount, DeviceSchema::kDeviceV2,
         {"micUsername", "micPassword"}, false},
        {"updateMicPort", &DeviceManager::updateMicPort, DeviceSchema::kDeviceV2, {"port"}, false},
        {"updateChannelPickup", &DeviceManager::updateChannelPickup, DeviceSchema::kDeviceV2,
         {"channelPickup"}, false},
        {"updateTalkerPositionOnly", &DeviceManager::updateTalkerPositionOnly, DeviceSchema::kDeviceV2,
         {"talkerPositionOnly"}, false},
        {"updateChannelIntensityThreshold", &DeviceManager::updateChannelIntensityThreshold,
         DeviceSchema::kDeviceV2, {"intensityThreshold"}, false},
        {"updateAdditionalData", &DeviceManager::updateAdditionalData, DeviceSchema::kAdditionalData,
         remarkColumns(), false},
        {"updateCalibrationData", &DeviceManager::updateCalibrationData, DeviceSchema::kCalibrationData,
         {"calibrationState", "calibrationPara", "calibrationPos", "img1", "img2", "img3", "imgLogo",
          "centerPos"},
         false},
    };
    return cases;
}

// Gives the column map by which a snapshot row is read: entry n of the map describes value n of
// the row. Any name other than the two tested here falls through to DeviceV2, so a case on a
// further table needs its own branch.
const QVector<DeviceColumn> &columnsOf(const QString &table)
{
    if (table == QLatin1String(DeviceSchema::kAdditionalData))
        return DeviceColumns::additionalData();
    if (table == QLatin1String(DeviceSchema::kCalibrationData))
        return DeviceColumns::calibrationData();
    return DeviceColumns::deviceV2();
}

// The zeros are dropped from each part read as decimal: 001 becomes 1 and 020 becomes 20, not the
// 16 that an octal reading would give.
const char *const kLeadingZeroIp = "192.168.001.020";
const char *const kNormalisedIp = "192.168.1.20";

} // namespace

// Every test starts from a new fixture holding three complete groups. Tests mostly address the
// middle one, so that a statement reaching too far shows up in a neighbour on either side.
class GroupSettingsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TableFixture> fx;
    // Keys of the three groups in the order they were added; tests address them by position.
    QList<quint32> groups;

    // A stored group: its DeviceV2, additionalData, calibrationData rows and
    // nine coverage rows of `profile`.
    quint32 addGroup(const QString &tag, int base, bool withRemarks = true, int profile = 0)
    {
        // The did is read only after addDevice has succeeded, then copied to aid and cid so that
        // the remarks and calibration rows carry the same key as the DeviceV2 row. A return of 0
        // means a step failed, which init checks for.
        PTZDevice device = GroupFactory::distinct(tag, base);
        if (!fx->manager().addDevice(device, fx->db()))
            return 0;
        device.aid = device.did;
        device.cid = device.did;
        // Without remarks the group lacks its additionalData row, the state that
        // remarksUpdateWithoutRemarksRow needs.
        if (withRemarks && !fx->manager().addAdditionalData(device, fx->db()))
            return 0;
        if (!fx->manager().addCalibrationData(device, fx->db()))
            return 0;
        addCoverageRows(profile, device.did);
        return device.did;
    }

    // Adds nine rows, index -1 to 7. The left value is did * 10 + index, so it differs between
    // groups and positions: did 2 gives 19 to 27, did 3 gives 29 to 37. A row that was altered or
    // mixed up with another is then visible in a snapshot.
    void addCoverageRows(int profile, quint32 did)
    {
        for (int idx = -1; idx <= 7; ++idx) {
            fx->exec(QStringLiteral("INSERT INTO coverageData (profileId, did, coverageIdx, left, right, top, "
                                    "bottom) VALUES (%1, %2, %3, %4, 1, 2, 3)")
                         .arg(profile)
                         .arg(did)
                         .arg(idx)
                         .arg(int(did) * 10 + idx));
        }
    }

    // Passes the position in updateCases() rather than the struct, which would have to be
    // registered as a meta-type to travel through QFETCH.
    static void addCaseRows()
    {
        QTest::addColumn<int>("caseIndex");
        for (int i = 0; i < updateCases().size(); ++i)
            QTest::newRow(updateCases().at(i).name) << i;
    }

private slots:
    // Qt Test runs this before each data row, not once per function, so no row sees the changes of
    // an earlier one. If a check fails here, the test body is not run.
    void init()
    {
        fx.reset(new TableFixture);
        QVERIFY(fx->open());
        // One test object serves all rows, so keys from the previous database would otherwise
        // remain at the front of the list.
        groups.clear();
        // The bases lie far apart from each other and from the 5000 used for update records,
        // because the update test needs new values that differ from the stored ones.
        groups << addGroup(QStringLiteral("first"), 100) << addGroup(QStringLiteral("second"), 1100)
               << addGroup(QStringLiteral("third"), 2100);
        QVERIFY(!groups.contains(0));
    }

    // Runs after a failed test too, so the next init never meets a fixture that is still open.
    void cleanup() { fx.reset(); }

    // The operation changes exactly its own columns, in the addressed
    // group's row; the record's own did plays no part.
    void updateWritesOnlyItsColumns_data() { addCaseRows(); }
    void updateWritesOnlyItsColumns()
    {
        QFETCH(int, caseIndex);
        const UpdateCase &c = updateCases().at(caseIndex);
        const quint32 target = groups.at(1);
        const auto before = fx->snapshot();

        PTZDevice update = GroupFactory::distinct(QStringLiteral("changed"), 5000);
        update.cameraIP = QLatin1String(kLeadingZeroIp);
        // The record carries the ids of another existing group on purpose. An operation that took
        // its key from the record instead of the argument would alter the third group and fail the
        // comparison below.
        update.did = groups.at(2);
        update.aid = groups.at(2);
        update.cid = groups.at(2);
        QVERIFY((fx->manager().*c.update)(update, fx->db(), int(target)));

        // This one value is expected both in the caller's record and in the cameraIP column.
        const QString storedIp = QLatin1String(c.normalisesCameraIp ? kNormalisedIp : kLeadingZeroIp);
        QCOMPARE(update.cameraIP, storedIp);

        const auto after = fx->snapshot();
        // Compared first, because value(table) gives an empty list for a table that has vanished,
        // and the loop would not visit it at all.
        QCOMPARE(after.keys(), before.keys());
        for (const QString &table : after.keys()) {
            if (table != QLatin1String(c.table)) {
                QCOMPARE(after.value(table), before.value(table));
                continue;
            }
            const QVector<DeviceColumn> &map = columnsOf(table);
            const QList<QVariantList> &was = before.value(table);
            const QList<QVariantList> &now = after.value(table);
            // Guards the indexing of was by the positions of now in the loop below.
            QCOMPARE(now.size(), was.size());
            int changedRows = 0;
            for (int r = 0; r < now.size(); ++r) {
                // The first column holds the group key in each of the three tables that cases
                // name. Rows of other groups are compared whole.
                if (now.at(r).at(0).toUInt() != target) {
                    QCOMPARE(now.at(r), was.at(r));
                    continue;
                }
                ++changedRows;
                // The same index is used for the map and the row, so both need the same width.
                QCOMPARE(now.at(r).size(), map.size());
                for (int col = 0; col < map.size(); ++col) {
                    const QString name = map.at(col).name;
                    if (!c.columns.contains(name)) {
                        QVERIFY2(now.at(r).at(col) == was.at(r).at(col), qPrintable(name + " changed"));
                    } else {
                        // Compared as text, since the database may return a number in a different
                        // type from the one the record's field has.
                        const QString expected =
                            name == QLatin1String("cameraIP") ? storedIp : map.at(col).value(update).toString();
                        QVERIFY2(now.at(r).at(col).toString() == expected, qPrintable(name + " not written"));
                        // The old value has to differ from the new one, otherwise a column that
                        // was never written could pass.
                        QVERIFY2(now.at(r).at(col) != was.at(r).at(col), qPrintable(name + " unchanged"));
                    }
                }
            }
            // Without this count the test would pass with no column checked if the target row were
            // missing.
            QCOMPARE(changedRows, 1);
        }
    }

    // A key without a DeviceV2 row: false, nothing written, no normalisation.
    void missingGroupChangesNothing_data() { addCaseRows(); }
    void missingGroupChangesNothing()
    {
        QFETCH(int, caseIndex);
        const UpdateCase &c = updateCases().at(caseIndex);
        const auto before = fx->snapshot();
        PTZDevice update = GroupFactory::distinct(QStringLiteral("changed"), 5000);
        update.cameraIP = QLatin1String(kLeadingZeroIp);
        // The record names a group that exists while the key argument 9999 does not, so falling
        // back on the record's did would show up as a changed row.
        update.did = groups.at(0);
        QVERIFY(!(fx->manager().*c.update)(update, fx->db(), 9999));
        QCOMPARE(fx->snapshot(), before);
        QCOMPARE(update.cameraIP, QLatin1String(kLeadingZeroIp));
    }

    // A statement that the database refuses is reported as false; the
    // record keeps its normalised address all the same.
    void refusedStatementReportsFalse_data() { addCaseRows(); }
    void refusedStatementReportsFalse()
    {
        QFETCH(int, caseIndex);
        const UpdateCase &c = updateCases().at(caseIndex);
        // The trigger fires for each row about to be updated, and ABORT undoes the statement. The
        // addressed group must therefore have a row in the case's table, which init provides.
        QVERIFY(fx->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON %1 BEGIN "
                                        "SELECT RAISE(ABORT, 'refused'); END")
                             .arg(QLatin1String(c.table))));
        const auto before = fx->snapshot();
        PTZDevice update = GroupFactory::distinct(QStringLiteral("changed"), 5000);
        update.cameraIP = QLatin1String(kLeadingZeroIp);
        QVERIFY(!(fx->manager().*c.update)(update, fx->db(), int(groups.at(0))));
        QCOMPARE(fx->snapshot(), before);
        // Read with missingGroupChangesNothing, this fixes an order for the operations that
        // normalise: an unknown key returns before the address is touched, while a refused update
        // leaves it already rewritten.
        QCOMPARE(update.cameraIP, QLatin1String(c.normalisesCameraIp ? kNormalisedIp : kLeadingZeroIp));
    }

    // An address that is not four numbers is stored as given.
    void cameraAddressThatIsNoIpv4IsKept_data()
    {
        // The three operations listed are those that write cameraIP, both with and without
        // normalisation.
        QTest::addColumn<QString>("operation");
        QTest::newRow("editDevice") << QStringLiteral("editDevice");
        QTest::newRow("updateReplyDeviceInfo") << QStringLiteral("updateReplyDeviceInfo");
        QTest::newRow("updateDeviceCameraIp") << QStringLiteral("updateDeviceCameraIp");
    }
    void cameraAddressThatIsNoIpv4IsKept()
    {
        QFETCH(QString, operation);
        Update update = nullptr;
        for (const UpdateCase &c : updateCases()) {
            if (operation == QLatin1String(c.name))
                update = c.update;
        }
        // A name that no longer occurs in updateCases() ends the test here instead of calling
        // through a null member pointer.
        QVERIFY(update);
        PTZDevice record = GroupFactory::distinct(QStringLiteral("host"), 7000);
        record.cameraIP = QStringLiteral("camera-01.local");
        QVERIFY((fx->manager().*update)(record, fx->db(), int(groups.at(0))));
        QCOMPARE(record.cameraIP, QStringLiteral("camera-01.local"));
        QCOMPARE(fx->scalar(QStringLiteral("SELECT cameraIP FROM DeviceV2 WHERE did = %1").arg(groups.at(0)))
                     .toString(),
                 QStringLiteral("camera-01.local"));
    }

    // The remarks update needs only the DeviceV2 row: without a remarks row
    // it runs and stores nothing.
    void remarksUpdateWithoutRemarksRow()
    {
        // A fourth group, with its DeviceV2, calibration and coverage rows but no remarks row.
        const quint32 bare = addGroup(QStringLiteral("bare"), 3100, false);
        QVERIFY(bare != 0);
        const auto before = fx->snapshot();
        PTZDevice update = GroupFactory::distinct(QStringLiteral("changed"), 5000);
        // An UPDATE that matches no row still counts as success, unlike a key that has no DeviceV2
        // row.
        QVERIFY(fx->manager().updateAdditionalData(update, fx->db(), int(bare)));
        QCOMPARE(fx->snapshot(), before);
    }

    // The first and third groups keep their rows, which shows that the key limits the deletion.
    void deleteCalibrationDataRemovesOneRow()
    {
        QVERIFY(fx->manager().deleteCalibrationData(fx->db(), int(groups.at(1))));
        const QList<QVariantList> rows = fx->rows(QLatin1String(DeviceSchema::kCalibrationData));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).at(0).toUInt(), groups.at(0));
        QCOMPARE(rows.at(1).at(0).toUInt(), groups.at(2));
        // Nothing left to delete is still a success.
        QVERIFY(fx->manager().deleteCalibrationData(fx->db(), int(groups.at(1))));
        QVERIFY(fx->manager().deleteCalibrationData(fx->db(), 9999));
        QCOMPARE(fx->rows(QLatin1String(DeviceSchema::kCalibrationData)).size(), 2);
    }

    // The group's four rows go (coverage rows of the given profile only);
    // every other row stays as it was.
    void deleteDeviceRemovesTheGroup()
    {
        const quint32 target = groups.at(1);
        // Gives the target a second set of nine rows under profile 7, which deleting with profile
        // 0 has to leave alone.
        addCoverageRows(7, target);
        // The expected state is the current snapshot with the doomed rows taken out, so any other
        // difference in any table fails the comparison.
        auto expected = fx->snapshot();
        for (const QString &table : expected.keys()) {
            QList<QVariantList> &rows = expected[table];
            // Runs backwards because removeAt shifts the rows behind the removed one; going
            // forwards would skip a row after each removal.
            for (int r = rows.size() - 1; r >= 0; --r) {
                const QVariantList &row = rows.at(r);
                bool gone = false;
                // Coverage rows hold the profile at index 1 and the did at index 2, and both have
                // to match. The other three tables have the key at index 0.
                if (table == QLatin1String(DeviceSchema::kCoverageData))
                    gone = row.at(1).toInt() == 0 && row.at(2).toUInt() == target;
                else if (table == QLatin1String(DeviceSchema::kDeviceV2)
                         || table == QLatin1String(DeviceSchema::kAdditionalData)
                         || table == QLatin1String(DeviceSchema::kCalibrationData))
                    gone = row.at(0).toUInt() == target;
                if (gone)
                    rows.removeAt(r);
            }
        }
        QVERIFY(fx->manager().deleteDevice(0, target, fx->db()));
        QCOMPARE(fx->snapshot(), expected);
        // The target had 9 rows for profile 0 and 9 for profile 7, so 9 of 18 remain.
        QCOMPARE(fx->scalar(QStringLiteral("SELECT COUNT(*) FROM coverageData WHERE did = %1").arg(target)).toInt(),
                 9);

        // No rows left for the key: still a success.
        QVERIFY(fx->manager().deleteDevice(0, target, fx->db()));
        QCOMPARE(fx->snapshot(), expected);
    }

    // A step that fails undoes the steps before it: the group stays whole,
    // and the connection is usable afterwards.
    void deleteDeviceFailureKeepsTheGroup_data()
    {
        // Each row pairs a statement that makes one deletion step fail with the statement that
        // reverses it.
        QTest::addColumn<QString>("breakIt");
        QTest::addColumn<QString>("repairIt");
        QTest::newRow("third step raises")
            << QStringLiteral("CREATE TRIGGER keepCoverage BEFORE DELETE ON coverageData BEGIN "
                              "SELECT RAISE(ABORT, 'coverage kept'); END")
            << QStringLiteral("DROP TRIGGER keepCoverage");
        // Here the step fails because its table cannot be found, rather than through a trigger
        // that refuses the deletion.
        QTest::newRow("third step's table missing")
            << QStringLiteral("ALTER TABLE coverageData RENAME TO coverageAside")
            << QStringLiteral("ALTER TABLE coverageAside RENAME TO coverageData");
        // Failing at calibrationData comes after the coverage rows were deleted, so those have to
        // be restored as well.
        QTest::newRow("fourth step raises")
            << QStringLiteral("CREATE TRIGGER keepCalibration BEFORE DELETE ON calibrationData BEGIN "
                              "SELECT RAISE(ABORT, 'calibration kept'); END")
            << QStringLiteral("DROP TRIGGER keepCalibration");
    }
    void deleteDeviceFailureKeepsTheGroup()
    {
        QFETCH(QString, breakIt);
        QFETCH(QString, repairIt);
        const quint32 target = groups.at(1);
        const auto before = fx->snapshot();
        QVERIFY(fx->exec(breakIt));
        QVERIFY(!fx->manager().deleteDevice(0, target, fx->db()));
        // The repair comes before the comparison, because in the renamed case the snapshot can
        // match only once coverageData has its name back.
        QVERIFY(fx->exec(repairIt));
        QCOMPARE(fx->snapshot(), before);

        // The same call now succeeds, so the failure came from the broken step and left no
        // unfinished transaction in the way.
        QVERIFY(fx->manager().deleteDevice(0, target, fx->db()));
        QCOMPARE(fx->scalar(QStringLiteral("SELECT COUNT(*) FROM DeviceV2 WHERE did = %1").arg(target)).toInt(), 0);
        // Three groups less the deleted one leaves two.
        QCOMPARE(fx->rows(QLatin1String(DeviceSchema::kDeviceV2)).size(), 2);
    }
};

// Creates a QCoreApplication only, so the test runs without a display. The moc include after it is
// needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(GroupSettingsTest)
#include "tst_database_groupsettings.moc"
