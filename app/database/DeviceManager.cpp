// The operations of DeviceManager on the groups (DeviceV2 with its
// additionalData and calibrationData rows): table set-up, reading, adding,
// rewriting, single-setting updates and deletion, and the helpers every
// section shares. The other tables are in DeviceManagerTables.cpp, the
// set-up and upgrade of a database file in DeviceManagerSetup.cpp.
//
// Every value is bound; the statement text holds only table and column names
// chosen here. Failures end in false (or a list left as it was) without a
// log line, except where a line is named.

#include "database/DeviceManager.h"

#include "database/DeviceSchema.h"
#include "database/SqlSavepoint.h"
#include "database/SqlValue.h"
#include "foundation/Util.h"

#include <QSqlQuery>

// ---- Table set-up ----------------------------------------------------------

bool DeviceManager::createDatabaseV2(QSqlDatabase &db)
{
    // The success line is logged only once the statement has run, so a failed or repeated set-up
    // leaves no message.
    if (!createTable(db, DeviceSchema::kDeviceV2))
        return false;
    Util::writeLog(QStringLiteral("createDatabaseV2"), QStringLiteral("createDatabaseV2 .. success!"));
    return true;
}

bool DeviceManager::createTableAdditionalData(QSqlDatabase &db)
{
    return createTable(db, DeviceSchema::kAdditionalData);
}

bool DeviceManager::createCalibrationTable(QSqlDatabase &db)
{
    return createTable(db, DeviceSchema::kCalibrationData);
}

bool DeviceManager::createTableDeviceTb(QSqlDatabase &db)
{
    return createTable(db, DeviceSchema::kDeviceTb);
}

bool DeviceManager::createTableProfileTb(QSqlDatabase &db)
{
    return createTable(db, DeviceSchema::kProfileTb);
}

bool DeviceManager::createTableManualSourceTb(QSqlDatabase &db)
{
    return createTable(db, DeviceSchema::kManualSourceTb);
}

bool DeviceManager::createTableCoverageData(QSqlDatabase &db)
{
    return createTable(db, DeviceSchema::kCoverageData);
}

bool DeviceManager::createTableHotkeyTb(QSqlDatabase &db)
{
    return createTable(db, DeviceSchema::kHotkeyTb);
}

bool DeviceManager::createTableLiveModeSourceTb(QSqlDatabase &db)
{
    return createTable(db, DeviceSchema::kLiveModeSourceTb);
}

bool DeviceManager::createTableExportIni(QSqlDatabase &db)
{
    // An existing table counts as success here, so it has to be found before createTable, whose
    // CREATE TABLE statement would fail on it.
    if (hasTable(db, tableName(DeviceSchema::kExportIni)))
        return true;
    return createTable(db, DeviceSchema::kExportIni);
}

bool DeviceManager::deleteTableExportIni(QSqlDatabase &db)
{
    // An identifier cannot be bound as a parameter in SQL, so the name is joined into the text; it
    // comes from a DeviceSchema constant.
    return runStatement(db, QStringLiteral("DROP TABLE ") + tableName(DeviceSchema::kExportIni));
}

// ---- Reading groups --------------------------------------------------------

void DeviceManager::getDevice(QList<PTZDevice> &list, QSqlDatabase &db, int profile)
{
    QString statement = selectAllFrom(tableName(DeviceSchema::kDeviceV2));
    // Zero and negative profiles read all groups; profile 3 appends " WHERE profileId=3 ORDER BY
    // deviceName ASC" instead. The leading blank in both texts keeps them apart from the table
    // name.
    if (profile < 1)
        statement += QStringLiteral(" ORDER BY deviceName ASC");
    else
        statement += QStringLiteral(" WHERE profileId=%1 ORDER BY deviceName ASC").arg(profile);

    QSqlQuery query(db);
    // The rows are walked once from first to last, so Qt need not cache them; the mode has to be
    // set before exec to take effect.
    query.setForwardOnly(true);
    if (!query.exec(statement))
        return;

    // Rows collect in a local list, and the caller's list is replaced only at the end, so the
    // early return above leaves it untouched.
    QList<PTZDevice> groups;
    // Maps did to the position in groups, so that readSideRows finds the owner of a side row by
    // one hash lookup. The positions stay valid because groups is only appended to and never
    // reordered here.
    QHash<quint32, int> index;
    while (query.next()) {
        groups.append(PTZDevice());
        PTZDevice &device = groups.last(); // filled in place, never copied
        readDeviceV2Row(query, device);
        // Any output other than 1 or 2 is read as 1, for example 0 or 7. Only the record in memory
        // changes, the stored row keeps its number, and selectDevice does not apply this rule.
        if (device.outputId != 1 && device.outputId != 2)
            device.outputId = 1;
        normaliseCameraIp(device);
        // The did is known only after readDeviceV2Row has filled the record, so the entry is made
        // last; size() - 1 is the position of the record just appended.
        index.insert(device.did, groups.size() - 1);
    }
    // Ends the group query before the side tables are read on the same connection.
    query.finish();
    // Each side table once for all groups, not once per group.
    readSideRows(db, DeviceColumns::additionalData(), tableName(DeviceSchema::kAdditionalData), groups, index);
    // A side table that cannot be read does not fail the whole read: its groups keep the default
    // values of those members and are still handed to the caller.
    readSideRows(db, DeviceColumns::calibrationData(), tableName(DeviceSchema::kCalibrationData), groups, index);
    list = groups;
}

bool DeviceManager::selectDevice(unsigned int did, PTZDevice &device, QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The did is an unsigned integer, so arg() can only add digits to the statement: did 12 gives
    // " WHERE did=12".
    const QString statement = selectAllFrom(tableName(DeviceSchema::kDeviceV2))
                              + QStringLiteral(" WHERE did=%1").arg(did);
    // Both checks come before the first write into device, which is what keeps the record
    // untouched when the result is false.
    if (!query.exec(statement) || !query.next())
        return false;
    // Overwrites every DeviceV2 member of the record, did included, so callers that only want to
    // know whether the row exists pass a scratch record, as groupExists does.
    readDeviceV2Row(query, device);
    normaliseCameraIp(device);
    query.finish();
    return true;
}

int DeviceManager::getMaxDeviceId(QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // MAX without GROUP BY gives one row even for an empty table, holding NULL. The -1 is thus
    // left for a query that fails or returns no row at all.
    if (!query.exec(QStringLiteral("SELECT MAX(did) FROM ") + tableName(DeviceSchema::kDeviceV2))) {
        query.finish();
        return -1;
    }
    const int id = query.next() ? SqlValue::int32(query.value(0)) : -1;
    query.finish();
    return id;
}

// ---- Adding and rewriting groups -------------------------------------------

bool DeviceManager::addDevice(PTZDevice &device, QSqlDatabase &db)
{
    const QVector<DeviceColumn> &map = DeviceColumns::deviceV2();
    // Names and values both start at position 1. The two starts must stay equal, because values
    // are bound by position and a shift would put each value into its neighbour's column.
    const QStringList columns = DeviceColumns::names(map, 1); // all but did
    QSqlQuery query(db);
    if (!query.prepare(insertStatement(tableName(DeviceSchema::kDeviceV2), columns)))
        return false;
    // Runs after prepare, so a statement that cannot be prepared leaves the record alone, and
    // before valuesFrom, which copies the member values at that moment. When exec then fails,
    // cameraIP keeps the normalised form.
    normaliseCameraIp(device);
    for (const QVariant &value : valuesFrom(device, map, 1))
        query.addBindValue(value);
    if (!query.exec()) {
        query.finish();
        return false;
    }
    // The id has to be fetched before finish(), which makes the query inactive. Callers such as
    // storeGroup rely on did being set here to key the side rows.
    device.did = static_cast<quint32>(query.lastInsertId().toLongLong());
    query.finish();
    return true;
}

bool DeviceManager::addAdditionalData(PTZDevice &device, QSqlDatabase &db)
{
    // Unlike addDevice, this binds the key column too: all 129 columns from position 0. The caller
    // must therefore set aid to the group's did beforehand, since readSideRows matches rows to
    // groups by that value.
    const QVector<DeviceColumn> &map = DeviceColumns::additionalData();
    QSqlQuery query(db);
    return prepareAndExec(query,
                          insertStatement(tableName(DeviceSchema::kAdditionalData),
                                          DeviceColumns::names(map)),
                          valuesFrom(device, map, 0));
}

bool DeviceManager::addCalibrationData(PTZDevice &device, QSqlDatabase &db)
{
    // As with the remarks, the key is part of the insert, so cid must already hold the group's
    // did; the 9 columns take 9 bound values.
    const QVector<DeviceColumn> &map = DeviceColumns::calibrationData();
    QSqlQuery query(db);
    return prepareAndExec(query,
                          insertStatement(tableName(DeviceSchema::kCalibrationData),
                                          DeviceColumns::names(map)),
                          valuesFrom(device, map, 0));
}

bool DeviceManager::updateDevice(PTZDevice &device, QSqlDatabase &db)
{
    // An UPDATE that matches no row still succeeds in SQL, so only this check can report a missing
    // group as false.
    if (!groupExists(db, device.did))
        return false;

    const QVector<DeviceColumn> &map = DeviceColumns::deviceV2();
    const QStringList columns = DeviceColumns::names(map, 1); // all but did
    QSqlQuery query(db);
    if (!query.prepare(updateStatement(tableName(DeviceSchema::kDeviceV2), columns,
                                       QStringLiteral("did"))))
        return false;
    normaliseCameraIp(device);
    for (const QVariant &value : valuesFrom(device, map, 1))
        query.addBindValue(value);
    // The placeholder of the WHERE clause is the last one in the text, so the key is bound after
    // the column values: 168 values without did, then did as the 169th.
    query.addBindValue(QVariant(static_cast<quint32>(device.did)));
    const bool ok = query.exec();
    query.finish();
    return ok;
}

bool DeviceManager::updateDevicePreset(PTZDevice &device, QSqlDatabase &db, int did)
{
    // The names ch1, ch2 and so on are generated up to kChannelCount. Each has to exist in the
    // DeviceV2 map, because valuesOf looks the members up by these names.
    QStringList channels;
    channels.reserve(PTZDevice::kChannelCount);
    for (int n = 1; n <= PTZDevice::kChannelCount; ++n)
        channels.append(QStringLiteral("ch%1").arg(n));
    return updateGroupColumns(device, db, did, channels);
}

// ---- Writing a whole group in one transaction -----------------------------

bool DeviceManager::storeGroup(PTZDevice &device, QList<CoverageData> &coverage, CalibrationRow calibration,
                               QSqlDatabase &db)
{
    // The steps below write new ids into the caller's records before the outcome is known, so the
    // old ones are kept for the failure path.
    const quint32 did = device.did;
    const quint32 aid = device.aid;
    const quint32 cid = device.cid;
    QVector<unsigned int> coverageDids;
    coverageDids.reserve(coverage.size());
    for (const CoverageData &row : coverage)
        coverageDids.append(row.did);

    SqlSavepoint savepoint(db, QStringLiteral("storeGroup"));
    bool ok = savepoint.isOpen() && addDevice(device, db);
    if (ok) {
        // addDevice has just stored the new did in the record, so this step must follow it. If the
        // table assigned 42, aid becomes 42 and the remarks row belongs to group 42.
        device.aid = device.did;
        ok = addAdditionalData(device, db);
    }
    // With Skip, cid keeps the value the caller gave and no calibration row is written.
    if (ok && calibration == CalibrationRow::Store) {
        device.cid = device.did;
        ok = addCalibrationData(device, db);
    }
    // The test of ok in the loop condition stops at the first row that fails, and an earlier
    // failure skips the loop entirely.
    for (int i = 0; ok && i < coverage.size(); ++i) {
        coverage[i].did = device.did;
        ok = addCoverageData(coverage[i], db);
    }
    // The group counts as stored only when the release succeeds too; a failed release takes the
    // same path as a failed insert.
    if (ok && savepoint.release())
        return true;
    // Undoing the savepoint restores the tables but not the records in memory, so the ids are put
    // back by hand. The coverage list has not changed size, so its saved dids still match by
    // position.
    savepoint.rollback();
    device.did = did;
    device.aid = aid;
    device.cid = cid;
    for (int i = 0; i < coverage.size(); ++i)
        coverage[i].did = coverageDids.at(i);
    return false;
}

bool DeviceManager::rewriteGroup(PTZDevice &device, QSqlDatabase &db)
{
    SqlSavepoint savepoint(db, QStringLiteral("rewriteGroup"));
    if (!savepoint.isOpen() || !groupExists(db, device.did))
        return false;
    // Both side rows are addressed by the group's did, whatever aid and cid the record holds.
    const QVariant key(static_cast<qint32>(device.did));
    const QVector<DeviceColumn> &groupMap = DeviceColumns::deviceV2();
    const QVector<DeviceColumn> &remarksMap = DeviceColumns::additionalData();
    const QVector<DeviceColumn> &calibrationMap = DeviceColumns::calibrationData();
    // The chain stops at the first statement that fails. Names start at position 1 so that no key
    // column is rewritten, and only the first call normalises the address. A group without a
    // remarks or calibration row does not fail here, as an UPDATE without a match still succeeds.
    const bool ok =
        rewriteColumns(db, groupMap, tableName(DeviceSchema::kDeviceV2), DeviceColumns::names(groupMap, 1), device,
                       QStringLiteral("did"), QVariant(static_cast<quint32>(device.did)), true)
        && rewriteColumns(db, remarksMap, tableName(DeviceSchema::kAdditionalData),
                          DeviceColumns::names(remarksMap, 1), device, QStringLiteral("aid"), key)
        && rewriteColumns(db, calibrationMap, tableName(DeviceSchema::kCalibrationData),
                          DeviceColumns::names(calibrationMap, 1), device, QStringLiteral("cid"), key);
    if (ok && savepoint.release())
        return true;
    savepoint.rollback();
    return false;
}

// ---- Single-setting updates and deletion of groups -----------------------

bool DeviceManager::updateChannelPickupMicModel(PTZDevice &device, QSqlDatabase &db, int did)
{
    // The name serves twice: as the column in the SET list and as the key by which valuesOf finds
    // the record member. It must be spelled as in DeviceColumns.
    return updateGroupColumns(device, db, did, {QStringLiteral("channelPickupMicModel")});
}

bool DeviceManager::updateDeviceLinkState(PTZDevice &device, QSqlDatabase &db, int did)
{
    return updateGroupColumns(device, db, did, {QStringLiteral("linkState")});
}

bool DeviceManager::updateDeviceCameraIdCameraName(PTZDevice &device, QSqlDatabase &db, int did)
{
    return updateGroupColumns(device, db, did, {QStringLiteral("cameraID"), QStringLiteral("cameraName")});
}

bool DeviceManager::updateDeviceCameraIp(PTZDevice &device, QSqlDatabase &db, int did)
{
    // The address is written without normalising, but getDevice and selectDevice normalise it in
    // the record when they read the row back.
    return updateGroupColumns(device, db, did, {QStringLiteral("cameraIP")});
}

bool DeviceManager::updateTime(PTZDevice &device, QSqlDatabase &db, int did)
{
    // All six columns go into one UPDATE, so they change together or not at all.
    return updateGroupColumns(device, db, did,
                              {QStringLiteral("goPresetTime"), QStringLiteral("goBackDefaultTime"),
                               QStringLiteral("multipleSpeaker"),
                               QStringLiteral("multipleSpeakerTriggerTime"),
                               QStringLiteral("multipleSpeakerQuitTime"),
                               QStringLiteral("farEndSpeakerTriggerTime")});
}

bool DeviceManager::updateHumanTracking(PTZDevice &device, QSqlDatabase &db, int did)
{
    return updateGroupColumns(device, db, did,
                              {QStringLiteral("supportTracking"), QStringLiteral("supportTrackingMode"),
                               QStringLiteral("maxModeValue")});
}

bool DeviceManager::updateRemoteControl(PTZDevice &device, QSqlDatabase &db, int did)
{
    return updateGroupColumns(device, db, did, {QStringLiteral("remoteControl")});
}

bool DeviceManager::updateSupportAutoFocus(PTZDevice &device, QSqlDatabase &db, int did)
{
    return updateGroupColumns(device, db, did, {QStringLiteral("supportAutoFocus")});
}

bool DeviceManager::updateCoverage(PTZDevice &device, QSqlDatabase &db, int did)
{
    return updateGroupColumns(device, db, did, {QStringLiteral("selectCoverage")});
}

bool DeviceManager::updateModePage(PTZDevice &device, QSqlDatabase &db, int did)
{
    return updateGroupColumns(device, db, did, {QStringLiteral("modePage")});
}

bool DeviceManager::updatePidVid(PTZDevice &device, QSqlDatabase &db, int did)
{
    return updateGroupColumns(device, db, did, {QStringLiteral("productId"), QStringLiteral("venderId")});
}

bool DeviceManager::updateMicAccount(PTZDevice &device, QSqlDatabase &db, int did)
{
    return updateGroupColumns(device, db, did,
                              {QStringLiteral("micUsername"), QStringLiteral("micPassword")});
}

bool DeviceManager::updateMicPort(PTZDevice &device, QSqlDatabase &db, int did)
{
    return updateGroupColumns(device, db, did, {QStringLiteral("port")});
}

bool DeviceManager::updateChannelPickup(PTZDevice &device, QSqlDatabase &db, int did)
{
    return updateGroupColumns(device, db, did, {QStringLiteral("channelPickup")});
}

bool DeviceManager::updateTalkerPositionOnly(PTZDevice &device, QSqlDatabase &db, int did)
{
    return updateGroupColumns(device, db, did, {QStringLiteral("talkerPositionOnly")});
}

bool DeviceManager::updateChannelIntensityThreshold(PTZDevice &device, QSqlDatabase &db, int did)
{
    return updateGroupColumns(device, db, did, {QStringLiteral("intensityThreshold")});
}

bool DeviceManager::editDevice(PTZDevice &device, QSqlDatabase &db, int did)
{
    const QStringList columns = {
        QStringLiteral("cameraName"), QStringLiteral("deviceName"),     QStringLiteral("cameraAccount"),
        QStringLiteral("cameraPassword"), QStringLiteral("cameraIP"),   QStringLiteral("MicIP"),
        QStringLiteral("cameraMAC"),  QStringLiteral("uniqueID"),       QStringLiteral("cameraID"),
        QStringLiteral("chNum"),      QStringLiteral("deviceTbCamDid"), QStringLiteral("deviceTbMicDid"),
        QStringLiteral("connectType")};
    // The list contains cameraIP, hence the final true: the address is normalised in the caller's
    // record as well as in the row.
    return updateGroupColumns(device, db, did, columns, true);
}

bool DeviceManager::editDeviceMicBrand(PTZDevice &device, QSqlDatabase &db, int did)
{
    return updateChannelPickupMicModel(device, db, did);
}

bool DeviceManager::updateReplyDeviceInfo(PTZDevice &device, QSqlDatabase &db, int did)
{
    return updateGroupColumns(device, db, did,
                              {QStringLiteral("cameraName"), QStringLiteral("cameraIP"), QStringLiteral("cameraMAC")},
                              true);
}

bool DeviceManager::updateAdditionalData(PTZDevice &device, QSqlDatabase &db, int did)
{
    // The check looks at DeviceV2, not at additionalData. A group that exists but has no remarks
    // row therefore gives true with nothing written; this method does not insert one.
    if (!groupExists(db, static_cast<unsigned int>(did)))
        return false;
    const QVector<DeviceColumn> &map = DeviceColumns::additionalData();
    return rewriteColumns(db, map, tableName(DeviceSchema::kAdditionalData), DeviceColumns::names(map, 1), device,
                          QStringLiteral("aid"), QVariant(static_cast<qint32>(did)));
}

bool DeviceManager::updateCalibrationData(PTZDevice &device, QSqlDatabase &db, int did)
{
    // As with the remarks, it is the group that must exist; a missing calibration row is neither
    // reported nor created.
    if (!groupExists(db, static_cast<unsigned int>(did)))
        return false;
    const QVector<DeviceColumn> &map = DeviceColumns::calibrationData();
    return rewriteColumns(db, map, tableName(DeviceSchema::kCalibrationData), DeviceColumns::names(map, 1),
                          device, QStringLiteral("cid"), QVariant(static_cast<qint32>(did)));
}

bool DeviceManager::deleteCalibrationData(QSqlDatabase &db, int did)
{
    return runBound(db,
                    QStringLiteral("DELETE FROM ") + tableName(DeviceSchema::kCalibrationData)
                        + QStringLiteral(" WHERE cid = ?"),
                    {QVariant(static_cast<qint32>(did))});
}

// The four deletions run inside one savepoint, so a step that fails undoes
// the steps before it and the group stays whole.
bool DeviceManager::deleteDevice(int profileId, unsigned int did, QSqlDatabase &db)
{
    SqlSavepoint savepoint(db, QStringLiteral("deleteDevice"));
    if (!savepoint.isOpen())
        return false;
    // One key serves all four tables, because aid and cid of the side rows equal the did of their
    // group.
    const QVariant key(static_cast<quint32>(did));
    const QString deleteFrom = QStringLiteral("DELETE FROM ");
    // Each && runs the next deletion only after the previous one succeeded. The coverage statement
    // has two placeholders, so its values are listed in the order of its text: profileId first,
    // then did.
    const bool ok =
        runBound(db, deleteFrom + tableName(DeviceSchema::kDeviceV2) + QStringLiteral(" WHERE did = ?"), {key})
        && runBound(db, deleteFrom + tableName(DeviceSchema::kAdditionalData) + QStringLiteral(" WHERE aid = ?"),
                    {key})
        && runBound(db,
                    deleteFrom + tableName(DeviceSchema::kCoverageData)
                        + QStringLiteral(" WHERE profileId = ? AND did = ?"),
                    {QVariant(static_cast<qint32>(profileId)), key})
        && runBound(db, deleteFrom + tableName(DeviceSchema::kCalibrationData) + QStringLiteral(" WHERE cid = ?"),
                    {key});
    if (!ok) {
        savepoint.rollback();
        return false;
    }
    // The deletions count only once the savepoint is released, so its result is the result of the
    // whole method.
    return savepoint.release();
}

// ---- Helpers ---------------------------------------------------------------

QString DeviceManager::tableName(const char *table)
{
    return QLatin1String(table);
}

QString DeviceManager::selectAllFrom(const QString &table)
{
    return QStringLiteral("SELECT * FROM ") + table;
}

bool DeviceManager::hasTable(QSqlDatabase &db, const QString &name)
{
    const QStringList tables = db.tables(QSql::Tables);
    for (const QString &table : tables) {
        // SQLite treats exportIni and EXPORTINI as the same table. An exact comparison would miss
        // the second, and createTableExportIni would go on to a CREATE TABLE that fails.
        if (table.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool DeviceManager::runStatement(QSqlDatabase &db, const QString &statement)
{
    QSqlQuery query(db);
    const bool ok = query.exec(statement);
    query.finish();
    return ok;
}

bool DeviceManager::createTable(QSqlDatabase &db, const char *table)
{
    return runStatement(db, DeviceSchema::createStatement(tableName(table)));
}

bool DeviceManager::prepareAndExec(QSqlQuery &query, const QString &statement,
                                   const QVariantList &values)
{
    // The number of values must equal the number of placeholders in the statement; with a mismatch
    // exec fails and the result is false.
    if (!query.prepare(statement)) {
        query.finish();
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    const bool ok = query.exec();
    query.finish();
    return ok;
}

QString DeviceManager::insertStatement(const QString &table, const QStringList &columns)
{
    // One placeholder per column keeps the two lists the same length: table T with columns a and b
    // gives "INSERT INTO T (a, b) VALUES (?, ?)". At least one column is needed for valid SQL.
    QStringList placeholders;
    placeholders.reserve(columns.size());
    for (int i = 0; i < columns.size(); ++i)
        placeholders.append(QStringLiteral("?"));
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (")
           + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
           + placeholders.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString DeviceManager::updateStatement(const QString &table, const QStringList &columns,
                                       const QString &keyColumn)
{
    // Table T, columns a and b and key k give "UPDATE T SET a = ?, b = ? WHERE k = ?". The key's
    // placeholder comes last, so whoever runs the statement binds the key after the column values.
    QStringList assignments;
    assignments.reserve(columns.size());
    for (const QString &column : columns)
        assignments.append(column + QStringLiteral(" = ?"));
    return QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ")
           + assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + keyColumn
           + QStringLiteral(" = ?");
}

QVariantList DeviceManager::valuesOf(const PTZDevice &device, const QVector<DeviceColumn> &map,
                                     const QStringList &columns)
{
    QVariantList values;
    values.reserve(columns.size());
    // The values follow the order of columns, not of the map. updateStatement walks the same list,
    // which is why placeholders and values line up.
    for (const QString &name : columns) {
        const DeviceColumn *column = DeviceColumns::find(map, name);
        Q_ASSERT_X(column, "DeviceManager::valuesOf", "unknown column");
        // In builds without assertions an unknown name still adds a null value, so the values
        // after it keep their positions.
        values.append(column ? column->value(device) : QVariant());
    }
    return values;
}

QVariantList DeviceManager::valuesFrom(const PTZDevice &device, const QVector<DeviceColumn> &map,
                                       int first)
{
    QVariantList values;
    // The result follows the order of the map: 169 columns with first = 1 give 168 values,
    // matching DeviceColumns::names called with the same start.
    values.reserve(map.size() - first);
    for (int i = first; i < map.size(); ++i)
        values.append(map.at(i).value(device));
    return values;
}

bool DeviceManager::groupExists(QSqlDatabase &db, unsigned int did)
{
    PTZDevice scratch;
    // A failed statement and a missing row both come back as false, so a rewrite does not go ahead
    // when the row cannot be read.
    return selectDevice(did, scratch, db);
}

bool DeviceManager::updateGroupColumns(PTZDevice &device, QSqlDatabase &db, int did,
                                       const QStringList &columns, bool normaliseAddress)
{
    if (!groupExists(db, static_cast<unsigned int>(did)))
        return false;
    // The key is the did passed in, not device.did, so the settings held in one record can be
    // written to the row of another group.
    return rewriteColumns(db, DeviceColumns::deviceV2(), tableName(DeviceSchema::kDeviceV2), columns, device,
                          QStringLiteral("did"), QVariant(static_cast<qint32>(did)), normaliseAddress);
}

bool DeviceManager::runBound(QSqlDatabase &db, const QString &statement, const QVariantList &values)
{
    QSqlQuery query(db);
    return prepareAndExec(query, statement, values);
}

bool DeviceManager::rewriteColumns(QSqlDatabase &db, const QVector<DeviceColumn> &map,
                                   const QString &table, const QStringList &columns,
                                   PTZDevice &device, const QString &keyColumn,
                                   const QVariant &key, bool normaliseAddress)
{
    QSqlQuery query(db);
    // Preparing comes first so that a statement the database rejects returns before the caller's
    // record is changed.
    if (!query.prepare(updateStatement(table, columns, keyColumn)))
        return false;
    // Must precede valuesOf, which takes copies; normalising later would change the record but
    // store the old address.
    if (normaliseAddress)
        normaliseCameraIp(device);
    for (const QVariant &value : valuesOf(device, map, columns))
        query.addBindValue(value);
    query.addBindValue(key);
    // True means that the statement ran, even if no row had the key; callers that need the row to
    // exist check with groupExists first.
    const bool ok = query.exec();
    query.finish();
    return ok;
}

void DeviceManager::normaliseCameraIp(PTZDevice &device)
{
    const QString normalised = Util::removeIPLeadingZero(device.cameraIP);
    // An empty result is ignored, so normalising cannot wipe the address the record holds.
    if (!normalised.isEmpty())
        device.cameraIP = normalised;
}

void DeviceManager::readDeviceV2Row(const QSqlQuery &query, PTZDevice &device)
{
    const QVector<DeviceColumn> &map = DeviceColumns::deviceV2();
    // Position i in the map is taken as position i in the row. A column added in the middle of
    // only one of the two would shift every later member without an error, so map and table must
    // change together.
    for (int i = 0; i < map.size(); ++i)
        map.at(i).assign(device, query.value(i));
}

void DeviceManager::readSideRows(QSqlDatabase &db, const QVector<DeviceColumn> &map, const QString &table,
                                 QList<PTZDevice> &list, const QHash<quint32, int> &index)
{
    // Without groups no side row could find an owner, so the table is not read at all.
    if (list.isEmpty())
        return;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(selectAllFrom(table)))
        return;
    // The first column of the map is the key, and it must be mapped through the uint32 member
    // pointer, which is dereferenced below without a check.
    const DeviceColumn &key = map.at(0);
    while (query.next()) {
        const auto found = index.constFind(SqlValue::uint32(query.value(0)));
        // Rows of groups that are not in the list, such as those of another profile, are passed
        // over.
        if (found == index.constEnd())
            continue;
        PTZDevice &device = list[found.value()];
        // Sets aid or cid, depending on the map, to the group's did. A group without a side row
        // never gets here, so its key member keeps its default value.
        device.*(key.uint32) = device.did;
        // Starts at 1 because the key has just been set from did.
        for (int i = 1; i < map.size(); ++i)
            map.at(i).assign(device, query.value(i));
    }
    query.finish();
}
