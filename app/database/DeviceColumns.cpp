/*
 * Describes the device tables as lists of columns, each tying a column name and its SQL
 * declaration to a member of PTZDevice. Generic code can then read or fill a record through value
 * and assign without naming its fields. The builder functions append columns in table order, and
 * the accessors build each list once and share it. Lookup by name and extraction of names work on
 * any such list.
 */
#include "database/DeviceColumns.h"

#include "database/SqlValue.h"

#include <QStringList>

QVariant DeviceColumn::value(const PTZDevice &device) const
{
    // The kind selects which of the three member pointers is followed. The builders set only the
    // one that matches, so kind and pointer must always be set together.
    switch (kind) {
    case Text:
        return QVariant(device.*text);
    case Int32:
        // The variant keeps signed and unsigned apart, so an unsigned 4000000000 is not turned
        // into a negative number.
        return QVariant(static_cast<qint32>(device.*int32));
    case UInt32:
        return QVariant(static_cast<quint32>(device.*uint32));
    }
    return QVariant();
}

void DeviceColumn::assign(PTZDevice &device, const QVariant &value) const
{
    // The reverse of value: SqlValue converts what the database returned to the member's type. A
    // kind outside the three leaves the device unchanged.
    switch (kind) {
    case Text:
        device.*text = SqlValue::text(value);
        break;
    case Int32:
        device.*int32 = SqlValue::int32(value);
        break;
    case UInt32:
        device.*uint32 = SqlValue::uint32(value);
        break;
    }
}

namespace {

const char *const kText = "TEXT";
const char *const kTextNotNull = "TEXT NOT NULL";
const char *const kInteger = "INTEGER";
// SQLite accepts AUTOINCREMENT only on exactly this kind of key. It keeps the ids of deleted rows
// from being given out again, which a plain INTEGER PRIMARY KEY does not promise.
const char *const kKey = "INTEGER PRIMARY KEY AUTOINCREMENT";

// Builds a column list in table order.
class ColumnList
{
public:
    // Each call appends one column and returns the list, so the order of the chained calls is the
    // order of the columns.
    ColumnList &text(const char *name, QString PTZDevice::*member, const char *declaration = kText)
    {
        DeviceColumn column;
        column.name = QLatin1String(name);
        column.declaration = QLatin1String(declaration);
        column.kind = DeviceColumn::Text;
        column.text = member;
        columns.append(column);
        return *this;
    }
    ColumnList &int32(const char *name, qint32 PTZDevice::*member, const char *declaration = kInteger)
    {
        DeviceColumn column;
        column.name = QLatin1String(name);
        column.declaration = QLatin1String(declaration);
        column.kind = DeviceColumn::Int32;
        column.int32 = member;
        columns.append(column);
        return *this;
    }
    // Has no default declaration, because its users differ: some declare a primary key, others a
    // plain integer.
    ColumnList &uint32(const char *name, quint32 PTZDevice::*member, const char *declaration)
    {
        DeviceColumn column;
        column.name = QLatin1String(name);
        column.declaration = QLatin1String(declaration);
        column.kind = DeviceColumn::UInt32;
        column.uint32 = member;
        columns.append(column);
        return *this;
    }
    // chFirst..chLast, each TEXT.
    ColumnList &channels(int first, int last)
    {
        // Channel numbers start at 1 and both ends are included: channels(1, 8) adds ch1 to ch8.
        // If first is greater than last, nothing is added.
        for (int n = first; n <= last; ++n)
            text(QByteArray("ch").append(QByteArray::number(n)).constData(),
                 PTZDevice::channelMember(n));
        return *this;
    }

    QVector<DeviceColumn> columns;
};

QVector<DeviceColumn> buildDeviceV2()
{
    ColumnList list;
    // The key comes first, so a caller can leave it out by starting at index 1. Columns declared
    // NOT NULL need a value in every insert, while the DEFAULT ones at the end may be left out:
    // outputId then becomes 1, the other three 0.
    list.uint32("did", &PTZDevice::did, kKey)
        .text("deviceName", &PTZDevice::deviceName, kTextNotNull)
        .text("cameraName", &PTZDevice::cameraName, kTextNotNull)
        .text("cameraIP", &PTZDevice::cameraIP)
        .text("cameraMAC", &PTZDevice::cameraMAC)
        .text("port", &PTZDevice::port)
        .text("MicIP", &PTZDevice::MicIP)
        .text("linkState", &PTZDevice::linkState)
        .channels(1, PTZDevice::kChannelCount)
        .text("chNum", &PTZDevice::chNum)
        .text("supportTracking", &PTZDevice::supportTracking)
        .text("supportTrackingMode", &PTZDevice::supportTrackingMode)
        .text("maxModeValue", &PTZDevice::maxModeValue)
        .text("goPresetTime", &PTZDevice::goPresetTime)
        .text("goBackDefaultTime", &PTZDevice::goBackDefaultTime)
        .text("cameraAccount", &PTZDevice::cameraAccount, kTextNotNull)
        .text("cameraPassword", &PTZDevice::cameraPassword, kTextNotNull)
        .text("connectType", &PTZDevice::connectType, kTextNotNull)
        .text("uniqueID", &PTZDevice::uniqueID, kTextNotNull)
        .text("cameraID", &PTZDevice::cameraID, kTextNotNull)
        .text("supportAutoFocus", &PTZDevice::supportAutoFocus, kTextNotNull)
        .text("selectCoverage", &PTZDevice::selectCoverage)
        .text("remoteControl", &PTZDevice::remoteControl)
        .text("modePage", &PTZDevice::modePage)
        .text("productId", &PTZDevice::productId)
        .text("venderId", &PTZDevice::venderId)
        .text("micUsername", &PTZDevice::micUsername)
        .text("micPassword", &PTZDevice::micPassword)
        .int32("profileId", &PTZDevice::profileId)
        .int32("deviceTbCamDid", &PTZDevice::deviceTbCamDid)
        .int32("deviceTbMicDid", &PTZDevice::deviceTbMicDid)
        .int32("channelPickup", &PTZDevice::channelPickup)
        .int32("multipleSpeaker", &PTZDevice::multipleSpeaker)
        .int32("multipleSpeakerTriggerTime", &PTZDevice::multipleSpeakerTriggerTime)
        .int32("multipleSpeakerQuitTime", &PTZDevice::multipleSpeakerQuitTime)
        .text("channelPickupMicModel", &PTZDevice::channelPickupMicModel)
        .int32("intensityThreshold", &PTZDevice::intensityThreshold)
        .int32("farEndSpeakerTriggerTime", &PTZDevice::farEndSpeakerTriggerTime)
        .int32("outputId", &PTZDevice::outputId, "INTEGER DEFAULT 1")
        .int32("deviceTbCamDid2", &PTZDevice::deviceTbCamDid2, "INTEGER DEFAULT 0")
        .int32("prioritization", &PTZDevice::prioritization, "INTEGER DEFAULT 0")
        .int32("talkerPositionOnly", &PTZDevice::talkerPositionOnly, "INTEGER DEFAULT 0");
    return list.columns;
}

QVector<DeviceColumn> buildAdditionalData()
{
    ColumnList list;
    // A plain integer, not a key, so this declaration alone does not stop two rows from having the
    // same aid.
    list.uint32("aid", &PTZDevice::aid, kInteger);
    for (int n = 1; n <= PTZDevice::kChannelCount; ++n)
        list.text(QByteArray("remarks").append(QByteArray::number(n)).constData(),
                  PTZDevice::remarksMember(n));
    return list.columns;
}

QVector<DeviceColumn> buildCalibrationData()
{
    ColumnList list;
    // The image columns are declared BLOB but map to text members. SQLite does not convert values
    // stored in a BLOB column, so the text is kept as it was bound.
    list.uint32("cid", &PTZDevice::cid, kInteger)
        .text("calibrationState", &PTZDevice::calibrationState, kTextNotNull)
        .text("calibrationPara", &PTZDevice::calibrationPara, kTextNotNull)
        .text("calibrationPos", &PTZDevice::calibrationPos, kTextNotNull)
        .text("img1", &PTZDevice::img1, "BLOB")
        .text("img2", &PTZDevice::img2, "BLOB")
        .text("img3", &PTZDevice::img3, "BLOB")
        .text("imgLogo", &PTZDevice::imgLogo, "BLOB")
        .text("centerPos", &PTZDevice::centerPos, kTextNotNull);
    return list.columns;
}

QVector<DeviceColumn> buildDeviceV1()
{
    ColumnList list;
    // Has a fixed eight channels, independent of kChannelCount, and an id without AUTOINCREMENT.
    // Apart from the channels, each name also occurs in deviceV2 and maps to the same member.
    list.uint32("did", &PTZDevice::did, "INTEGER PRIMARY KEY")
        .text("deviceName", &PTZDevice::deviceName)
        .text("cameraName", &PTZDevice::cameraName)
        .text("cameraIP", &PTZDevice::cameraIP)
        .text("cameraMAC", &PTZDevice::cameraMAC)
        .text("port", &PTZDevice::port)
        .text("MicIP", &PTZDevice::MicIP)
        .text("linkState", &PTZDevice::linkState)
        .channels(1, 8)
        .text("goPresetTime", &PTZDevice::goPresetTime)
        .text("goBackDefaultTime", &PTZDevice::goBackDefaultTime)
        .text("cameraAccount", &PTZDevice::cameraAccount)
        .text("cameraPassword", &PTZDevice::cameraPassword)
        .text("connectType", &PTZDevice::connectType)
        .text("uniqueID", &PTZDevice::uniqueID)
        .text("cameraID", &PTZDevice::cameraID);
    return list.columns;
}

} // namespace

const QVector<DeviceColumn> &DeviceColumns::deviceV2()
{
    // Built on the first call; C++ guarantees that this happens once even with several threads.
    // The list is never changed afterwards, so references to it and pointers into it stay valid
    // until the program's static objects are destroyed.
    static const QVector<DeviceColumn> columns = buildDeviceV2();
    return columns;
}

const QVector<DeviceColumn> &DeviceColumns::additionalData()
{
    static const QVector<DeviceColumn> columns = buildAdditionalData();
    return columns;
}

const QVector<DeviceColumn> &DeviceColumns::calibrationData()
{
    static const QVector<DeviceColumn> columns = buildCalibrationData();
    return columns;
}

const QVector<DeviceColumn> &DeviceColumns::deviceV1()
{
    static const QVector<DeviceColumn> columns = buildDeviceV1();
    return columns;
}

// Returns a pointer into the list passed in, so that list must outlive it, or nullptr if no name
// matches. The comparison is case-sensitive, although SQLite's own column names are not: "micip"
// does not find MicIP.
const DeviceColumn *DeviceColumns::find(const QVector<DeviceColumn> &columns, const QString &name)
{
    for (const DeviceColumn &column : columns) {
        if (column.name == name)
            return &column;
    }
    return nullptr;
}

QStringList DeviceColumns::names(const QVector<DeviceColumn> &columns, int first)
{
    QStringList result;
    // With first = 1, calibrationData yields the eight names from calibrationState to centerPos,
    // without cid. A start at or beyond the end gives an empty list; a negative one is not
    // allowed.
    for (int i = first; i < columns.size(); ++i)
        result.append(columns.at(i).name);
    return result;
}
