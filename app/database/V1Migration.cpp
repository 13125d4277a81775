/*
 * Copies every V1 group into DeviceV2, with its remarks and coverage rows, then drops the old
 * table. run() opens a savepoint, creates DeviceV2, reads the whole old table into memory and
 * passes the rows one by one to copyRow(), which uses fill() to turn positions into record fields.
 * A single PTZDevice serves all rows, so a field that fill() does not set carries over from row to
 * row. Each step that fails returns a negative code before release(), and the unreleased savepoint
 * then undoes the work.
 */
#include "database/V1Migration.h"

#include "foundation/ConfiguredSecrets.h"
#include "database/CoverageSeed.h"
#include "database/DeviceManager.h"
#include "database/DeviceSchema.h"
#include "database/SetupReport.h"
#include "database/SqlSavepoint.h"
#include "database/SqlValue.h"
#include "database/V2Upgrade.h"

#include <QSqlError>
#include <QSqlQuery>

#include <limits>

// The order must match positions 16 to 22 of V1Position. ALTER TABLE appends a column at the end,
// so with the sixteen older columns in front goPresetTime lands at 16 and cameraID at 22.
const char *const V1Migration::kLateColumns[7] = {
    "goPresetTime", "goBackDefaultTime", "cameraAccount", "cameraPassword",
    "connectType", "uniqueID", "cameraID",
};

namespace {

// Positions (0-based) of the V1 row.
enum V1Position {
    // The values rely on SELECT * returning the columns in table order. Changing one of them makes
    // fill() read another column without an error.
    kDid = 0,
    kDeviceName = 1,
    kCameraName = 2,
    kCameraIP = 3,
    kCameraMAC = 4,
    kPort = 5,
    kMicIP = 6,
    kLinkState = 7,
    // Channel n sits at 8 + n - 1, so ch8 is at 15 and goPresetTime follows at 16.
    kFirstChannel = 8, // ch1..ch8
    kGoPresetTime = 16,
    kGoBackDefaultTime = 17,
    kCameraAccount = 18,
    kCameraPassword = 19,
    kConnectType = 20,
    kUniqueID = 21,
    kCameraID = 22,
    kV1ColumnCount = 23,
};

constexpr int kV1Channels = 8;
constexpr qint64 kMillisecondsPerMinute = 60000;
const QString kSavepoint = QStringLiteral("camvox_v1_migration");

QString table(const char *name)
{
    return QLatin1String(name);
}

// The value at `position` as text: NULL stays a null text (stored as NULL),
// anything else becomes non-null text.
QString asRead(const QVariantList &row, int position)
{
    // A position beyond the end of the list yields an invalid QVariant, which counts as NULL here.
    const QVariant value = row.value(position);
    return value.isNull() ? QString() : SqlValue::text(value);
}

// The value as text, `fallback` when it is empty or NULL.
QString orDefault(const QVariantList &row, int position, const QString &fallback)
{
    // asRead() turns NULL into a null text, and isEmpty() is true for null and empty text alike,
    // so one test covers both.
    const QString text = asRead(row, position);
    return text.isEmpty() ? fallback : text;
}

} // namespace

V1Migration::V1Migration(DeviceManager &manager, QSqlDatabase &db)
    : m_manager(manager)
    , m_db(db)
    , m_defaultCredential(ConfiguredSecrets::defaultCameraCredential())
{
}

void V1Migration::addMissingColumns(QSqlDatabase &db)
{
    for (const char *column : kLateColumns)
        V2Upgrade::addColumnIfMissing(db, table(DeviceSchema::kDeviceV1), QLatin1String(column),
                                      QStringLiteral("TEXT"));
}

QString V1Migration::minutesToMilliseconds(const QString &minutes)
{
    const QString text = minutes.isEmpty() ? QStringLiteral("15") : minutes;
    // toInt() gives 0 for text that is no number or does not fit 32 bits. The factor is 64-bit, so
    // the product cannot overflow: "15" gives 900000, while "35792" gives 2147520000, which the
    // clamp lowers to 2147483647.
    const qint64 value = qint64(text.toInt()) * kMillisecondsPerMinute;
    const qint64 clamped = qBound<qint64>(std::numeric_limits<qint32>::min(), value,
                                          std::numeric_limits<qint32>::max());
    return QString::number(clamped);
}

int V1Migration::run()
{
    // Runs before the savepoint is opened, so a later rollback to that savepoint does not undo
    // what this call changed.
    m_manager.upgradeDatabaseV1(m_db);

    // From here until release() each return leaves the savepoint unreleased, and its end rolls
    // back the table creation, the copies and the drop together.
    SqlSavepoint unit(m_db, kSavepoint);
    if (!unit.isOpen())
        return SetupReport::stop(-4, QStringLiteral("cannot start the V1 migration"),
                                 SetupReport::replayError(m_db, QStringLiteral("SAVEPOINT ") + kSavepoint));

    if (!m_manager.createDatabaseV2(m_db))
        return SetupReport::stop(-4, QStringLiteral("creating table %1").arg(table(DeviceSchema::kDeviceV2)),
                                 SetupReport::replayError(m_db, DeviceSchema::createStatement(table(DeviceSchema::kDeviceV2))));
    SetupReport::info(QStringLiteral("creatDeviceTable .. created table %1").arg(table(DeviceSchema::kDeviceV2)));

    QVector<QVariantList> rows;
    QString sqlError;
    // All rows are fetched before the first insert. No read of Device is then still active when
    // the table is dropped, which SQLite would refuse as locked.
    if (!readRows(&rows, &sqlError))
        return SetupReport::stop(-5, QStringLiteral("reading table %1").arg(table(DeviceSchema::kDeviceV1)),
                                 sqlError);

    // One record for all rows: what a row does not set keeps the defaults.
    PTZDevice device;
    // V1 knows eight channels, so the channels from 9 up get "0" once here; fill() writes channels
    // 1 to 8 only and leaves these alone.
    for (int n = kV1Channels + 1; n <= PTZDevice::kChannelCount; ++n)
        device.setChannel(n, QStringLiteral("0"));
    device.chNum = QStringLiteral("8");
    device.remoteControl = QStringLiteral("false");

    for (const QVariantList &row : rows) {
        const int code = copyRow(device, row);
        if (code != 1)
            return code; // the savepoint rolls everything back
    }

    const QString dropDevice = QStringLiteral("DROP TABLE ") + table(DeviceSchema::kDeviceV1);
    // The drop belongs to the same savepoint as the copies, so the old table goes away only
    // together with a complete set of new rows.
    if (!SetupReport::run(m_db, dropDevice, &sqlError)) {
        SetupReport::info(QStringLiteral("creatDeviceTable  .. delete %1 failed ..").arg(table(DeviceSchema::kDeviceV1)));
        return SetupReport::stop(-1, QStringLiteral("dropping table %1").arg(table(DeviceSchema::kDeviceV1)),
                                 sqlError);
    }
    // Success is reported only after the release has worked. Returning 1 earlier would claim a
    // migration that could still be rolled back.
    if (!unit.release())
        return SetupReport::stop(-1, QStringLiteral("committing the V1 migration"),
                                 SetupReport::replayError(m_db, QStringLiteral("SELECT 1")));
    SetupReport::info(QStringLiteral("creatDeviceTable  .. delete %1 successfully ..").arg(table(DeviceSchema::kDeviceV1)));
    return 1;
}

bool V1Migration::readRows(QVector<QVariantList> *rows, QString *sqlError)
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT * FROM ") + table(DeviceSchema::kDeviceV1))) {
        *sqlError = SetupReport::errorOf(query);
        return false;
    }
    while (query.next()) {
        QVariantList row;
        // Reads a fixed 23 values, whatever the table holds. A column that is absent gives an
        // invalid value, which asRead() later treats as NULL.
        for (int i = 0; i < kV1ColumnCount; ++i)
            row.append(query.value(i));
        rows->append(row);
    }
    // next() also ends on a read error (a damaged page): that must not pass
    // for the end of the table.
    const bool complete = !query.lastError().isValid();
    if (!complete)
        *sqlError = SetupReport::errorOf(query);
    // Ends the statement so that it no longer holds Device. The error state was taken into
    // `complete` beforehand.
    query.finish();
    return complete;
}

void V1Migration::fill(PTZDevice &device, const QVariantList &row) const
{
    device.did = SqlValue::uint32(row.value(kDid));
    device.deviceName = asRead(row, kDeviceName);
    device.cameraName = asRead(row, kCameraName);
    device.cameraIP = asRead(row, kCameraIP);
    device.cameraMAC = asRead(row, kCameraMAC);
    device.port = asRead(row, kPort);
    device.MicIP = asRead(row, kMicIP);
    device.linkState = asRead(row, kLinkState);
    for (int n = 1; n <= kV1Channels; ++n)
        device.setChannel(n, asRead(row, kFirstChannel + n - 1));
    // Old rows hold NULL in columns that were added late, so those columns get a default here
    // instead of the plain copy used above.
    device.goPresetTime = orDefault(row, kGoPresetTime, QStringLiteral("1000"));
    // V1 stores minutes and the record takes milliseconds: "2" becomes "120000", and NULL becomes
    // "900000" through the 15 minute default.
    device.goBackDefaultTime = minutesToMilliseconds(asRead(row, kGoBackDefaultTime));
    device.cameraAccount = orDefault(row, kCameraAccount, m_defaultCredential);
    device.cameraPassword = orDefault(row, kCameraPassword, m_defaultCredential);
    device.connectType = orDefault(row, kConnectType, QStringLiteral("0"));
    device.uniqueID = orDefault(row, kUniqueID, SqlValue::emptyText());
    device.cameraID = orDefault(row, kCameraID, SqlValue::emptyText());
}

int V1Migration::copyRow(PTZDevice &device, const QVariantList &row)
{
    fill(device, row);
    // Kept for the messages, because after addDevice() device.did is used as the number of the new
    // row.
    const quint32 oldDid = device.did;

    // DeviceV2 refuses NULL names; an old row without one is kept with an
    // empty name rather than blocking the whole migration.
    if (device.deviceName.isNull()) {
        device.deviceName = SqlValue::emptyText();
        SetupReport::error(QStringLiteral("creatDeviceTable .. V1 group did=%1 has no deviceName .. copied as empty text")
                               .arg(oldDid));
    }
    if (device.cameraName.isNull()) {
        device.cameraName = SqlValue::emptyText();
        SetupReport::error(QStringLiteral("creatDeviceTable .. V1 group did=%1 has no cameraName .. copied as empty text")
                               .arg(oldDid));
    }

    if (!m_manager.addDevice(device, m_db))
        return SetupReport::stop(-5, QStringLiteral("copying V1 group did=%1 into %2")
                                         .arg(oldDid)
                                         .arg(table(DeviceSchema::kDeviceV2)),
                                 SetupReport::writeFailureCause(m_db));
    // The remarks row is tied to its group by aid, so aid must take the new did after addDevice()
    // and before addAdditionalData().
    device.aid = device.did;
    if (!m_manager.addAdditionalData(device, m_db))
        return SetupReport::stop(-6, QStringLiteral("adding the remarks row of V1 group did=%1 (new did=%2)")
                                         .arg(oldDid)
                                         .arg(device.did),
                                 SetupReport::writeFailureCause(m_db));
    // Uses the new did as well. The profileId is not set by fill(), since the V1 layout has no
    // such column.
    if (!CoverageSeed::addNine(m_manager, m_db, device.profileId, device.did, true))
        return SetupReport::stop(-14, QStringLiteral("adding the coverage rows of V1 group did=%1 (new did=%2)")
                                          .arg(oldDid)
                                          .arg(device.did),
                                 SetupReport::writeFailureCause(m_db));
    SetupReport::info(QStringLiteral("creatDeviceTable .. transform deviceId=%1 done!").arg(device.did));
    return 1;
}
