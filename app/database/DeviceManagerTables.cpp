// The operations of DeviceManager on the tables beside the groups: coverage
// rows, settings-package rows, profiles, hotkeys, devices and their use as
// sources. The helpers they share with the group operations are defined in
// DeviceManager.cpp.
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
#include <QSqlRecord>

namespace {

// ---- profileTb: the 26 columns after pid, in table order -----------------

struct ProfileColumn
{
    const char *name;
    // Each entry sets one of these two member pointers and leaves the other null. The loops below
    // test text alone and take a null there to mean an integer column, so an entry with both null
    // would be read through a null member pointer.
    int ProfileTb::*number;
    QString ProfileTb::*text;
};

// The name and the pointer come from the same token, so they cannot drift apart. The price is that
// renaming a ProfileTb member also renames the column in the statements built from this table.
#define CAMVOX_PROFILE_INT(member) ProfileColumn{#member, &ProfileTb::member, nullptr}
#define CAMVOX_PROFILE_TEXT(member) ProfileColumn{#member, nullptr, &ProfileTb::member}

// The order matters for reading: getProfileTb takes values by position, so entry i here must be
// table column i + 1, after pid at 0. Thus profileOrder is column 1, profileName column 5 and
// layoutManualAdvancedData2 column 26. Inserts and updates name their columns, so a swapped pair
// would still write correctly but come back in the wrong members.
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

// Walks kProfileColumns in the same order as profileValues, which is what pairs each name with its
// value when a statement is bound by position.
QStringList profileColumnNames()
{
    QStringList names;
    for (const ProfileColumn &column : kProfileColumns)
        names << QString::fromLatin1(column.name);
    return names;
}

// Gives the 26 values that belong to profileColumnNames. The pid is not among them: an insert
// leaves it out and updateProfileTb appends it as the row key.
QVariantList profileValues(const ProfileTb &profile)
{
    QVariantList values;
    for (const ProfileColumn &column : kProfileColumns) {
        // The member access column.text binds tighter than the .* operator, so the expression
        // first fetches the pointer from the entry and then applies it to the profile.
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
    // A stored 0 becomes the text "0", which is not empty, so it passes on to the conversion and
    // stays 0. That keeps "no value" (-1) distinct from a real zero.
    if (value.isNull() || value.toString().isEmpty())
        return -1;
    return SqlValue::int32(value);
}

// The 13 columns of deviceTb after did, in table order.
QStringList deviceTbColumns()
{
    // This order is shared with deviceTbValues, which supplies the bound values, and with the
    // indexes in getDeviceTb, which are one higher because did comes first: operateType is entry 8
    // here and column 9 there. A new column has to be added in all three places.
    return {QStringLiteral("deviceType"), QStringLiteral("connectType"), QStringLiteral("ipAddress"),
            QStringLiteral("account"), QStringLiteral("pwd"), QStringLiteral("ndiGroup"),
            QStringLiteral("uniqueString"), QStringLiteral("deviceName"), QStringLiteral("operateType"),
            QStringLiteral("enableTracking"), QStringLiteral("humanTrackingMaxMode"), QStringLiteral("rtspUrl"),
            QStringLiteral("streamingType")};
}

// One value for each name in deviceTbColumns, in the same order. Since binding goes by position,
// swapping two entries of like type would store them in each other's columns without an error.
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
    // A column name cannot be a bound parameter, so it is joined into the text. It must therefore
    // stay a name fixed in the code; the three callers pass the literals preset, humanTracking and
    // camView.
    if (!query.prepare(QStringLiteral("UPDATE ") + QLatin1String(DeviceSchema::kManualSourceTb)
                       + QStringLiteral(" SET ") + column
                       + QStringLiteral(" = ? WHERE profileId = ? AND sourceOrder = ? AND outputId = ?"))) {
        query.finish();
        return false;
    }
    // Bound in the order of the placeholders: the new value belongs to SET, and the three keys
    // follow for WHERE.
    query.addBindValue(value);
    query.addBindValue(profileId);
    query.addBindValue(sourceOrder);
    query.addBindValue(outputId);
    // True means that the statement ran, not that a row changed: if no row has this combination of
    // keys, the result is still true. The number of affected rows is not examined.
    const bool ok = query.exec();
    query.finish();
    return ok;
}

} // namespace

// ---- Coverage rows and settings-package rows -------------------------------

bool DeviceManager::addCoverageData(CoverageData &data, QSqlDatabase &db)
{
    // The cvid of data is not written. The group's did is bound as an unsigned number, matching
    // the unsigned conversion in getCoverageData.
    return runBound(db,
                    insertStatement(tableName(DeviceSchema::kCoverageData),
                                    {QStringLiteral("profileId"), QStringLiteral("did"),
                                     QStringLiteral("coverageIdx"), QStringLiteral("left"), QStringLiteral("right"),
                                     QStringLiteral("top"), QStringLiteral("bottom")}),
                    {data.profileId, QVariant(static_cast<quint32>(data.did)), data.coverageIdx, data.left,
                     data.right, data.top, data.bottom});
}

// The row is chosen by the three separate arguments; the fields of the same names inside data are
// not read. The four edges are bound twice, first as new values and then for the comparison, so
// the 11 values must keep this order. IS NOT also counts a stored NULL as different from a number,
// where <> would yield NULL and skip the row.
bool DeviceManager::updateCoverageData(CoverageData &data, QSqlDatabase &db, int profileId, int did,
                                       int coverageIdx)
{
    // A row that already holds these values is left alone: the coverage map
    // reports its rectangles each time it paints, and an unchanged report
    // must not cost a write.
    return runBound(db,
                    QStringLiteral("UPDATE ") + tableName(DeviceSchema::kCoverageData)
                        + QStringLiteral(" SET left = ?, right = ?, top = ?, bottom = ? "
                                         "WHERE profileId = ? AND did = ? AND coverageIdx = ? AND "
                                         "(\"left\" IS NOT ? OR \"right\" IS NOT ? OR \"top\" IS NOT ? "
                                         "OR \"bottom\" IS NOT ?)"),
                    {data.left, data.right, data.top, data.bottom, profileId, did, coverageIdx, data.left,
                     data.right, data.top, data.bottom});
}

// Replaces the list with the rectangles of one group in one profile, oldest cvid first. No
// matching rows gives an empty list, while a failed statement leaves the previous content, so a
// caller cannot tell old content from fresh by the list alone.
void DeviceManager::getCoverageData(QList<CoverageData> &list, QSqlDatabase &db, int profileId, int did)
{
    QSqlQuery query(db);
    // Forward-only has to be set before the statement is prepared or executed. It spares the
    // result cache, and the loop below only ever moves to the next row.
    query.setForwardOnly(true);
    if (!query.prepare(selectAllFrom(tableName(DeviceSchema::kCoverageData))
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
    // Cleared only once the query has run, which is what keeps the old list intact on the two
    // early returns above. The other list readers here follow the same order.
    list.clear();
    while (query.next()) {
        CoverageData data;
        // The indexes follow the table's column order from cvid at 0 to bottom at 7. A column
        // inserted in the middle of the table would shift every value after it.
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

// Adds a row without looking for an existing one with the same groupName and keyName, and leaves
// eid out of the statement.
bool DeviceManager::addExportIniData(QSqlDatabase &db, QString groupName, QString keyName, QString keyValue)
{
    return runBound(db,
                    insertStatement(tableName(DeviceSchema::kExportIni),
                                    {QStringLiteral("groupName"), QStringLiteral("keyName"),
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
        // The column count is tested first and the loop condition includes shaped, so a table with
        // 5 columns is refused without comparing names, and the first wrong name ends the
        // comparison. Names must match in order, but case does not matter.
        const QSqlRecord record = db.record(table);
        bool shaped = record.count() == 4;
        for (int i = 0; shaped && i < 4; ++i)
            shaped = record.fieldName(i).compare(QLatin1String(kColumns[i]), Qt::CaseInsensitive) == 0;
        if (!shaped)
            problem = QStringLiteral("getExportIniData .. table %1 has unexpected columns ..").arg(table);
    }
    // Both kinds of refusal meet here, before the list is touched, so the caller keeps its earlier
    // content along with the false result.
    if (!problem.isEmpty()) {
        Util::writeLog(QStringLiteral("getExportIniData"), problem, false, TraceHub::ERROR);
        return false;
    }

    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(selectAllFrom(table))) {
        query.finish();
        return false;
    }
    // Past this point the result is true even for a table without rows, which yields an empty
    // list. Repeated groupName and keyName pairs are all kept, and no order is asked of the
    // database.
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

// ---- Profile and hotkey tables ---------------------------------------------

bool DeviceManager::addProfileTb(ProfileTb &profile, QSqlDatabase &db)
{
    return runBound(db, insertStatement(tableName(DeviceSchema::kProfileTb), profileColumnNames()),
                    profileValues(profile));
}

// Reads the profiles in pid order. deleteDeviceTb relies on that order when more than one row is
// marked current.
void DeviceManager::getProfileTb(QList<ProfileTb> &list, QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(selectAllFrom(tableName(DeviceSchema::kProfileTb)) + QStringLiteral(" ORDER BY pid ASC"))) {
        query.finish();
        return;
    }
    list.clear();
    while (query.next()) {
        ProfileTb profile;
        profile.pid = SqlValue::int32(query.value(0));
        // Column 0 is pid, read above, so the table-driven columns start at 1. The counter moves
        // on once per entry and ends after column 26.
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
    // The key goes last because its placeholder stands in the WHERE part, after the 26
    // assignments. It is the pid argument that selects the row; profile.pid is not consulted.
    values << pid;
    return runBound(db,
                    updateStatement(tableName(DeviceSchema::kProfileTb), profileColumnNames(), QStringLiteral("pid")),
                    values);
}

// Stores name and content only; the hkid in the passed object is ignored. To give a stored hotkey
// a particular number, updateHokeyTbId is used afterwards.
bool DeviceManager::addHotkeyTb(HotkeyTb &hotkey, QSqlDatabase &db)
{
    return runBound(db,
                    insertStatement(tableName(DeviceSchema::kHotkeyTb),
                                    {QStringLiteral("hotkeyName"), QStringLiteral("hotkeyContent")}),
                    {hotkey.hotkeyName, hotkey.hotkeyContent});
}

void DeviceManager::getHotkeyTb(QList<HotkeyTb> &list, QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(selectAllFrom(tableName(DeviceSchema::kHotkeyTb)) + QStringLiteral(" ORDER BY hkid ASC"))) {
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

// The hkid argument picks the row, and the hkid inside the object is not read.
bool DeviceManager::updateHokeyTb(HotkeyTb &hotkey, QSqlDatabase &db, int hkid)
{
    return runBound(db,
                    updateStatement(tableName(DeviceSchema::kHotkeyTb),
                                    {QStringLiteral("hotkeyName"), QStringLiteral("hotkeyContent")},
                                    QStringLiteral("hkid")),
                    {hotkey.hotkeyName, hotkey.hotkeyContent, hkid});
}

// The reverse of updateHokeyTb: the row is found by name and receives hotkey.hkid as its new
// number. The name comes from the argument, not from the object, and the content is left alone.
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
    return runBound(db, insertStatement(tableName(DeviceSchema::kDeviceTb), deviceTbColumns()),
                    deviceTbValues(device));
}

// Writes all 13 columns, not just changed ones, so the object should start from a complete row. A
// flag that getDeviceTb turned from NULL into -1 is stored as -1 when the object is written back.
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
    // Every early return of false below skips release(), and only release() makes the steps count.
    // A new step must keep to that pattern to remain part of the all-or-nothing change.
    SqlSavepoint savepoint(db, QStringLiteral("deleteDeviceTb"));
    if (!savepoint.isOpen())
        return false;
    const QString deleteFrom = QStringLiteral("DELETE FROM ");
    if (!runBound(db, deleteFrom + tableName(DeviceSchema::kDeviceTb) + QStringLiteral(" WHERE did = ?"), {did}))
        return false;

    // The current profile: the last row (in pid order) marked current.
    QList<ProfileTb> profiles;
    getProfileTb(profiles, db);
    // 0 stands for "no current profile found". The loop does not stop at the first hit, so with
    // pids 3 and 7 both marked current, 7 is used.
    int currentProfile = 0;
    for (const ProfileTb &profile : profiles) {
        if (profile.isCurrent == 1)
            currentProfile = profile.pid;
    }
    // Without a current profile it is unknown which groups to spare, so none are touched. The
    // removal of the device row is still kept, and a log line records the case.
    if (currentProfile == 0) {
        Util::writeLog(QStringLiteral("deleteDeviceTb"), QStringLiteral("deleteDeviceTb .. currentProfileId error .."));
        return savepoint.release();
    }

    // Matches groups that use the device as camera or microphone in any profile but the current
    // one. With did 4 and current profile 2, a group in profile 3 using device 4 goes, while one
    // in profile 2 stays. A group whose profileId is NULL also stays, since the comparison is then
    // not true.
    const QString uses = QStringLiteral(" WHERE (deviceTbCamDid = ? or deviceTbMicDid = ?) and profileId <> ?");
    const QVariantList usesValues = {did, did, currentProfile};
    // These are the did values of the group table, a different numbering from the did argument,
    // which names a row of the device table. The two must not be mixed up in the deletes below.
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
        // The reading query is finished, and then destroyed with this block, before the deletes
        // start on the same connection.
        select.finish();
    }
    // The dependent rows go by the group's number, called aid in one table and did in the other.
    // The numbers had to be collected beforehand, because once the group rows are deleted nothing
    // links these rows to the device.
    for (quint32 group : groups) {
        const QVariant key(group);
        if (!runBound(db, deleteFrom + tableName(DeviceSchema::kAdditionalData) + QStringLiteral(" WHERE aid = ?"),
                      {key})
            || !runBound(db, deleteFrom + tableName(DeviceSchema::kCoverageData) + QStringLiteral(" WHERE did = ?"),
                         {key}))
            return false;
    }
    // Reuses the condition and values of the select, so the groups removed are the ones whose
    // dependent rows were just cleared.
    if (!runBound(db, deleteFrom + tableName(DeviceSchema::kDeviceV2) + uses, usesValues))
        return false;
    return savepoint.release();
}

void DeviceManager::getDeviceTb(QList<DeviceTb> &list, QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(selectAllFrom(tableName(DeviceSchema::kDeviceTb)) + QStringLiteral(" ORDER BY did ASC"))) {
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
        // These two flags go through deviceTbFlagOf so that an absent value reads as -1; the other
        // integer columns use the plain conversion.
        device.operateType = deviceTbFlagOf(query.value(9));
        device.enableTracking = deviceTbFlagOf(query.value(10));
        device.humanTrackingMaxMode = SqlValue::int32(query.value(11));
        device.rtspUrl = SqlValue::text(query.value(12));
        device.streamingType = SqlValue::int32(query.value(13));
        list.append(device);
    }
    query.finish();
}

// The msid of the object is not stored. Nothing here checks for a row with the same profile, order
// and output, and updateManualSourceValue would change all such rows together.
bool DeviceManager::addManualSourceTb(ManualSourceTb &source, QSqlDatabase &db)
{
    return runBound(db,
                    insertStatement(tableName(DeviceSchema::kManualSourceTb),
                                    {QStringLiteral("profileId"), QStringLiteral("sourceOrder"),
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

// The new value sits between sourceOrder and outputId in the argument list. All are plain ints, so
// a swapped call compiles and updates the wrong row or value; the two setters that follow share
// this layout.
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
    if (!query.exec(selectAllFrom(tableName(DeviceSchema::kManualSourceTb)) + QStringLiteral(" ORDER BY msid ASC"))) {
        query.finish();
        return;
    }
    list.clear();
    while (query.next()) {
        ManualSourceTb source;
        // Columns 0 to 7 in table order, with msid first; deleteManualSourceTb takes that number,
        // whereas the value updates go by profile, order and output.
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
                    insertStatement(tableName(DeviceSchema::kLiveModeSourceTb),
                                    {QStringLiteral("liveModeLayout"), QStringLiteral("sourceOrder"),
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

// Unlike the manual sources, a live-mode row is addressed by its own lsid, so the caller needs the
// number that getLiveModeSourceTb read.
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
    if (!query.exec(selectAllFrom(tableName(DeviceSchema::kLiveModeSourceTb)) + QStringLiteral(" ORDER BY lsid ASC"))) {
        query.finish();
        return;
    }
    list.clear();
    while (query.next()) {
        LiveModeSourceTb source;
        // Six columns, lsid at 0 to outputId at 5. There is no preset or humanTracking here, so
        // the indexes differ from those of getManualSourceTb: camView is 4 here and 6 there.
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
