#include "database/DeviceManager.h"

#include "database/DeviceSchema.h"
#include "database/SqlSavepoint.h"
#include "database/SqlValue.h"
#include "foundation/Util.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString kSelectAllFrom = QStringLiteral("SELECT * FROM ");

QString tableName(const char *table)
{
    return QLatin1String(table);
}

} // namespace

// ---- Table set-up ----------------------------------------------------------

bool DeviceManager::createDatabaseV2(QSqlDatabase &db)
{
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

bool DeviceManager::deleteTableExportIni(QSqlDatabase &db)
{
    return runStatement(db, QStringLiteral("DROP TABLE ") + tableName(DeviceSchema::kExportIni));
}

// ---- Reading groups --------------------------------------------------------

void DeviceManager::getDevice(QList<PTZDevice> &list, QSqlDatabase &db, int profile)
{
    QString statement = kSelectAllFrom + tableName(DeviceSchema::kDeviceV2);
    if (profile < 1)
        statement += QStringLiteral(" ORDER BY deviceName ASC");
    else
        statement += QStringLiteral(" WHERE profileId=%1 ORDER BY deviceName ASC").arg(profile);

    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(statement))
        return;

    list.clear();
    while (query.next()) {
        PTZDevice device;
        readDeviceV2Row(query, device);
        if (device.outputId != 1 && device.outputId != 2)
            device.outputId = 1;
        normaliseCameraIp(device);
        readSideRows(db, DeviceColumns::additionalData(), tableName(DeviceSchema::kAdditionalData), device);
        readSideRows(db, DeviceColumns::calibrationData(), tableName(DeviceSchema::kCalibrationData), device);
        list.append(device);
    }
    query.finish();
}

bool DeviceManager::selectDevice(unsigned int did, PTZDevice &device, QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const QString statement = kSelectAllFrom + tableName(DeviceSchema::kDeviceV2)
                              + QStringLiteral(" WHERE did=%1").arg(did);
    if (!query.exec(statement) || !query.next())
        return false;
    readDeviceV2Row(query, device);
    normaliseCameraIp(device);
    query.finish();
    return true;
}

// ---- Adding and rewriting groups -------------------------------------------

bool DeviceManager::addDevice(PTZDevice &device, QSqlDatabase &db)
{
    const QVector<DeviceColumn> &map = DeviceColumns::deviceV2();
    const QStringList columns = DeviceColumns::names(map, 1); // all but did
    QSqlQuery query(db);
    if (!query.prepare(insertStatement(tableName(DeviceSchema::kDeviceV2), columns)))
        return false;
    normaliseCameraIp(device);
    for (const QVariant &value : valuesFrom(device, map, 1))
        query.addBindValue(value);
    if (!query.exec()) {
        query.finish();
        return false;
    }
    device.did = static_cast<quint32>(query.lastInsertId().toLongLong());
    query.finish();
    return true;
}

bool DeviceManager::addAdditionalData(PTZDevice &device, QSqlDatabase &db)
{
    const QVector<DeviceColumn> &map = DeviceColumns::additionalData();
    QSqlQuery query(db);
    return prepareAndExec(query,
                          insertStatement(tableName(DeviceSchema::kAdditionalData),
                                          DeviceColumns::names(map)),
                          valuesFrom(device, map, 0));
}

bool DeviceManager::addCalibrationData(PTZDevice &device, QSqlDatabase &db)
{
    const QVector<DeviceColumn> &map = DeviceColumns::calibrationData();
    QSqlQuery query(db);
    return prepareAndExec(query,
                          insertStatement(tableName(DeviceSchema::kCalibrationData),
                                          DeviceColumns::names(map)),
                          valuesFrom(device, map, 0));
}

bool DeviceManager::updateDevice(PTZDevice &device, QSqlDatabase &db)
{
    PTZDevice scratch;
    if (!selectDevice(device.did, scratch, db))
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
    query.addBindValue(QVariant(static_cast<quint32>(device.did)));
    const bool ok = query.exec();
    query.finish();
    return ok;
}

bool DeviceManager::updateDevicePreset(PTZDevice &device, QSqlDatabase &db, int did)
{
    PTZDevice scratch;
    if (!selectDevice(static_cast<unsigned int>(did), scratch, db))
        return false;

    QStringList channels;
    channels.reserve(PTZDevice::kChannelCount);
    for (int n = 1; n <= PTZDevice::kChannelCount; ++n)
        channels.append(QStringLiteral("ch%1").arg(n));
    return rewriteColumns(db, DeviceColumns::deviceV2(), tableName(DeviceSchema::kDeviceV2),
                          channels, device, QStringLiteral("did"),
                          QVariant(static_cast<qint32>(did)));
}

// ===========================================================================
// Single-setting updates, deletion of groups, coverage and settings-package
// rows, profiles, hotkeys, devices and their use as sources.
//
// Every value is bound; the statement text holds only table and column names
// chosen here. Failures end in false (or a list left as it was) without a
// log line, except where a line is named.
// ===========================================================================

namespace {

// " (a, b, c)VALUES (?, ?, ?)": the tail of an insert.
QString insertTail(const QStringList &columns)
{
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + QStringLiteral(")VALUES (")
           + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// True when the database has a table (not a view) named `name`, compared
// without regard to letter case, as SQLite compares names.
bool hasTable(QSqlDatabase &db, const QString &name)
{
    const QStringList tables = db.tables(QSql::Tables);
    for (const QString &table : tables) {
        if (table.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// ---- profileTb: the 26 columns after pid, in table order -----------------

struct ProfileColumn
{
    const char *name;
    int ProfileTb::*number;
    QString ProfileTb::*text;
};

#define CAMVOX_PROFILE_INT(member) ProfileColumn{#member, &ProfileTb::member, nullptr}
#define CAMVOX_PROFILE_TEXT(member) ProfileColumn{#member, nullptr, &ProfileTb::member}

const ProfileColumn kProfileColumns[] = {
    CAMVOX_PROFILE_INT(profileOrder),
    CAMVOX_PROFILE_INT(mode),
    CAMVOX_PROFILE_INT(layoutAuto),
    CAMVOX_PROFILE_INT(layoutManual),
    CAMVOX_PROFILE_TEXT(profileName),
    CAMVOX_PROFILE_INT(isCurrent),
    CAMVOX_PROFILE_INT(currentGroup),
    CAMVOX_PROFILE_INT(pauseVoiceTracking),
    CAMVOX_PROFILE_INT(priorityDeviceId),
    CAMVOX_PROFILE_INT(pinDeviceId),
    CAMVOX_PROFILE_TEXT(layoutCustomData),
    CAMVOX_PROFILE_INT(mode2),
    CAMVOX_PROFILE_INT(layoutAuto2),
    CAMVOX_PROFILE_INT(layoutManual2),
    CAMVOX_PROFILE_INT(currentGroup2),
    CAMVOX_PROFILE_INT(pauseVoiceTracking2),
    CAMVOX_PROFILE_INT(priorityDeviceId2),
    CAMVOX_PROFILE_TEXT(layoutCustomData2),
    CAMVOX_PROFILE_INT(currentOutput),
    CAMVOX_PROFILE_INT(outputSetting),
    CAMVOX_PROFILE_TEXT(audioSetting1),
    CAMVOX_PROFILE_TEXT(audioSetting2),
    CAMVOX_PROFILE_TEXT(layoutAutoAdvancedData1),
    CAMVOX_PROFILE_TEXT(layoutAutoAdvancedData2),
    CAMVOX_PROFILE_TEXT(layoutManualAdvancedData1),
    CAMVOX_PROFILE_TEXT(layoutManualAdvancedData2),
};

#undef CAMVOX_PROFILE_INT
#undef CAMVOX_PROFILE_TEXT

QStringList profileColumnNames()
{
    QStringList names;
    for (const ProfileColumn &column : kProfileColumns)
        names << QString::fromLatin1(column.name);
    return names;
}

QVariantList profileValues(const ProfileTb &profile)
{
    QVariantList values;
    for (const ProfileColumn &column : kProfileColumns) {
        if (column.text)
            values << QVariant(profile.*column.text);
        else
            values << QVariant(profile.*column.number);
    }
    return values;
}

// operateType and enableTracking: NULL or empty text reads as -1.
int deviceTbFlagOf(const QVariant &value)
{
    if (value.isNull() || value.toString().isEmpty())
        return -1;
    return SqlValue::int32(value);
}

// The 13 columns of deviceTb after did, in table order.
QStringList deviceTbColumns()
{
    return {QStringLiteral("deviceType"), QStringLiteral("connectType"), QStringLiteral("ipAddress"),
            QStringLiteral("account"), QStringLiteral("pwd"), QStringLiteral("ndiGroup"),
            QStringLiteral("uniqueString"), QStringLiteral("deviceName"), QStringLiteral("operateType"),
            QStringLiteral("enableTracking"), QStringLiteral("humanTrackingMaxMode"), QStringLiteral("rtspUrl"),
            QStringLiteral("streamingType")};
}

QVariantList deviceTbValues(const DeviceTb &device)
{
    return {device.deviceType, device.connectType, device.ipAddress, device.account,
            device.pwd, device.ndiGroup, device.uniqueString, device.deviceName,
            device.operateType, device.enableTracking, device.humanTrackingMaxMode,
            device.rtspUrl, device.streamingType};
}

// The single-value updates of manualSourceTb: `column` of every row of
// (profileId, sourceOrder, outputId).
bool updateManualSourceValue(QSqlDatabase &db, const QString &column, int profileId, int sourceOrder,
                                    int value, int outputId)
{
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("UPDATE ") + QLatin1String(DeviceSchema::kManualSourceTb)
                       + QStringLiteral(" SET ") + column
                       + QStringLiteral(" = ? WHERE profileId = ? AND sourceOrder = ? AND outputId = ?"))) {
        query.finish();
        return false;
    }
    query.addBindValue(value);
    query.addBindValue(profileId);
    query.addBindValue(sourceOrder);
    query.addBindValue(outputId);
    const bool ok = query.exec();
    query.finish();
    return ok;
}

} // namespace

// ---- Single-setting updates and deletion of groups -----------------------

bool DeviceManager::groupExists(QSqlDatabase &db, int did)
{
    PTZDevice scratch;
    return selectDevice(static_cast<unsigned int>(did), scratch, db);
}

bool DeviceManager::runBound(QSqlDatabase &db, const QString &statement, const QVariantList &values)
{
    QSqlQuery query(db);
    return prepareAndExec(query, statement, values);
}

#define CAMVOX_UPDATE_GROUP(operation, ...)                                                        \
    bool DeviceManager::operation(PTZDevice &device, QSqlDatabase &db, int did)                    \
    {                                                                                              \
        if (!groupExists(db, did))                                                                 \
            return false;                                                                          \
        return rewriteColumns(db, DeviceColumns::deviceV2(), tableName(DeviceSchema::kDeviceV2),    \
                              {__VA_ARGS__}, device, QStringLiteral("did"),                        \
                              QVariant(static_cast<qint32>(did)));                                 \
    }

CAMVOX_UPDATE_GROUP(updateChannelPickupMicModel, QStringLiteral("channelPickupMicModel"))
CAMVOX_UPDATE_GROUP(updateDeviceLinkState, QStringLiteral("linkState"))
CAMVOX_UPDATE_GROUP(updateDeviceCameraIdCameraName, QStringLiteral("cameraID"), QStringLiteral("cameraName"))
CAMVOX_UPDATE_GROUP(updateDeviceCameraIp, QStringLiteral("cameraIP"))
CAMVOX_UPDATE_GROUP(updateTime, QStringLiteral("goPresetTime"), QStringLiteral("goBackDefaultTime"),
                    QStringLiteral("multipleSpeaker"), QStringLiteral("multipleSpeakerTriggerTime"),
                    QStringLiteral("multipleSpeakerQuitTime"), QStringLiteral("farEndSpeakerTriggerTime"))
CAMVOX_UPDATE_GROUP(updateHumanTracking, QStringLiteral("supportTracking"), QStringLiteral("supportTrackingMode"),
                    QStringLiteral("maxModeValue"))
CAMVOX_UPDATE_GROUP(updateRemoteControl, QStringLiteral("remoteControl"))
CAMVOX_UPDATE_GROUP(updateSupportAutoFocus, QStringLiteral("supportAutoFocus"))
CAMVOX_UPDATE_GROUP(updateCoverage, QStringLiteral("selectCoverage"))
CAMVOX_UPDATE_GROUP(updateModePage, QStringLiteral("modePage"))
CAMVOX_UPDATE_GROUP(updatePidVid, QStringLiteral("productId"), QStringLiteral("venderId"))
CAMVOX_UPDATE_GROUP(updateMicAccount, QStringLiteral("micUsername"), QStringLiteral("micPassword"))
CAMVOX_UPDATE_GROUP(updateMicPort, QStringLiteral("port"))
CAMVOX_UPDATE_GROUP(updateChannelPickup, QStringLiteral("channelPickup"))
CAMVOX_UPDATE_GROUP(updateTalkerPositionOnly, QStringLiteral("talkerPositionOnly"))
CAMVOX_UPDATE_GROUP(updateChannelIntensityThreshold, QStringLiteral("intensityThreshold"))

#undef CAMVOX_UPDATE_GROUP

bool DeviceManager::editDevice(PTZDevice &device, QSqlDatabase &db, int did)
{
    if (!groupExists(db, did))
        return false;
    const QStringList columns = {
        QStringLiteral("cameraName"), QStringLiteral("deviceName"),     QStringLiteral("cameraAccount"),
        QStringLiteral("cameraPassword"), QStringLiteral("cameraIP"),   QStringLiteral("MicIP"),
        QStringLiteral("cameraMAC"),  QStringLiteral("uniqueID"),       QStringLiteral("cameraID"),
        QStringLiteral("chNum"),      QStringLiteral("deviceTbCamDid"), QStringLiteral("deviceTbMicDid"),
        QStringLiteral("connectType")};
    return rewriteColumns(db, DeviceColumns::deviceV2(), tableName(DeviceSchema::kDeviceV2), columns, device,
                          QStringLiteral("did"), QVariant(static_cast<qint32>(did)), true);
}

bool DeviceManager::editDeviceMicBrand(PTZDevice &device, QSqlDatabase &db, int did)
{
    return updateChannelPickupMicModel(device, db, did);
}

bool DeviceManager::updateReplyDeviceInfo(PTZDevice &device, QSqlDatabase &db, int did)
{
    if (!groupExists(db, did))
        return false;
    return rewriteColumns(db, DeviceColumns::deviceV2(), tableName(DeviceSchema::kDeviceV2),
                          {QStringLiteral("cameraName"), QStringLiteral("cameraIP"), QStringLiteral("cameraMAC")},
                          device, QStringLiteral("did"), QVariant(static_cast<qint32>(did)), true);
}

bool DeviceManager::updateAdditionalData(PTZDevice &device, QSqlDatabase &db, int did)
{
    if (!groupExists(db, did))
        return false;
    const QVector<DeviceColumn> &map = DeviceColumns::additionalData();
    return rewriteColumns(db, map, tableName(DeviceSchema::kAdditionalData), DeviceColumns::names(map, 1), device,
                          QStringLiteral("aid"), QVariant(static_cast<qint32>(did)));
}

bool DeviceManager::updateCalibrationData(PTZDevice &device, QSqlDatabase &db, int did)
{
    if (!groupExists(db, did))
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
    const QVariant key(static_cast<quint32>(did));
    const QString deleteFrom = QStringLiteral("DELETE FROM ");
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
    return savepoint.release();
}

// ---- Coverage rows and settings-package rows -------------------------------

bool DeviceManager::addCoverageData(CoverageData &data, QSqlDatabase &db)
{
    return runBound(db,
                    QStringLiteral("INSERT INTO ") + tableName(DeviceSchema::kCoverageData)
                        + insertTail({QStringLiteral("profileId"), QStringLiteral("did"), QStringLiteral("coverageIdx"),
                                      QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("top"),
                                      QStringLiteral("bottom")}),
                    {data.profileId, QVariant(static_cast<quint32>(data.did)), data.coverageIdx, data.left,
                     data.right, data.top, data.bottom});
}

bool DeviceManager::updateCoverageData(CoverageData &data, QSqlDatabase &db, int profileId, int did,
                                       int coverageIdx)
{
    return runBound(db,
                    QStringLiteral("UPDATE ") + tableName(DeviceSchema::kCoverageData)
                        + QStringLiteral(" SET left = ?, right = ?, top = ?, bottom = ? "
                                         "WHERE profileId = ? AND did = ? AND coverageIdx = ?"),
                    {data.left, data.right, data.top, data.bottom, profileId, did, coverageIdx});
}

void DeviceManager::getCoverageData(QList<CoverageData> &list, QSqlDatabase &db, int profileId, int did)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(kSelectAllFrom + tableName(DeviceSchema::kCoverageData)
                       + QStringLiteral(" WHERE profileId = ? AND did = ? ORDER BY cvid ASC"))) {
        query.finish();
        return;
    }
    query.addBindValue(profileId);
    query.addBindValue(did);
    if (!query.exec()) {
        query.finish();
        return;
    }
    list.clear();
    while (query.next()) {
        CoverageData data;
        data.cvid = SqlValue::int32(query.value(0));
        data.profileId = SqlValue::int32(query.value(1));
        data.did = SqlValue::uint32(query.value(2));
        data.coverageIdx = SqlValue::int32(query.value(3));
        data.left = SqlValue::int32(query.value(4));
        data.right = SqlValue::int32(query.value(5));
        data.top = SqlValue::int32(query.value(6));
        data.bottom = SqlValue::int32(query.value(7));
        list.append(data);
    }
    query.finish();
}

bool DeviceManager::createTableExportIni(QSqlDatabase &db)
{
    if (hasTable(db, tableName(DeviceSchema::kExportIni)))
        return true;
    return createTable(db, DeviceSchema::kExportIni);
}

bool DeviceManager::addExportIniData(QSqlDatabase &db, QString groupName, QString keyName, QString keyValue)
{
    return runBound(db,
                    QStringLiteral("INSERT INTO ") + tableName(DeviceSchema::kExportIni)
                        + insertTail({QStringLiteral("groupName"), QStringLiteral("keyName"),
                                      QStringLiteral("keyValue")}),
                    {groupName, keyName, keyValue});
}

// A settings package comes from outside and its rows are taken by
// position, so they are read only from a table of the expected shape.
bool DeviceManager::getExportIniData(QList<ExportIniData> &list, QSqlDatabase &db)
{
    const QString table = tableName(DeviceSchema::kExportIni);
    static const char *const kColumns[] = {"eid", "groupName", "keyName", "keyValue"};
    QString problem;
    if (!hasTable(db, table)) {
        problem = QStringLiteral("getExportIniData .. no table %1 in the package ..").arg(table);
    } else {
        const QSqlRecord record = db.record(table);
        bool shaped = record.count() == 4;
        for (int i = 0; shaped && i < 4; ++i)
            shaped = record.fieldName(i).compare(QLatin1String(kColumns[i]), Qt::CaseInsensitive) == 0;
        if (!shaped)
            problem = QStringLiteral("getExportIniData .. table %1 has unexpected columns ..").arg(table);
    }
    if (!problem.isEmpty()) {
        Util::writeLog(QStringLiteral("getExportIniData"), problem, false, TraceHub::ERROR);
        return false;
    }

    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(kSelectAllFrom + table)) {
        query.finish();
        return false;
    }
    list.clear();
    while (query.next()) {
        ExportIniData data;
        data.eid = SqlValue::uint32(query.value(0));
        data.groupName = SqlValue::text(query.value(1));
        data.keyName = SqlValue::text(query.value(2));
        data.keyValue = SqlValue::text(query.value(3));
        list.append(data);
    }
    query.finish();
    return true;
}

int DeviceManager::getMaxDeviceId(QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT MAX(did) FROM ") + tableName(DeviceSchema::kDeviceV2))) {
        query.finish();
        return -1;
    }
    const int id = query.next() ? SqlValue::int32(query.value(0)) : -1;
    query.finish();
    return id;
}

// ---- Profile and hotkey tables ---------------------------------------------

bool DeviceManager::addProfileTb(ProfileTb &profile, QSqlDatabase &db)
{
    return runBound(db, QStringLiteral("INSERT INTO ") + tableName(DeviceSchema::kProfileTb)
                            + insertTail(profileColumnNames()),
                    profileValues(profile));
}

void DeviceManager::getProfileTb(QList<ProfileTb> &list, QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(kSelectAllFrom + tableName(DeviceSchema::kProfileTb) + QStringLiteral(" ORDER BY pid ASC"))) {
        query.finish();
        return;
    }
    list.clear();
    while (query.next()) {
        ProfileTb profile;
        profile.pid = SqlValue::int32(query.value(0));
        int position = 1;
        for (const ProfileColumn &column : kProfileColumns) {
            const QVariant value = query.value(position++);
            if (column.text)
                profile.*column.text = SqlValue::text(value);
            else
                profile.*column.number = SqlValue::int32(value);
        }
        list.append(profile);
    }
    query.finish();
}

bool DeviceManager::updateProfileTb(ProfileTb &profile, QSqlDatabase &db, int pid)
{
    QVariantList values = profileValues(profile);
    values << pid;
    return runBound(db,
                    updateStatement(tableName(DeviceSchema::kProfileTb), profileColumnNames(), QStringLiteral("pid")),
                    values);
}

bool DeviceManager::addHotkeyTb(HotkeyTb &hotkey, QSqlDatabase &db)
{
    return runBound(db,
                    QStringLiteral("INSERT INTO ") + tableName(DeviceSchema::kHotkeyTb)
                        + insertTail({QStringLiteral("hotkeyName"), QStringLiteral("hotkeyContent")}),
                    {hotkey.hotkeyName, hotkey.hotkeyContent});
}

void DeviceManager::getHotkeyTb(QList<HotkeyTb> &list, QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(kSelectAllFrom + tableName(DeviceSchema::kHotkeyTb) + QStringLiteral(" ORDER BY hkid ASC"))) {
        query.finish();
        return;
    }
    list.clear();
    while (query.next()) {
        HotkeyTb hotkey;
        hotkey.hkid = SqlValue::int32(query.value(0));
        hotkey.hotkeyName = SqlValue::text(query.value(1));
        hotkey.hotkeyContent = SqlValue::text(query.value(2));
        list.append(hotkey);
    }
    query.finish();
}

bool DeviceManager::updateHokeyTb(HotkeyTb &hotkey, QSqlDatabase &db, int hkid)
{
    return runBound(db,
                    updateStatement(tableName(DeviceSchema::kHotkeyTb),
                                    {QStringLiteral("hotkeyName"), QStringLiteral("hotkeyContent")},
                                    QStringLiteral("hkid")),
                    {hotkey.hotkeyName, hotkey.hotkeyContent, hkid});
}

bool DeviceManager::updateHokeyTbId(HotkeyTb &hotkey, QSqlDatabase &db, QString hotkeyName)
{
    return runBound(db,
                    updateStatement(tableName(DeviceSchema::kHotkeyTb), {QStringLiteral("hkid")},
                                    QStringLiteral("hotkeyName")),
                    {hotkey.hkid, hotkeyName});
}

// ---- Device-link and source tables -----------------------------------------

bool DeviceManager::addDeviceTb(DeviceTb &device, QSqlDatabase &db)
{
    return runBound(db, QStringLiteral("INSERT INTO ") + tableName(DeviceSchema::kDeviceTb) + insertTail(deviceTbColumns()),
                    deviceTbValues(device));
}

bool DeviceManager::updateDeviceTb(DeviceTb &device, QSqlDatabase &db, int did)
{
    QVariantList values = deviceTbValues(device);
    values << did;
    return runBound(db, updateStatement(tableName(DeviceSchema::kDeviceTb), deviceTbColumns(), QStringLiteral("did")),
                    values);
}

// All steps run inside one savepoint: a failure part-way leaves the device
// row and every group as they were.
bool DeviceManager::deleteDeviceTb(QSqlDatabase &db, int did)
{
    SqlSavepoint savepoint(db, QStringLiteral("deleteDeviceTb"));
    if (!savepoint.isOpen())
        return false;
    const QString deleteFrom = QStringLiteral("DELETE FROM ");
    if (!runBound(db, deleteFrom + tableName(DeviceSchema::kDeviceTb) + QStringLiteral(" WHERE did = ?"), {did}))
        return false;

    // The current profile: the last row (in pid order) marked current.
    QList<ProfileTb> profiles;
    getProfileTb(profiles, db);
    int currentProfile = 0;
    for (const ProfileTb &profile : profiles) {
        if (profile.isCurrent == 1)
            currentProfile = profile.pid;
    }
    if (currentProfile == 0) {
        Util::writeLog(QStringLiteral("deleteDeviceTb"), QStringLiteral("deleteDeviceTb .. currentProfileId error .."));
        return savepoint.release();
    }

    const QString uses = QStringLiteral(" WHERE (deviceTbCamDid = ? or deviceTbMicDid = ?) and profileId <> ?");
    const QVariantList usesValues = {did, did, currentProfile};
    QList<quint32> groups;
    {
        QSqlQuery select(db);
        select.setForwardOnly(true);
        if (select.prepare(QStringLiteral("SELECT did FROM ") + tableName(DeviceSchema::kDeviceV2) + uses
                           + QStringLiteral(" ORDER BY deviceName ASC"))) {
            for (const QVariant &value : usesValues)
                select.addBindValue(value);
            if (select.exec()) {
                while (select.next())
                    groups.append(SqlValue::uint32(select.value(0)));
            }
        }
        select.finish();
    }
    for (quint32 group : groups) {
        const QVariant key(group);
        if (!runBound(db, deleteFrom + tableName(DeviceSchema::kAdditionalData) + QStringLiteral(" WHERE aid = ?"),
                      {key})
            || !runBound(db, deleteFrom + tableName(DeviceSchema::kCoverageData) + QStringLiteral(" WHERE did = ?"),
                         {key}))
            return false;
    }
    if (!runBound(db, deleteFrom + tableName(DeviceSchema::kDeviceV2) + uses, usesValues))
        return false;
    return savepoint.release();
}

void DeviceManager::getDeviceTb(QList<DeviceTb> &list, QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(kSelectAllFrom + tableName(DeviceSchema::kDeviceTb) + QStringLiteral(" ORDER BY did ASC"))) {
        query.finish();
        return;
    }
    list.clear();
    while (query.next()) {
        DeviceTb device;
        device.did = SqlValue::int32(query.value(0));
        device.deviceType = SqlValue::int32(query.value(1));
        device.connectType = SqlValue::int32(query.value(2));
        device.ipAddress = SqlValue::text(query.value(3));
        device.account = SqlValue::text(query.value(4));
        device.pwd = SqlValue::text(query.value(5));
        device.ndiGroup = SqlValue::text(query.value(6));
        device.uniqueString = SqlValue::text(query.value(7));
        device.deviceName = SqlValue::text(query.value(8));
        device.operateType = deviceTbFlagOf(query.value(9));
        device.enableTracking = deviceTbFlagOf(query.value(10));
        device.humanTrackingMaxMode = SqlValue::int32(query.value(11));
        device.rtspUrl = SqlValue::text(query.value(12));
        device.streamingType = SqlValue::int32(query.value(13));
        list.append(device);
    }
    query.finish();
}

bool DeviceManager::addManualSourceTb(ManualSourceTb &source, QSqlDatabase &db)
{
    return runBound(db,
                    QStringLiteral("INSERT INTO ") + tableName(DeviceSchema::kManualSourceTb)
                        + insertTail({QStringLiteral("profileId"), QStringLiteral("sourceOrder"),
                                      QStringLiteral("deviceTbCamDid"), QStringLiteral("preset"),
                                      QStringLiteral("humanTracking"), QStringLiteral("camView"),
                                      QStringLiteral("outputId")}),
                    {source.profileId, source.sourceOrder, source.deviceTbCamDid, source.preset,
                     source.humanTracking, source.camView, source.outputId});
}

bool DeviceManager::deleteManualSourceTb(QSqlDatabase &db, int msid)
{
    return runBound(db,
                    QStringLiteral("DELETE FROM ") + tableName(DeviceSchema::kManualSourceTb)
                        + QStringLiteral(" WHERE msid = ?"),
                    {msid});
}

bool DeviceManager::updateManualSourceTbPreset(QSqlDatabase &db, int profileId, int sourceOrder, int preset,
                                               int outputId)
{
    return updateManualSourceValue(db, QStringLiteral("preset"), profileId, sourceOrder, preset, outputId);
}

bool DeviceManager::updateManualSourceTbHumanTracking(QSqlDatabase &db, int profileId, int sourceOrder,
                                                      int humanTracking, int outputId)
{
    return updateManualSourceValue(db, QStringLiteral("humanTracking"), profileId, sourceOrder, humanTracking,
                                   outputId);
}

bool DeviceManager::updateManualSourceTbCameraView(QSqlDatabase &db, int profileId, int sourceOrder, int camView,
                                                   int outputId)
{
    return updateManualSourceValue(db, QStringLiteral("camView"), profileId, sourceOrder, camView, outputId);
}

void DeviceManager::getManualSourceTb(QList<ManualSourceTb> &list, QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(kSelectAllFrom + tableName(DeviceSchema::kManualSourceTb) + QStringLiteral(" ORDER BY msid ASC"))) {
        query.finish();
        return;
    }
    list.clear();
    while (query.next()) {
        ManualSourceTb source;
        source.msid = SqlValue::int32(query.value(0));
        source.profileId = SqlValue::int32(query.value(1));
        source.sourceOrder = SqlValue::int32(query.value(2));
        source.deviceTbCamDid = SqlValue::int32(query.value(3));
        source.preset = SqlValue::int32(query.value(4));
        source.humanTracking = SqlValue::int32(query.value(5));
        source.camView = SqlValue::int32(query.value(6));
        source.outputId = SqlValue::int32(query.value(7));
        list.append(source);
    }
    query.finish();
}

bool DeviceManager::addLiveModeSourceTb(LiveModeSourceTb &source, QSqlDatabase &db)
{
    return runBound(db,
                    QStringLiteral("INSERT INTO ") + tableName(DeviceSchema::kLiveModeSourceTb)
                        + insertTail({QStringLiteral("liveModeLayout"), QStringLiteral("sourceOrder"),
                                      QStringLiteral("deviceTbCamDid"), QStringLiteral("camView"),
                                      QStringLiteral("outputId")}),
                    {source.liveModeLayout, source.sourceOrder, source.deviceTbCamDid, source.camView,
                     source.outputId});
}

bool DeviceManager::deleteLiveModeSourceTb(QSqlDatabase &db, int lsid)
{
    return runBound(db,
                    QStringLiteral("DELETE FROM ") + tableName(DeviceSchema::kLiveModeSourceTb)
                        + QStringLiteral(" WHERE lsid = ?"),
                    {lsid});
}

bool DeviceManager::updateLiveModeSourceTbCameraView(QSqlDatabase &db, int lsid, int camView)
{
    return runBound(db,
                    updateStatement(tableName(DeviceSchema::kLiveModeSourceTb), {QStringLiteral("camView")},
                                    QStringLiteral("lsid")),
                    {camView, lsid});
}

void DeviceManager::getLiveModeSourceTb(QList<LiveModeSourceTb> &list, QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(kSelectAllFrom + tableName(DeviceSchema::kLiveModeSourceTb) + QStringLiteral(" ORDER BY lsid ASC"))) {
        query.finish();
        return;
    }
    list.clear();
    while (query.next()) {
        LiveModeSourceTb source;
        source.lsid = SqlValue::int32(query.value(0));
        source.liveModeLayout = SqlValue::int32(query.value(1));
        source.sourceOrder = SqlValue::int32(query.value(2));
        source.deviceTbCamDid = SqlValue::int32(query.value(3));
        source.camView = SqlValue::int32(query.value(4));
        source.outputId = SqlValue::int32(query.value(5));
        list.append(source);
    }
    query.finish();
}

// ---- Helpers ---------------------------------------------------------------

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
    for (const QString &name : columns) {
        const DeviceColumn *column = DeviceColumns::find(map, name);
        Q_ASSERT_X(column, "DeviceManager::valuesOf", "unknown column");
        values.append(column ? column->value(device) : QVariant());
    }
    return values;
}

QVariantList DeviceManager::valuesFrom(const PTZDevice &device, const QVector<DeviceColumn> &map,
                                       int first)
{
    QVariantList values;
    values.reserve(map.size() - first);
    for (int i = first; i < map.size(); ++i)
        values.append(map.at(i).value(device));
    return values;
}

bool DeviceManager::rewriteColumns(QSqlDatabase &db, const QVector<DeviceColumn> &map,
                                   const QString &table, const QStringList &columns,
                                   PTZDevice &device, const QString &keyColumn,
                                   const QVariant &key, bool normaliseAddress)
{
    QSqlQuery query(db);
    if (!query.prepare(updateStatement(table, columns, keyColumn)))
        return false;
    if (normaliseAddress)
        normaliseCameraIp(device);
    for (const QVariant &value : valuesOf(device, map, columns))
        query.addBindValue(value);
    query.addBindValue(key);
    const bool ok = query.exec();
    query.finish();
    return ok;
}

void DeviceManager::normaliseCameraIp(PTZDevice &device)
{
    const QString normalised = Util::removeIPLeadingZero(device.cameraIP);
    if (!normalised.isEmpty())
        device.cameraIP = normalised;
}

void DeviceManager::readDeviceV2Row(const QSqlQuery &query, PTZDevice &device)
{
    const QVector<DeviceColumn> &map = DeviceColumns::deviceV2();
    for (int i = 0; i < map.size(); ++i)
        map.at(i).assign(device, query.value(i));
}

void DeviceManager::readSideRows(QSqlDatabase &db, const QVector<DeviceColumn> &map,
                                 const QString &table, PTZDevice &device)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(kSelectAllFrom + table))
        return;
    const DeviceColumn &key = map.at(0);
    while (query.next()) {
        if (SqlValue::uint32(query.value(0)) != device.did)
            continue;
        device.*(key.uint32) = device.did;
        for (int i = 1; i < map.size(); ++i)
            map.at(i).assign(device, query.value(i));
    }
    query.finish();
}
